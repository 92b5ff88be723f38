// SuperBall: an energy ball — a shot that waits until its caster starts it, throws back what it
// hits, then stops, hides and bursts before it is removed.
#pragma once

#include "game/combat/projectiles/SpiritCanon.h"
#include "platform/engine/Ref.h"
#include "platform/particles/ParticleSystem.h"

class SuperBall : public SpiritCanon {
public:
    // After the burst, the ball is removed this much later.
    static constexpr float kRemoveDelay = 2.0f;

    eng::Ref<eng::ParticleSystem> explosionParticle;  // may be null
    bool isStarted = false;

    void FakeUpdate() override;
    void CharacterPushBack(CharacterControls& characterScript) override;
    void AfterHit() override;

protected:
    Particle HitParticle() const override { return Particle::ElectricHit; }
    int DamageIndex() const override { return 1; }
    // Stopped, hidden, burst, removed kRemoveDelay later: the ending of every ball.
    void Burst();
};
