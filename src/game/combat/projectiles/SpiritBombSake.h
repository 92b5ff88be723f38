// SpiritBombSake: one fire ball of the triple fire-ball skill — every ball burns, only the last
// throws back and lets a blocking opponent lower its guard.
#pragma once

#include "game/combat/projectiles/SpiritCanon.h"

class SpiritBombSake : public SpiritCanon {
public:
    bool lastBullet = false;

    void CharacterPushBack(CharacterControls& characterScript) override;
    void EnemyDefendToIdle() override;

protected:
    Particle HitParticle() const override { return Particle::FireHit; }
    int DamageIndex() const override { return 2; }
};
