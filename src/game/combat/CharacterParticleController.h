// CharacterParticleController: a fighter's hit and aura effects, played by Particle value, with
// the block and revive effects turned to the fighter's facing.
#pragma once

#include "game/combat/Particle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/particles/ParticleSystem.h"

// Sits on a child of the fighter. Every effect may be null (a fighter without that effect); the
// effects are owned by their own objects, usually children of this one (BuildTemplate).
class CharacterParticleController : public eng::Behaviour {
public:
    // The name of the child object BuildTemplate creates.
    static constexpr const char* kObjectName = "CharacterParticle";

    eng::Ref<eng::ParticleSystem> hit;
    eng::Ref<eng::ParticleSystem> defend;
    eng::Ref<eng::ParticleSystem> superSayan;
    eng::Ref<eng::ParticleSystem> electricHit;
    eng::Ref<eng::ParticleSystem> yellowElectricHit;
    eng::Ref<eng::ParticleSystem> fireHit;
    eng::Ref<eng::ParticleSystem> iceHit;
    eng::Ref<eng::ParticleSystem> kameHit;
    eng::Ref<eng::ParticleSystem> swordHit;
    eng::Ref<eng::ParticleSystem> physicHit;
    eng::Ref<eng::ParticleSystem> revive;

    // Plays the effect of that kind; an absent effect (or a value outside the enumeration,
    // logged) plays nothing.
    void PlayParticle(Particle particle);
    // Plays `effect` when it is there.
    void PlayParticle(const eng::Ref<eng::ParticleSystem>& effect);
    // Block and revive effects mirrored on x when the fighter faces left. Effects ignore their
    // parents' scale, so the fighter's own mirroring does not turn them.
    void ChangeDefendDirection(bool isRight);

    // The field that holds the effect of that kind; null for a value outside the enumeration.
    eng::Ref<eng::ParticleSystem>* Effect(Particle particle);

    // Fighter template step: a child of `fighter` named kObjectName carrying the controller, with
    // one child per effect (preset ids "Hit", "Defend", "SuperSayan", ..., the Particle names),
    // each bound to its field. Returns the controller, owned by that child.
    static CharacterParticleController& BuildTemplate(eng::GameObject& fighter);
};
