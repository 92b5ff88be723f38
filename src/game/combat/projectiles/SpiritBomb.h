// SpiritBomb: the energy bomb and the base of every bomb — formed above its caster, it waits
// until launched, then homes in on its target and explodes on arrival.
#pragma once

#include "game/combat/Particle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/particles/ParticleSystem.h"

class CharacterControls;
class CharacterParticleController;
class EnemyControls;
class PlayerControls;

// Lives on the bomb's root object. Unlike a shot, its side is `isEnemy` (true: the opponent is
// the target), set by the caster's SpiritBombShoot when it launches it. It ignores whether the
// target is casting a skill. A bomb whose target is gone (a beaten survival opponent) is removed.
class SpiritBomb : public eng::Behaviour {
public:
    static constexpr float kRemoveDelay = 2.0f;

    eng::Ref<eng::ParticleSystem> bombExplosion;  // may be null
    eng::Ref<EnemyControls> enemyScript;
    eng::Ref<PlayerControls> playerScript;
    bool started = false;
    bool isEnemy = true;
    eng::Vector3 targetPosition;

    // The ending after the explosion: stopped, the class's particle on the target, the class's
    // visuals, removal kRemoveDelay later. `particleScript` may be null.
    virtual void AfterBombExplode(CharacterParticleController* particleScript);
    virtual void PlayHitParticle(CharacterParticleController* particleScript);

    CharacterControls* Target() const;
    CharacterControls* Shooter() const;

protected:
    void Awake() override;
    void Update() override;

    // The visual ending of the class: the base hides its sprite and plays the explosion.
    virtual void HideBall();
    void Explode(CharacterControls& target, CharacterControls* shooter);
};
