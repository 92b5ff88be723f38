// GhostTrail: the afterimage trail of a fighter, switched on while it is thrown back.
#pragma once

#include "platform/engine/Behaviour.h"

// Only the switch and the look; the renderer draws the afterimages from the fighter's recent
// poses while it is on.
class GhostTrail : public eng::Behaviour {
public:
    // Seconds between two afterimages and how long one stays.
    float spawnInterval = 0.04f;
    float ghostLifetime = 0.2f;

    bool IsOn() const { return on_; }
    void SetOn(bool on) { on_ = on; }

private:
    bool on_ = false;
};
