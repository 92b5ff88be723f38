/*
 * Gates both the knock-back and the guard release on lastBullet, so the earlier balls of a volley
 * do neither.
 */
#include "game/combat/projectiles/SpiritBombSake.h"

#include "game/combat/CharacterControls.h"
#include "game/combat/projectiles/ProjectileEffects.h"

void SpiritBombSake::CharacterPushBack(CharacterControls& characterScript) {
    if (lastBullet)
        projectile::ThrowBack(characterScript);
}

void SpiritBombSake::EnemyDefendToIdle() {
    if (lastBullet)
        SpiritCanon::EnemyDefendToIdle();
}
