#include "game/combat/projectiles/GrenadeBullet.h"

#include "game/combat/CharacterControls.h"
#include "game/combat/projectiles/ProjectileEffects.h"

namespace {
constexpr float kGrenadeHitOffset = 2.0f;
}

float GrenadeBullet::GetOffset() {
    return kGrenadeHitOffset;
}

float GrenadeBullet::CalculateHitXPosition(float targetX, bool isRight) {
    // A target faces the thrower, so the line lies on the thrower's side of it.
    return isRight ? targetX + GetOffset() : targetX - GetOffset();
}

void GrenadeBullet::CharacterPushBack(CharacterControls& characterScript) {
    if (lastBullet)
        projectile::ThrowBack(characterScript);
}

void GrenadeBullet::EnemyDefendToIdle() {
    if (lastBullet)
        SpiritCanon::EnemyDefendToIdle();
}
