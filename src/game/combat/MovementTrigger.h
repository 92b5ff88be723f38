// MovementTrigger: the tutorial's walking target, carried by the opponent's template; the player
// walking into it completes the walking instruction.
#pragma once

#include <string_view>

#include "platform/engine/Behaviour.h"

// Sits on its own trigger object (with a collider); the opponent keeps that object inactive
// except during the walking instruction. Touching it with anything tagged "Player" deactivates
// it and tells the HUD (nothing is told without a HUD).
class MovementTrigger : public eng::Behaviour {
public:
    static constexpr std::string_view kPlayerTag = "Player";

protected:
    void OnTriggerEnter2D(eng::Collider2D& other) override;
};
