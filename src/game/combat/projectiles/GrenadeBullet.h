// GrenadeBullet: one grenade of a volley — hits 2 units before its target's centre; only the
// last grenade throws back and lets a blocking opponent lower its guard.
#pragma once

#include "game/combat/projectiles/SpiritCanon.h"

class GrenadeBullet : public SpiritCanon {
public:
    bool lastBullet = false;

    // How far before the target's centre the hit line lies.
    virtual float GetOffset();

    float CalculateHitXPosition(float targetX, bool isRight) override;
    void CharacterPushBack(CharacterControls& characterScript) override;
    void EnemyDefendToIdle() override;

protected:
    Particle HitParticle() const override { return Particle::YellowElectricHit; }
    int DamageIndex() const override { return 1; }
};
