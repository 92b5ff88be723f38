/*
 * Builds the projectiles in two stages. AssignTemplates stores functions in the fighter and
 * creates no object; when such a function is later run on an empty root object, it adds the shared
 * body, then the projectile's component, then the child effects that component plays. Shot, Ball
 * and Bomb are the three recipes: a shot has no effect child, while balls and bombs get a burst
 * for their ending and, for some classes, a looping effect as well. The named templates only
 * choose class, sprite and size.
 */
#include "game/combat/projectiles/ProjectileTemplates.h"

#include <type_traits>

#include "game/combat/CharacterControls.h"
#include "game/combat/projectiles/GrenadeBullet.h"
#include "game/combat/projectiles/SpiritBomb.h"
#include "game/combat/projectiles/SpiritBombFize.h"
#include "game/combat/projectiles/SpiritBombNato.h"
#include "game/combat/projectiles/SpiritBombSake.h"
#include "game/combat/projectiles/SpiritCanon.h"
#include "game/combat/projectiles/SuperBall.h"
#include "game/combat/projectiles/SuperBallAsuka.h"
#include "game/combat/projectiles/SuperBallCyras.h"
#include "game/combat/projectiles/SuperBallRasengan.h"
#include "game/combat/projectiles/ThunderBullet.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/sprite/SpriteRenderer.h"

namespace projectile {
namespace {

// Projectiles draw in front of the fighters.
constexpr int kSortingOrder = 20;

// The part every projectile shares: its look, its body and its "Bullet" trigger.
void BuildBody(eng::GameObject& root, const char* sprite, float size) {
    // Balls and bombs carry the shots' tag too, so a check of the tag alone cannot tell the
    // families apart.
    root.tag = std::string(SpiritCanon::kBulletTag);
    root.transform().localScale = {size, size, 1};
    auto& renderer = root.AddComponent<eng::SpriteRenderer>();
    renderer.spriteId = sprite;
    renderer.sortingOrder = kSortingOrder;
    root.AddComponent<eng::Rigidbody2D>();
    // Half the sprite: a near miss between two shots is not a collision.
    root.AddComponent<eng::CircleCollider2D>().radius = 0.4f;
}

// Settings of one child effect. A looping effect emits by `rate` and keeps `burst` at 0; a
// one-time effect does the reverse.
struct EffectLook {
    const char* effectId;
    bool looping;
    int burst;
    float rate;
    eng::ParticleRange lifetime, speed, size;
    eng::Color from, to;
};

// A child effect, inactive until played when it is a burst.
eng::ParticleSystem& AddEffect(eng::GameObject& root, const EffectLook& look) {
    eng::GameObject& child = root.GetWorld().CreateGameObject(look.effectId, &root.transform());
    auto& ps = child.AddComponent<eng::ParticleSystem>();
    ps.effectId = look.effectId;
    ps.looping = look.looping;
    // A looping effect starts with its projectile, while a burst waits until the projectile's
    // ending plays it.
    ps.playOnAwake = look.looping;
    ps.duration = look.looping ? 1.0f : 0.5f;
    ps.burstCount = look.burst;
    ps.rateOverTime = look.rate;
    ps.startLifetime = look.lifetime;
    ps.startSpeed = look.speed;
    ps.startSize = look.size;
    ps.startColor = look.from;
    ps.endColor = look.to;
    ps.spreadDegrees = 360;
    // Whoever plays a burst must activate its object first, as SpiritBomb::HideBall does.
    if (!look.looping)
        child.SetActive(false);
    return ps;
}

const EffectLook kBallBurst{"BallExplosion",   false,   40,           0,
                            {0.3f, 0.6f},      {6, 14}, {0.4f, 0.9f}, {1, 1, 0.8f, 1},
                            {1, 0.5f, 0.1f, 0}};
// A bomb ends with twice the particles of a ball, and they are faster, larger and longer-lived.
const EffectLook kBombBurst{"BombExplosion",    false,   80,           0,
                            {0.4f, 0.9f},       {8, 20}, {0.6f, 1.4f}, {1, 0.9f, 0.6f, 1},
                            {1, 0.3f, 0.05f, 0}};
const EffectLook kSakuraTrail{
    "SakuraPetals",    true, 0, 30, {0.3f, 0.6f}, {1, 3}, {0.2f, 0.35f}, {1, 0.7f, 0.85f, 1},
    {1, 0.5f, 0.7f, 0}};
// This effect does not end by itself; SpiritBombFize stops it when the bomb explodes.
const EffectLook kIceGlow{
    "IceGlow",         true, 0, 25, {0.3f, 0.5f}, {0.5f, 2}, {0.3f, 0.6f}, {0.7f, 0.9f, 1, 1},
    {0.4f, 0.7f, 1, 0}};

// The function keeps the sprite pointer, not a copy of the text, so the text must outlive every
// template made from it. The sprite constants in the header are literals and do.
template <class T>
eng::Prefab Shot(const char* sprite, float size) {
    return [sprite, size](eng::GameObject& root) {
        BuildBody(root, sprite, size);
        root.AddComponent<T>();
    };
}

// T needs an `explosionParticle` member that accepts a particle system pointer. The burst is a
// child of the ball, so destroying the ball takes the burst with it.
template <class T>
eng::Prefab Ball(const char* sprite, float size) {
    return [sprite, size](eng::GameObject& root) {
        BuildBody(root, sprite, size);
        auto& ball = root.AddComponent<T>();
        ball.explosionParticle = &AddEffect(root, kBallBurst);
        // The test is also true for SuperBallAsuka itself. For other classes the branch is dropped
        // at compile time, which lets them do without a `sakuraBallParticle` member.
        if constexpr (std::is_base_of_v<SuperBallAsuka, T>)
            ball.sakuraBallParticle = &AddEffect(root, kSakuraTrail);
    };
}

template <class T>
eng::Prefab Bomb(const char* sprite, float size) {
    return [sprite, size](eng::GameObject& root) {
        BuildBody(root, sprite, size);
        auto& bomb = root.AddComponent<T>();
        bomb.bombExplosion = &AddEffect(root, kBombBurst);
        // Chosen by class, not by sprite: both templates built on SpiritBombFize get the glow, and
        // SpiritBomb and SpiritBombNato do not.
        if constexpr (std::is_base_of_v<SpiritBombFize, T>)
            bomb.ballParticle = &AddEffect(root, kIceGlow);
    };
}

}  // namespace

eng::Prefab SpiritCanonTemplate() {
    return Shot<SpiritCanon>(kSpiritCanonSprite, 1.2f);
}
eng::Prefab ThunderBulletTemplate() {
    return Shot<ThunderBullet>(kThunderSprite, 1.0f);
}
eng::Prefab GrenadeBulletTemplate() {
    // The thrower sets the grenade's scale (2, facing included).
    return Shot<GrenadeBullet>(kGrenadeSprite, 1.0f);
}
// Built as a shot, so unlike the other bomb templates it gets no explosion child.
eng::Prefab SpiritBombSakeTemplate() {
    return Shot<SpiritBombSake>(kFireBallSprite, 2.5f);
}
eng::Prefab SuperBallTemplate() {
    return Ball<SuperBall>(kSuperBallSprite, 2.5f);
}
// Shares its sprite with SpiritRasenganTemplate, but is a ball at half that size.
eng::Prefab SuperRasenganTemplate() {
    return Ball<SuperBallRasengan>(kRasenganSprite, 2.5f);
}
eng::Prefab SakuraBombTemplate() {
    return Ball<SuperBallAsuka>(kSakuraBallSprite, 2.5f);
}
eng::Prefab SuperBallCyrasTemplate() {
    return Ball<SuperBallCyras>(kCyrasBallSprite, 2.0f);
}
eng::Prefab SpiritBombTemplate() {
    // Grows while it forms (up to spiritBombMaxSize).
    return Bomb<SpiritBomb>(kSpiritBombSprite, 1.0f);
}
eng::Prefab SpiritBombNatoTemplate() {
    return Bomb<SpiritBombNato>(kNatoBombSprite, 5.0f);
}
// Same component, size and effects as FizeBallTemplate; only the sprite differs.
eng::Prefab SpiritRasenganTemplate() {
    return Bomb<SpiritBombFize>(kRasenganSprite, 5.0f);
}
eng::Prefab FizeBallTemplate() {
    return Bomb<SpiritBombFize>(kFizeBallSprite, 5.0f);
}

// Replaces whatever templates the fighter held. A new projectile needs its own line here, or its
// field stays as it was.
void AssignTemplates(CharacterControls& fighter) {
    fighter.spiritCanonBullet = SpiritCanonTemplate();
    fighter.thunderBullet = ThunderBulletTemplate();
    fighter.grenadeBullet = GrenadeBulletTemplate();
    fighter.superBall = SuperBallTemplate();
    fighter.superRasengan = SuperRasenganTemplate();
    fighter.sakuraBomb = SakuraBombTemplate();
    fighter.superBallCyras = SuperBallCyrasTemplate();
    fighter.spiritBombBullet = SpiritBombTemplate();
    fighter.spiritBombNato = SpiritBombNatoTemplate();
    fighter.spiritRasengan = SpiritRasenganTemplate();
    fighter.fizeBall = FizeBallTemplate();
    fighter.spiritBombSake = SpiritBombSakeTemplate();
}

}  // namespace projectile
