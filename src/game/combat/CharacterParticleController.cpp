/*
 * Builds a fighter's particle effects from a table of looks and plays them on request.
 * BuildTemplate makes one child object per table row and stores its particle system in the
 * matching controller field. Effect is the single mapping from a Particle value to its field:
 * BuildTemplate writes through it and PlayParticle reads through it, so both agree on which field
 * belongs to which kind.
 */
#include "game/combat/CharacterParticleController.h"

#include <array>
#include <string>

#include "platform/engine/World.h"
#include "platform/log/Log.h"

namespace {

// The look of each effect: content, tuned by eye.
struct EffectLook {
    // The rows of kLooks are filled by position, so reordering or inserting members here means
    // changing each row too.
    Particle kind;
    eng::Vector3 localPosition;  // on the fighter, facing right
    float duration;
    int burst;
    // Nonzero only for the transformation and revive rows; the others rely on their burst alone.
    float rate;
    eng::ParticleRange lifetime, speed, size;
    // Each row ends with alpha 0, so particles fade out instead of vanishing abruptly.
    eng::Color from, to;
    // Positive pulls down and negative lifts: ice uses 12, fire -6.
    float gravity;
    eng::Vector2 direction;
    // In degrees around `direction`: 360 scatters all round, while the sword's 20 keeps a narrow
    // streak.
    float spread;
    float radius;
};

constexpr float kChest = 2.5f;

// Row order does not matter, since BuildTemplate binds by `kind`. A new effect needs a row here, a
// larger array size, a field in the controller and a case in Effect; without the case,
// BuildTemplate would write through a null pointer.
const std::array<EffectLook, 11> kLooks{{
    // A spark sprayed forward off the guard.
    {Particle::Defend,
     {1.2f, kChest, 0},
     0.2f,
     10,
     0,
     {0.15f, 0.3f},
     {6, 12},
     {0.2f, 0.4f},
     {0.6f, 0.85f, 1, 1},
     {0.3f, 0.6f, 1, 0},
     0,
     {1, 0},
     70,
     0},
    {Particle::Hit,
     {0.6f, kChest, 0},
     0.2f,
     14,
     0,
     {0.2f, 0.35f},
     {5, 10},
     {0.25f, 0.5f},
     {1, 0.95f, 0.7f, 1},
     {1, 0.5f, 0.1f, 0},
     0,
     {0, 1},
     360,
     0},
    {Particle::KameHit,
     {0.6f, kChest, 0},
     0.3f,
     24,
     0,
     {0.3f, 0.5f},
     {8, 16},
     {0.4f, 0.8f},
     {0.5f, 0.9f, 1, 1},
     {0.2f, 0.5f, 1, 0},
     0,
     {0, 1},
     360,
     0.5f},
    // A golden burst that keeps flaring while the transformation plays.
    {Particle::SuperSayan,
     {0, 2, 0},
     1.0f,
     40,
     60,
     {0.4f, 0.8f},
     {4, 10},
     {0.3f, 0.7f},
     {1, 0.9f, 0.2f, 1},
     {1, 0.6f, 0, 0},
     0,
     {0, 1},
     120,
     1},
    {Particle::ElectricHit,
     {0.6f, kChest, 0},
     0.2f,
     18,
     0,
     {0.1f, 0.25f},
     {10, 18},
     {0.15f, 0.3f},
     {0.6f, 0.6f, 1, 1},
     {0.4f, 0.2f, 1, 0},
     0,
     {0, 1},
     360,
     0},
    {Particle::YellowElectricHit,
     {0.6f, kChest, 0},
     0.2f,
     18,
     0,
     {0.1f, 0.25f},
     {10, 18},
     {0.15f, 0.3f},
     {1, 1, 0.3f, 1},
     {1, 0.8f, 0, 0},
     0,
     {0, 1},
     360,
     0},
    // Embers rise, ice shards fall.
    {Particle::FireHit,
     {0.6f, kChest, 0},
     0.3f,
     20,
     0,
     {0.3f, 0.6f},
     {3, 8},
     {0.4f, 0.8f},
     {1, 0.6f, 0.1f, 1},
     {0.6f, 0.1f, 0, 0},
     -6,
     {0, 1},
     360,
     0.3f},
    {Particle::IceHit,
     {0.6f, kChest, 0},
     0.3f,
     16,
     0,
     {0.3f, 0.5f},
     {5, 10},
     {0.2f, 0.4f},
     {0.8f, 0.95f, 1, 1},
     {0.5f, 0.8f, 1, 0},
     12,
     {0, 1},
     360,
     0},
    {Particle::SwordHit,
     {0.6f, kChest, 0},
     0.15f,
     12,
     0,
     {0.1f, 0.2f},
     {15, 25},
     {0.1f, 0.25f},
     {1, 1, 1, 1},
     {0.8f, 0.8f, 1, 0},
     0,
     {1, 0.2f},
     20,
     0},
    {Particle::PhysicHit,
     {0.6f, kChest, 0},
     0.2f,
     12,
     0,
     {0.2f, 0.35f},
     {4, 8},
     {0.3f, 0.6f},
     {1, 1, 1, 1},
     {0.8f, 0.8f, 0.8f, 0},
     0,
     {0, 1},
     360,
     0},
    // A rising aura around the whole body.
    {Particle::Revive,
     {0, 2, 0},
     1.5f,
     10,
     40,
     {0.6f, 1.0f},
     {2, 4},
     {0.3f, 0.6f},
     {0.5f, 1, 0.6f, 1},
     {0.8f, 1, 0.8f, 0},
     0,
     {0, 1},
     40,
     1.5f},
}};

}  // namespace

// Returns the address of a member, so the pointer is valid only while the controller lives. A
// non-null result says the kind exists, not that an effect is bound: the Ref behind it may still
// be empty.
eng::Ref<eng::ParticleSystem>* CharacterParticleController::Effect(Particle particle) {
    switch (particle) {
        case Particle::Defend:
            return &defend;
        case Particle::Hit:
            return &hit;
        case Particle::KameHit:
            return &kameHit;
        case Particle::SuperSayan:
            return &superSayan;
        case Particle::ElectricHit:
            return &electricHit;
        case Particle::YellowElectricHit:
            return &yellowElectricHit;
        case Particle::FireHit:
            return &fireHit;
        case Particle::IceHit:
            return &iceHit;
        case Particle::SwordHit:
            return &swordHit;
        case Particle::PhysicHit:
            return &physicHit;
        case Particle::Revive:
            return &revive;
    }
    // Reached by a value cast from outside the enumeration, as the switch has no default.
    return nullptr;
}

void CharacterParticleController::PlayParticle(Particle particle) {
    const eng::Ref<eng::ParticleSystem>* effect = Effect(particle);
    // Null here means an unknown kind, which is logged. A known kind without an effect passes on
    // to the overload below, which skips it quietly.
    if (!effect) {
        eng::Log::Warning("CharacterParticleController: no effect kind {}",
                          static_cast<int>(particle));
        return;
    }
    PlayParticle(*effect);
}

void CharacterParticleController::PlayParticle(const eng::Ref<eng::ParticleSystem>& effect) {
    if (eng::ParticleSystem* ps = effect.Get())
        ps->Play();
}

void CharacterParticleController::ChangeDefendDirection(bool isRight) {
    // The scale is set outright rather than multiplied, so repeated calls with the same facing
    // change nothing. Any other scale on these two effects is overwritten.
    const eng::Vector3 scale{isRight ? 1.0f : -1.0f, 1, 1};
    for (const eng::Ref<eng::ParticleSystem>* effect : {&defend, &revive}) {
        if (eng::ParticleSystem* ps = effect->Get())
            ps->transform().localScale = scale;
    }
}

// Each call creates a new holder with its own set of effects, so a fighter template should go
// through it once.
CharacterParticleController& CharacterParticleController::BuildTemplate(eng::GameObject& fighter) {
    eng::World& world = fighter.GetWorld();
    eng::GameObject& holder = world.CreateGameObject(kObjectName, &fighter.transform());
    // The controller has to exist before the loop, because each new particle system is stored in
    // one of its fields.
    auto& controller = holder.AddComponent<CharacterParticleController>();
    for (const EffectLook& look : kLooks) {
        // The same name serves as the child's object name and as the effect id.
        const std::string name(ToString(look.kind));
        eng::GameObject& child = world.CreateGameObject(name, &holder.transform());
        // The offset is relative to the holder, not to the world.
        child.transform().localPosition = look.localPosition;
        auto& ps = child.AddComponent<eng::ParticleSystem>();
        ps.effectId = name;
        ps.duration = look.duration;
        ps.burstCount = look.burst;
        ps.rateOverTime = look.rate;
        ps.startLifetime = look.lifetime;
        ps.startSpeed = look.speed;
        ps.startSize = look.size;
        ps.startColor = look.from;
        ps.endColor = look.to;
        ps.gravity = look.gravity;
        ps.direction = look.direction;
        ps.spreadDegrees = look.spread;
        ps.radius = look.radius;
        *controller.Effect(look.kind) = &ps;
    }
    return controller;
}
