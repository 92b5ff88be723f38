/*
 * Compares each fighter's health with the previous frame's and counts a drop as one blow, blocked
 * or unblocked by the guard at that moment.
 */
#include "MatchRecorder.h"

#include "game/combat/CharacterControls.h"
#include "game/match/GameManager.h"

void MatchRecorder::LateUpdate() {
    for (bool isPlayer : {true, false}) {
        const CharacterControls* c =
            (isPlayer ? GameManager::playerController : GameManager::enemyController).Get();
        if (!c)
            continue;
        Side& side = isPlayer ? player : enemy;
        const int health = c->currentCharacterHealth;
        // A negative lastHealth means no reading yet, so the first one only sets the baseline.
        if (side.lastHealth >= 0 && health < side.lastHealth)
            ++(c->IsDefending() ? side.blocks : side.hitsTaken);
        side.lastHealth = health;
    }
}
