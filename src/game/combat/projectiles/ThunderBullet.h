// ThunderBullet: one bolt of a thunder volley. Only the main bolt tests for its target (3 units
// before its centre), and every bolt throws back; all bolts vanish 5 s after they start.
#pragma once

#include "game/combat/projectiles/GrenadeBullet.h"

class ThunderBullet : public GrenadeBullet {
public:
    static constexpr float kLifetime = 5.0f;

    bool isMainBullet = false;

    ThunderBullet() { lastBullet = true; }

    void FakeUpdate() override;
    float GetOffset() override;

protected:
    void Start() override;
    Particle HitParticle() const override { return Particle::ElectricHit; }
};
