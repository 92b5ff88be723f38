/*
 * Completes the walking instruction when an object with the player's tag enters the trigger.
 */
#include "game/combat/MovementTrigger.h"

#include "game/combat/FightHud.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"

void MovementTrigger::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag(kPlayerTag))
        return;
    // Goes inactive first, so the HUD call finds the target already off.
    gameObject().SetActive(false);
    if (FightHud* hud = FightHud::Current())
        hud->InstructionComplete();
}
