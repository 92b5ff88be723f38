// MatchRecorder: the blows each side took and blocked in a headless match, read off the fighters
// once per frame.
#pragma once

#include "platform/engine/Behaviour.h"

// Lives on an object of the fight scene and only watches: the match itself is run by the game's
// own flow (GameUIController). Main loop only.
class MatchRecorder : public eng::Behaviour {
public:
    struct Side {
        int hitsTaken = 0;  // blows that cost health unblocked
        int blocks = 0;     // blows taken on the guard
        int lastHealth = -1;
    };

    Side player, enemy;

protected:
    void LateUpdate() override;
};
