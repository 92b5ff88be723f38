/*
 * Sends the main ball through the ordinary hit path; the other waits for its start and is
 * destroyed on reaching the target, bypassing AfterHit.
 */
#include "game/combat/projectiles/SuperBallCyras.h"

#include "game/combat/CharacterControls.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

void SuperBallCyras::FakeUpdate() {
    if (isMain) {
        SuperBall::FakeUpdate();
        return;
    }
    if (!isStarted || DestroyedOutOfBounds())
        return;
    if (const CharacterControls* target = Target(); target && Reached(*target))
        GetWorld().Destroy(gameObject());
}
