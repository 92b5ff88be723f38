// CharacterControls, continued: the skill event routines and the steps they share. Each routine
// reacts to its animation's events by name; the state that plays the animation is entered by
// SetCharacterState and ends through its completion handler.
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "game/combat/CharacterControls.h"
#include "game/combat/StaticStrings.h"
#include "game/combat/projectiles/GrenadeBullet.h"
#include "game/combat/projectiles/SpiritBomb.h"
#include "game/combat/projectiles/SpiritBombSake.h"
#include "game/combat/projectiles/SuperBall.h"
#include "game/combat/projectiles/SuperBallCyras.h"
#include "game/combat/projectiles/ThunderBullet.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using S = StaticStrings;

constexpr float kBeamSpeed = 2.0f;
constexpr float kFastBeamSpeed = 4.5f;
constexpr float kCircleSpeed = 0.15f;
constexpr float kGrowthInterval = 0.01f;
// Spawn heights, added to the character's own y.
constexpr float kBallHeight = 3.0f;
constexpr float kCyrasMainHeight = 5.0f;
constexpr float kCyrasSecondHeight = 1.0f;
constexpr float kSakeVolleyGap = 0.3f;

// Exact, case-sensitive match, so every spelling an animation uses has to be listed in the table;
// that is why hyphen and underscore variants of one event stand side by side.
template <std::size_t N>
bool Any(std::string_view name, const std::array<std::string_view, N>& names) {
    for (std::string_view n : names) {
        if (n == name)
            return true;
    }
    return false;
}

// The beams cast like the special beam charge and release at any of these.
constexpr std::array<std::string_view, 5> kSpecialCharge{"Special_Beam_Canon_call",
                                                         "lantern_ball_start", "kame_ball_start",
                                                         "spiritbomb_start", "thunder_start"};
// Order and position carry no meaning: a release is not paired with the charge at the same index.
// "kame_ball_end" releases here, while Kamekameha and LuffyKameha wait for "kameha_start".
constexpr std::array<std::string_view, 5> kSpecialRelease{"Special_Beam_Canon_start",
                                                          "lantern_start", "kame_ball_end",
                                                          "spiritbomb_shoot", "thunder_shoot"};
constexpr std::array<std::string_view, 3> kFlashMoveEvents{"flash-move", "flash_move", "sword_pre"};
constexpr std::array<std::string_view, 4> kFlashStrikeStart{"flash-start", "flash_start",
                                                            "sword_start", "flash_kame_start"};
constexpr std::array<std::string_view, 3> kFlashStrikeEnd{"flash-end", "sword_end", "flash_last"};

// The nine bolts: offsets and directions do not depend on facing; the horizontal bolt on the
// caster's side of facing is the one that hits.
struct Bolt {
    // The velocity pair is a direction of roughly unit length (0.383² + 0.924² ≈ 1);
    // SpawnThunderBullet multiplies it by the speed. A longer pair would make its bolt faster than
    // the rest.
    float xOffset, yOffset, xVel, yVel;
    int mainWhen;  // 1: main when facing right, -1: facing left, 0: never
};
// The directions fan over the upper half circle in steps of 22.5 degrees, from horizontal right
// through straight up to horizontal left.
constexpr std::array<Bolt, 9> kBolts{{
    {0, 6, 0, 1, 0},
    {2.5f, 5, 0.707f, 0.707f, 0},
    {-2.5f, 5, -0.707f, 0.707f, 0},
    {1.5f, 6, 0.383f, 0.924f, 0},
    {-1.5f, 6, -0.383f, 0.924f, 0},
    {3, 4, 0.924f, 0.383f, 0},
    {-3, 4, -0.924f, 0.383f, 0},
    {3, 2.5f, 1, 0, 1},
    {-3, 2.5f, -1, 0, -1},
}};

// An object without a rigid body is left as it is.
void SetVelocity(eng::GameObject& object, eng::Vector2 velocity) {
    if (auto* body = object.GetComponent<eng::Rigidbody2D>())
        body->velocity = velocity;
}

}  // namespace

// --- shared steps ---

void CharacterControls::StartKamehaPrepare() {
    // This sound keeps its own name so that the release step, StopKamehaPrepare, can stop it; a
    // charge event should therefore be followed by its release event.
    PlaySound(SoundName::KamePrepare);
    ShakeCamera(S::startSkillShake);
}

// The release half of a charged skill: swaps the charge sound for the shot and lifts the freeze
// and the zoom. Callers run it before they launch the projectile or start the beam's growth.
void CharacterControls::StopKamehaPrepare() {
    StopSound(SoundName::KamePrepare);
    PlaySound(SoundName::KameShot);
    CharacterBackFromFreeze();
    StopCameraZoom();
}

// Runs step at a fixed rate whatever the frame rate, by saving up frame time and paying it off in
// whole intervals. With 0.01 s and frames of 0.016 s, the first frame runs one step and keeps
// 0.006; the second has 0.022, runs two and keeps 0.002. The interval must be above zero, or the
// inner loop would not run out of time to pay. Step is taken by value because the coroutine
// outlives the call that starts it.
eng::Routine CharacterControls::Every(float interval, std::function<bool()> step) {
    double owed = 0;
    while (true) {
        co_await eng::NextFrame();
        owed += GetTime().DeltaTime();
        for (; owed >= interval; owed -= interval) {
            // A false result ends the whole routine at once, dropping any time still owed.
            if (!step())
                co_return;
        }
    }
}

// Switches the beam's hit area on and widens it step by step in the facing direction. The growth
// has no upper limit of its own: it runs until tempRoutine is stopped or the collider is gone.
void CharacterControls::StartKamehaIncreaseSize(float speed) {
    eng::BoxCollider2D* box = kamekamehaHitbox.Get();
    if (!box)
        return;
    SetHitAreaActive(*box, true);
    // Position and size are recorded before the first step, since both are changed by the growth.
    kameOriginPosition = box->transform().Position();
    kameOriginSize = box->size;
    // Beam and circle growth share tempRoutine, so starting either one stops the other. Without
    // this, a second cast would leave two routines growing hit areas at once.
    if (tempRoutine)
        StopRoutine(tempRoutine);
    // Taken once at the start, so a character that turns during the growth does not pull the beam
    // the other way.
    const float direction = Facing();
    tempRoutine = StartRoutine(Every(kGrowthInterval, [this, speed, direction] {
        // Looked up again on each step, because the collider may have been destroyed since the
        // last frame.
        eng::BoxCollider2D* beam = kamekamehaHitbox.Get();
        if (!beam)
            return false;
        beam->size.x += speed;
        eng::Vector3 centre = beam->transform().Position();
        // Moving the centre by half the added width keeps the near edge in place. At scale 1,
        // facing right, a box 10 wide centred at 5 spans 0 to 10; a step of 2 makes it 12 wide
        // centred at 6, spanning 0 to 12.
        centre.x += direction * speed / 2;
        beam->transform().SetPosition(centre);
        return true;
    }));
}

// Like the beam's growth, but the centre stays put because a radius grows evenly to all sides.
void CharacterControls::StartCirclePowerIncreaseSize(float speed) {
    eng::CircleCollider2D* circle = circlePowerHitbox.Get();
    if (!circle)
        return;
    SetHitAreaActive(*circle, true);
    if (tempRoutine)
        StopRoutine(tempRoutine);
    tempRoutine = StartRoutine(Every(kGrowthInterval, [this, speed] {
        eng::CircleCollider2D* area = circlePowerHitbox.Get();
        if (!area)
            return false;
        area->radius += speed;
        return true;
    }));
}

// Shared by all the projectile skills. Returns null, after logging the current animation, when the
// template is not set, so callers must check the result. With ownLayer false the object keeps the
// layer its template gave it.
eng::GameObject* CharacterControls::SpawnProjectile(const eng::Prefab& prefab,
                                                    eng::Vector3 position, bool ownLayer) {
    if (!prefab) {
        eng::Log::Error("CharacterControls on '{}': no projectile template for '{}'",
                        gameObject().name, currentAnimation);
        return nullptr;
    }
    eng::GameObject& object = GetWorld().Instantiate(prefab, "Projectile");
    if (ownLayer)
        object.layer = OwnLayer();
    object.transform().SetPosition(position);
    return &object;
}

// Creates the bomb above the character and remembers it in tempSpiritBomb for the shoot event. A
// missing template stores null there, which SpiritBombShoot tolerates.
void CharacterControls::SpiritBombStart(const eng::Prefab& ball) {
    PlaySound(SoundName::BombPrepare);
    ShakeCamera(S::startSkillShake);
    const eng::Vector3 at = transform().Position();
    tempSpiritBomb = SpawnProjectile(ball, {at.x, at.y + S::spiritBombOffset, 0}, false);
}

void CharacterControls::SpiritBombShoot() {
    StopCameraZoom();
    PlaySound(SoundName::BombThrow);
    CharacterBackFromFreeze();
    // The bomb may have been destroyed between the two events, or not created at all; the sound
    // and the unfreezing happen either way.
    if (eng::GameObject* bomb = tempSpiritBomb.Get())
        SpiritBombShoot(*bomb);
}

// The throw is handed over to the bomb's own script through this flag; no velocity is set here.
void CharacterControls::SpiritBombShoot(eng::GameObject& bomb) {
    if (auto* script = bomb.GetComponent<::SpiritBomb>())
        script->started = true;
}

// Facing() scales both the offset and the speed, so the ball appears on the side it flies towards.
void CharacterControls::SuperBallShoot(const eng::Prefab& superball) {
    const eng::Vector3 at = transform().Position();
    eng::GameObject* ball = SpawnProjectile(
        superball, {at.x + Facing() * S::superBallOffset, at.y + kBallHeight, at.z}, true);
    if (!ball)
        return;
    // Velocity is set before the script is told it has started, so the script does not see a
    // started ball at rest.
    SetVelocity(*ball, {Facing() * S::superBallSpeed, 0});
    if (auto* script = ball->GetComponent<::SuperBall>())
        script->isStarted = true;
}

// Fires two balls from one template, the main one at height 5 and the second at height 1, both
// with the same horizontal speed.
void CharacterControls::SuperBallCyrasShoot() {
    const eng::Vector3 at = transform().Position();
    for (const bool main : {true, false}) {
        const float height = main ? kCyrasMainHeight : kCyrasSecondHeight;
        eng::GameObject* ball = SpawnProjectile(
            superBallCyras, {at.x + Facing() * S::superBallOffset, at.y + height, at.z}, true);
        // Both balls use the same template, so when the first fails the second is not tried and
        // the error is logged once.
        if (!ball)
            return;
        SetVelocity(*ball, {Facing() * S::superBallSpeed, 0});
        if (auto* script = ball->GetComponent<::SuperBallCyras>()) {
            script->isMain = main;
            script->isStarted = true;
        }
    }
}

// Offsets and direction are used as given, without mirroring by facing; the caller picks the main
// bolt.
void CharacterControls::SpawnThunderBullet(float xOffset, float yOffset, float xVel, float yVel,
                                           bool isMainBullet) {
    const eng::Vector3 at = transform().Position();
    eng::GameObject* bolt =
        SpawnProjectile(thunderBullet, {at.x + xOffset, at.y + yOffset, at.z}, true);
    if (!bolt)
        return;
    SetVelocity(*bolt, eng::Vector2{xVel, yVel} * S::thunderBulletSpeed);
    if (auto* script = bolt->GetComponent<::ThunderBullet>())
        script->isMainBullet = isMainBullet;
}

void CharacterControls::GrenadeShot(bool isLast) {
    PlaySound(SoundName::CannonShot);
    const eng::Vector3 at = transform().Position();
    // Each grenade gets its own random height between the two limits, so a burst spreads
    // vertically.
    const float height =
        eng::Random::Range(at.y + S::grenadeBulletDownLimit, at.y + S::grenadeBulletUpLimit);
    eng::GameObject* grenade = SpawnProjectile(
        grenadeBullet, {at.x + Facing() * S::grenadeBulletOffset, height, at.z}, true);
    if (!grenade)
        return;
    // A negative x scale mirrors the sprite: with Facing() at -1 the scale becomes {-2, 2, 1}.
    grenade->transform().localScale = {2 * Facing(), 2, 1};
    SetVelocity(*grenade, {Facing() * S::grenadeBulletSpeed, 0});
    if (auto* script = grenade->GetComponent<GrenadeBullet>())
        script->lastBullet = isLast;
}

eng::GameObject* CharacterControls::LaunchSakeFireBall(bool last) {
    const eng::Vector3 at = transform().Position();
    eng::GameObject* ball = SpawnProjectile(
        spiritBombSake, {at.x + Facing() * S::superBallSakeOffset, at.y + kBallHeight, at.z}, true);
    if (!ball)
        return nullptr;
    SetVelocity(*ball, {Facing() * S::superBallSakeSpeed, 0});
    if (auto* script = ball->GetComponent<::SpiritBombSake>())
        script->lastBullet = last;
    return ball;
}

// Launches the second and third balls 0.3 s and 0.6 s after the shoot event; the third is flagged
// as last. Position and facing are read at each launch, so the balls follow a character that has
// moved meanwhile.
eng::Routine CharacterControls::SakeVolley() {
    co_await eng::Seconds(kSakeVolleyGap);
    LaunchSakeFireBall(false);
    co_await eng::Seconds(kSakeVolleyGap);
    LaunchSakeFireBall(true);
}

// Picks a point at the opponent's height, short of them by at most limitCharacterDistance. If that
// limit were 2, a character at x 4 facing right with the opponent at 10 would get 8; from x 9 the
// gap of 1 is smaller, so x stays 9. The side depends on facing, not on where the opponent stands.
void CharacterControls::SetFlashSurfPosition(const CharacterControls& opponent) {
    const eng::Vector3 target = opponent.transform().Position();
    const float gap = std::abs(target.x - transform().Position().x);
    const float d = std::min(gap, S::limitCharacterDistance);
    flashSurfPosition = {isFaceRight ? target.x - d : target.x + d, target.y};
}

// --- the event routines ---

void CharacterControls::SpiritCanon(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name != "spiritcanon_call")
        return;
    PlaySound(SoundName::CannonShot);
    // The modulo keeps the index within the array, even if it holds a single arm; the array must
    // not be empty.
    const std::size_t arm = static_cast<std::size_t>(spiritCannonIndex) % spiritCannonArm.size();
    eng::Vector3 from = transform().Position();
    if (const eng::GameObject* bone = spiritCannonArm[arm].Get()) {
        from = bone->transform().Position();
    } else {
        from += {Facing() * 1.5f, 2.5f, 0};  // a rig without the arm bones fires from the chest
    }
    if (eng::GameObject* shot = SpawnProjectile(spiritCanonBullet, from, true))
        SetVelocity(*shot, {Facing() * S::spiritCannonSpeed, 0});
    // Alternates 0, 1, 0, 1 between calls, and advances even when no shot could be spawned.
    spiritCannonIndex = (spiritCannonIndex + 1) % 2;
}

void CharacterControls::Kamekameha(eng::TrackEntry&, const eng::AnimationEvent& e) {
    // Also the routine of "Heatdom", which names its events differently.
    if (e.name == "kame_ball_start" || e.name == "heatdom_call") {
        StartKamehaPrepare();
    } else if (e.name == "kameha_start" || e.name == "heatdom_start") {
        StopKamehaPrepare();
        StartKamehaIncreaseSize(kBeamSpeed);
    }
}

// Serves several animations through the two name tables; the beam grows at 4.5 per step instead of
// Kamekameha's 2.
void CharacterControls::SpecialBeam(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (Any(e.name, kSpecialCharge)) {
        StartKamehaPrepare();
    } else if (Any(e.name, kSpecialRelease)) {
        StopKamehaPrepare();
        StartKamehaIncreaseSize(kFastBeamSpeed);
    }
}

void CharacterControls::LuffyKameha(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "kame_ball_start") {
        StartKamehaPrepare();
    } else if (e.name == "kameha_start") {
        StopKamehaPrepare();
        // Set before the growth starts, so it already holds when the beam takes its first step.
        isKamePushBack = true;
        StartKamehaIncreaseSize(kFastBeamSpeed);
    }
}

void CharacterControls::ThunderBullet(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "thunder_start") {
        StartKamehaPrepare();
    } else if (e.name == "thunder_shoot") {
        StopCameraZoom();
        CharacterBackFromFreeze();
        StopSound(SoundName::KamePrepare);
        PlaySound(SoundName::KameShot);
        // Matches Bolt::mainWhen. Facing left gives -1, which equals just the bolt flying left
        // from {-3, 2.5}; bolts marked 0 match neither side.
        const int facing = isFaceRight ? 1 : -1;
        for (const Bolt& b : kBolts)
            SpawnThunderBullet(b.xOffset, b.yOffset, b.xVel, b.yVel, b.mainWhen == facing);
    }
}

// The freeze and zoom end before the first shot, so each "grenade_shoot" fires one plain grenade,
// however many the animation sends, and "grenade_end" fires the one flagged as last.
void CharacterControls::Grenade(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "grenade_start") {
        CharacterBackFromFreeze();
        StopCameraZoom();
    } else if (e.name == "grenade_shoot") {
        GrenadeShot(false);
    } else if (e.name == "grenade_end") {
        GrenadeShot(true);
    }
}

void CharacterControls::SuperBall(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "super_ball_call") {
        StartKamehaPrepare();
    } else if (e.name == "super_ball_start") {
        StopKamehaPrepare();
        SuperBallShoot(superBall);
    }
}

// Same events and steps as SuperBall, with a different template.
void CharacterControls::SuperRasengan(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "super_ball_call") {
        StartKamehaPrepare();
    } else if (e.name == "super_ball_start") {
        StopKamehaPrepare();
        SuperBallShoot(superRasengan);
    }
}

void CharacterControls::SuperBallAsuka(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "kame_ball_start") {
        StartKamehaPrepare();
    } else if (e.name == "kameha_start") {
        StopKamehaPrepare();
        SuperBallShoot(sakuraBomb);
    }
}

void CharacterControls::SuperBallCyras(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "kame_ball_start") {
        StartKamehaPrepare();
    } else if (e.name == "kameha_start") {
        StopKamehaPrepare();
        SuperBallCyrasShoot();
    }
}

void CharacterControls::SpiritBomb(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "spiritbomb_start") {
        SpiritBombStart(spiritBombBullet);
        // With no bomb there is nothing to grow, so no routine is started.
        if (!tempSpiritBomb)
            return;
        // Grows until it reaches its full size; ends by itself.
        const eng::Ref<eng::GameObject> bomb = tempSpiritBomb;
        // The captured reference ties the growth to this bomb, even if tempSpiritBomb is later
        // replaced. The routine is not kept in tempRoutine, so a beam or circle does not stop it,
        // and neither does the shoot event.
        StartRoutine(Every(S::spiritBombIncreaseSizeSpeed, [bomb] {
            eng::GameObject* b = bomb.Get();
            if (!b)
                return false;
            eng::Vector3& scale = b->transform().localScale;
            // Tested before adding, so the final size can pass the maximum by less than one step:
            // with a maximum of 1 and steps of 0.3 from 0, it stops at 1.2. Testing x is enough
            // for a bomb whose x and y start equal, as both gain the same amount.
            if (scale.x >= S::spiritBombMaxSize)
                return false;
            scale.x += S::spiritBombIncreaseSizeAmount;
            scale.y += S::spiritBombIncreaseSizeAmount;
            return true;
        }));
    } else if (e.name == "spiritbomb_shoot") {
        SpiritBombShoot();
    }
}

// Starts no growth routine, unlike SpiritBomb; SpiritRasengan and SpiritBombFize work the same way
// with their own templates.
void CharacterControls::SpiritBombCyras(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "spiritbomb_start") {
        SpiritBombStart(spiritBombNato);
    } else if (e.name == "spiritbomb_shoot") {
        SpiritBombShoot();
    }
}

void CharacterControls::SpiritRasengan(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "spiritbomb_start") {
        SpiritBombStart(spiritRasengan);
    } else if (e.name == "spiritbomb_shoot") {
        SpiritBombShoot();
    }
}

void CharacterControls::SpiritBombFize(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "spiritbomb_start") {
        SpiritBombStart(fizeBall);
    } else if (e.name == "spiritbomb_shoot") {
        SpiritBombShoot();
    }
}

// The first ball is created during the charge and given its velocity at the shoot event;
// SakeVolley then adds two more from the same offset.
void CharacterControls::SpiritBombSake(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "spiritbomb_start") {
        PlaySound(SoundName::BombPrepare);
        ShakeCamera(S::startSkillShake);
        const eng::Vector3 at = transform().Position();
        tempSpiritBomb = SpawnProjectile(
            spiritBombSake, {at.x + Facing() * S::superBallSakeOffset, at.y + kBallHeight, at.z},
            true);
    } else if (e.name == "spiritbomb_shoot") {
        StopKamehaPrepare();
        // The volley below follows even if this first ball is already gone.
        if (eng::GameObject* first = tempSpiritBomb.Get())
            SetVelocity(*first, {Facing() * S::superBallSakeSpeed, 0});
        StartRoutine(SakeVolley());
    }
}

void CharacterControls::CirclePower(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name == "circle-call") {
        StartKamehaPrepare();
    } else if (e.name == "circle-start") {
        StopKamehaPrepare();
        CharacterBackFromCirclePower();
        // Takes over tempRoutine, so a beam still growing stops here.
        StartCirclePowerIncreaseSize(kCircleSpeed);
    } else if (e.name == "circl-end") {
        CharacterEndCircle(*this);
    }
}

// Raises both flash flags and ends the charge sound and zoom; the target point itself comes from
// SetFlashSurfPosition.
void CharacterControls::FlashMove(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (!Any(e.name, kFlashMoveEvents))
        return;
    StopSound(SoundName::KamePrepare);
    PlaySound(SoundName::Surf);
    isUsingFlash = true;
    isSurfingWithFlash = true;
    StopCameraZoom();
}

void CharacterControls::FlashAttack(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (Any(e.name, kFlashStrikeStart)) {
        CharacterBackFromFreeze();
    } else if (Any(e.name, kFlashStrikeEnd)) {
        // The strike's next basic hit is a finishing blow.
        currentAttack = AttackAnim();
    }
}

// Starts just the push-back and the fast beam. Unlike LuffyKameha it touches no sound, zoom or
// freeze; FlashAttack lifts the freeze on this same event name.
void CharacterControls::GomuJ4FlashAttack(eng::TrackEntry&, const eng::AnimationEvent& e) {
    if (e.name != "flash_kame_start")
        return;
    isKamePushBack = true;
    StartKamehaIncreaseSize(kFastBeamSpeed);
}
