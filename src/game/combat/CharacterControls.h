// CharacterControls: the fighter base shared by the player's hero and the computer opponent —
// animation states, ability flags, health and mana, walking, facing, the combo, blocking,
// charging, the dash, skills, the super form, freezing, and the receiving side of every hit.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/SoundName.h"
#include "game/combat/CharacterInformation.h"
#include "game/combat/CharacterParticleController.h"
#include "game/combat/CharacterSkill.h"
#include "game/combat/GhostTrail.h"
#include "game/combat/Particle.h"
#include "game/combat/PlayerStats.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/animation/TrackEntry.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/World.h"
#include "platform/math/Vector.h"

class CameraController;
class FighterAudio;
class FightHud;

// A fighter has no state variable: its situation is the animation state it last entered by name
// (SetCharacterState) plus its ability flags, which every action sets in a fixed pattern; every
// action that ends goes back through ResetToIdleAnimation, which restores them all.
//
// Lives on the fighter's root object beside its SkeletonAnimation, GhostTrail, sound player
// (a FighterAudio component) and body trigger; BuildFighter (FighterTemplate.h) puts a template
// together. The parts are found when the fighter wakes (Awake) and each may be missing: a
// fighter without them still plays its rules, it just shows and sounds nothing. Everything it
// holds of other objects is an eng::Ref. The two fighters find each other through
// GameManager::playerController / enemyController, which InitializeCharacter fills in, and read
// and write each other's public flags directly, always on the main loop.
//
// A subclass (the player's PlayerControls, the opponent's EnemyControls, a test fighter) must,
// in its Awake: call CharacterControls::Awake(), InitializeCharacter(isPlayer),
// AnimationInitialize(record, skin), set the numbers and call InitAttackPerhit(). It must
// override CharacterMove to walk only while isAbleToMove (the base Update calls it every frame
// and the base walking step enters "Idle" when there is no input), and face its opponent every
// frame after the base Update (LookAtTheOpposite).
class CharacterControls : public eng::Behaviour {
public:
    // Fixed numbers of the base that are not tuning constants.
    static constexpr float kDefaultMix = 0.05f;
    static constexpr float kDefendMix = 0.1f;
    static constexpr float kAttackSpeed = 1.5f;
    static constexpr float kBuffManaLeadInSpeed = 1.5f;
    static constexpr float kSpiritCannonSpeed = 1.5f;
    static constexpr float kCircleRestRadius = 2.0f;
    static constexpr float kDieSurvivalDelay = 1.5f;
    static constexpr float kDeathTimeScale = 0.7f;
    static constexpr std::string_view kChangeSkillEvent = "change_skill";
    static constexpr std::string_view kLeftArmBone = "L-hand2";
    static constexpr std::string_view kRightArmBone = "R-hand2";
    // Contact tags.
    static constexpr std::string_view kAttackTag = "Attack";
    static constexpr std::string_view kKamekamehaTag = "Kamekameha";
    static constexpr std::string_view kCirclePowerTag = "CirclePower";
    // The fighter's named timers.
    static constexpr std::string_view kResetToIdleTimer = "ResetToIdleAnimation";
    static constexpr std::string_view kIncreaseManaTimer = "IncreaseMana";
    static constexpr std::string_view kResetAfterPushTimer = "ResetToIdleAfterBeingPush";
    static constexpr std::string_view kResetFromSpiritCanonTimer = "ResetToIdleFromSpiritCanon";
    static constexpr std::string_view kStartPushBackTimer = "StartPushBack";
    static constexpr std::string_view kDieSurvivalTimer = "DieSurvival";
    // Runs a completion whose animation the skeleton lacks (see SetAnimation).
    static constexpr std::string_view kMissingAnimationTimer = "MissingAnimationComplete";

    ~CharacterControls() override;

    // --- fields (public: the two fighters and the skills read and write them directly) ---
    eng::Ref<eng::SkeletonAnimation> characterAnimation;
    std::string currentAnimation;
    eng::Ref<GhostTrail> characterGhostScript;
    std::string idleAnim;
    std::string moveForwardAnim;
    std::string moveBackwardAnim;
    std::vector<std::string> attackAnim;
    std::string defendAnim;
    std::vector<std::string> beingHitAnim;
    std::string pushBackAnim;
    std::vector<std::string> buffManaAnim;
    std::string surfAnim;
    std::string superSayanAnim;
    std::string dieAnim;
    std::array<CharacterSkill, 3> skills{};
    // The bone-following objects of "L-hand2" (0) and "R-hand2" (1); null until Start.
    std::array<eng::Ref<eng::GameObject>, 2> spiritCannonArm{};
    int spiritCannonIndex = 0;
    eng::Ref<eng::BoxCollider2D> kamekamehaHitbox;
    eng::Ref<eng::CircleCollider2D> circlePowerHitbox;
    // Projectile templates; empty when the hero has no such skill.
    eng::Prefab spiritCanonBullet;
    eng::Prefab spiritBombBullet;
    eng::Prefab thunderBullet;
    eng::Prefab grenadeBullet;
    eng::Prefab spiritBombNato;
    eng::Prefab superBall;
    eng::Prefab spiritBombSake;
    eng::Prefab superBallCyras;
    eng::Prefab sakuraBomb;
    eng::Prefab fizeBall;
    eng::Prefab superRasengan;
    eng::Prefab spiritRasengan;
    int characterHealth = 0;
    int characterDamage = 0;
    int characterMana = 0;
    int characterCritRate = 0;
    int kamehaDamage = 0;
    std::array<int, 3> skillDamage{};
    std::vector<int> damagePerhit;
    int currentCharacterHealth = 0;
    int currentCharacterMana = 0;
    float movementState = 0;
    bool isFaceRight = true;
    bool isAbleToMove = false;
    int currentAttack = 0;
    bool isAbleToChangeAttackState = false;
    bool isFirstAtack = true;
    bool isAbleToMoveWhileAttacking = false;
    bool isAbleToAttack = true;
    bool isFreezingByAttack = false;
    // Held still by the opponent's skill (skeleton speed 0): starts nothing until released.
    bool isFrozen = false;
    eng::RoutineHandle beingHitRoutine;
    bool isAbleToDefense = true;
    bool isDefending = false;
    int currentBeingHit = 0;
    bool isFirstHit = true;
    bool isOpponentAbleToReturn = true;
    bool isPushingBack = false;
    eng::Vector2 pushBackPosition;
    bool isPushBackBySkill = false;
    bool isAbleToBuffMana = true;
    int currentBuffManaAnimation = 0;
    bool isBuffingMana = false;
    int manaToSurf = 20;
    bool isAbleToSurf = true;
    bool isSurfing = false;
    eng::Vector2 surfPosition;
    bool isAbleToUseSkill = true;
    bool isUsingSkill = false;
    bool isAbleToSuperSayan = true;
    bool isReadyToSuperSayan = true;
    bool isUsingFlash = false;
    bool isSurfingWithFlash = false;
    bool isKamePushBack = false;
    eng::Vector2 flashSurfPosition;
    int flashIndex = 0;
    eng::RoutineHandle tempRoutine;
    // Where the beam hit area rests (world position, size) while a beam grows it; a zero size
    // means nothing is remembered, and StopIncreaseCollider then only deactivates the area.
    eng::Vector3 kameOriginPosition;
    eng::Vector2 kameOriginSize;
    eng::Ref<eng::GameObject> tempSpiritBomb;
    bool isDead = false;
    bool isReadyToFight = true;
    // The dash effect object, shown while dashing.
    eng::Ref<eng::GameObject> surfAnimation;
    eng::Ref<CharacterParticleController> characterParticle;
    // The component implementing FighterAudio (read it through CharacterAudio()).
    eng::Ref<eng::Component> characterAudio;
    int attackSoundIndex = 0;
    int beingHitSoundIndex = 0;
    int beingHitBackSoundIndex = 0;

    // --- read-only views ---
    int CurrentAttack() const { return currentAttack; }
    // Index of the final hit of the combo.
    int AttackAnim() const { return static_cast<int>(attackAnim.size()) - 1; }
    // Damage of the hit now playing (0 when the combo is not set up).
    int CharacterDamage() const;
    int CharacterCritRate() const { return characterCritRate; }
    int KamehaDamage() const { return kamehaDamage; }
    bool IsDefending() const { return isDefending; }
    bool IsFaceRight() const { return isFaceRight; }
    bool IsUsingSkill() const { return isUsingSkill; }
    bool IsDead() const { return isDead; }
    bool IsFrozen() const { return isFrozen; }
    bool IsBuffingMana() const { return isBuffingMana; }
    bool IsUsingFlash() const { return isUsingFlash; }
    bool IsKamePushBack() const { return isKamePushBack; }
    bool IsAbleToMove() const { return isAbleToMove; }
    void SetIsAbleToMove(bool value) { isAbleToMove = value; }
    bool IsOpponentAbleToReturn() const { return isOpponentAbleToReturn; }
    void SetIsOpponentAbleToReturn(bool value) { isOpponentAbleToReturn = value; }
    CharacterParticleController* CharacterParticle() const { return characterParticle.Get(); }
    eng::SkeletonAnimation* CharacterAnimation() const { return characterAnimation.Get(); }
    // Null when the fighter has no sound player.
    FighterAudio* CharacterAudio() const;
    // Current over maximum health (0 without a maximum).
    float HealthPercentage() const;
    // Which side InitializeCharacter put this fighter on.
    bool IsPlayer() const { return isPlayer_; }
    // The hero record given to AnimationInitialize, or null.
    const std::shared_ptr<const CharacterInformation>& CharacterInfo() const {
        return characterInformation_;
    }
    // The other fighter of the match (through GameManager), or null.
    CharacterControls* Opponent() const;

    // --- virtual operations, in slot order (the engine hooks Awake, Start, Update come first) ---
    // Completion of each attack animation: continue, pause or finish the combo.
    virtual void NextAttackAnimation();
    virtual void ResetFromSkillToIdle();
    virtual void ResetFromCirclePowerToIdle();
    // Puts the beam hit area back, then returns to idle.
    virtual void FromKamekamehaToIdle();
    virtual void ResetFromBuffManaToIdle();
    // The gap to the opponent; the base has none and returns 0.
    virtual float CheckCharacterDistance();
    // Reaction to an unblocked basic hit that did not kill (both sides alike).
    virtual void BeingHit();
    // The escape from reeling: waits until the attacker is back to idle, then one frame, then
    // returns this fighter to idle. The opponent overrides it to decide afterwards
    // (co_await CharacterControls::EscapeFromBeingHit(), then its next move).
    virtual eng::Routine EscapeFromBeingHit();
    // End of the transformation animation; the base returns to idle.
    virtual void ChangeSuperSayan();
    // Skill events release the frozen opponent through these; the base does nothing.
    virtual void CharacterBackFromFreeze();
    virtual void CharacterBackFromCirclePower();
    // End of a combo, flash or circle power: the player makes a blocking opponent lower its guard.
    virtual void DisableEnemyDefend();
    // Target of a flash dash-in; the base does nothing, the two sides aim at each other.
    virtual void SetFlashSurfPosition();
    // Launches a formed bomb (its SpiritBomb starts homing); the two sides aim it first.
    virtual void SpiritBombShoot(eng::GameObject& bomb);
    // Back to idle after a skill knock-back, a shot stun or a dash — only when the opponent's
    // isOpponentAbleToReturn is set (or there is no opponent).
    virtual void ResetToIdleFromSpiritCanon();
    // Reaction to circle power: thrown back at once, and the attacker's circle is reset so one
    // circle power hits once.
    virtual void BeingHitByCirclePower();
    // The beam being cast at this fighter throws back at once; the base says no.
    virtual bool CheckIsKamePushBack();
    // A dead fighter in Survival: the player ends the run (PlayEndGame); the opponent leaves the
    // stage and the next one is called (both sides here, told apart by IsPlayer()).
    virtual void DieSurvival();
    // Every ability off, the dash stopped and its effect hidden.
    virtual void BeingHitState();
    // Death at health 0 or less (Training refills instead); checked only while the opponent lives.
    virtual void CheckDie();
    // The base does nothing; the player plays PlayerDead, the opponent EnemyDead.
    virtual void PlayCharacterDeadSound();
    // The HUD is told of mana and health changes; only the subclasses forward them.
    virtual void SetManaBar();
    virtual void SetHealthBar();
    // The walking step (subclasses gate it, see the class comment).
    virtual void CharacterMove();
    virtual void CharacterAttack();
    virtual void CharacterDefend();
    virtual void CharacterBuffMana();
    virtual void CharacterSurf();
    // The subclass's gate for a skill; the base does nothing.
    virtual void CharacterUseSkill(int index);
    virtual void CharacterSuperSayan();

    // --- skill event routines: filled in with the hero skills; each gets the entry and the
    // event, and only the event's name matters ---
    virtual void SpiritCanon(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void Kamekameha(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SpecialBeam(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void LuffyKameha(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void ThunderBullet(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void Grenade(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SuperBall(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SuperRasengan(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SuperBallAsuka(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SuperBallCyras(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SpiritBomb(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SpiritBombCyras(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SpiritRasengan(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SpiritBombFize(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void SpiritBombSake(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void CirclePower(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void FlashMove(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void FlashAttack(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    virtual void GomuJ4FlashAttack(eng::TrackEntry& entry, const eng::AnimationEvent& e);
    // The transformation's "change_skill" event: the super skin, skills and numbers.
    virtual void SuperSayanEvent(eng::TrackEntry& entry, const eng::AnimationEvent& e);

    // --- set-up ---
    // Side, place, facing and the GameManager registration. A later survival opponent (the HUD
    // shows stage 2 or more) keeps the place and facing its spawner gave it.
    void InitializeCharacter(bool isPlayer);
    // Skeleton data, skin and setup pose from `characterInformation`, its animation names and
    // skills (the super-form skills for the "super" skin). An empty or unknown skin falls back
    // to "normal". False (logged) without a record; a skeleton that cannot be loaded is logged
    // and leaves the fighter without one.
    bool AnimationInitialize(std::shared_ptr<const CharacterInformation> characterInformation,
                             std::string_view skin);
    // Splits characterDamage over the combo: n-1 equal shares and the remainder on the last hit.
    void InitAttackPerhit();

    // --- states and animations ---
    // Enters the state of that name (unknown names, "Idle" included, enter idle).
    void SetCharacterState(std::string_view state);
    // Starts `animation` on track 0 unless it is the one last started (then nothing happens and
    // the handlers are dropped). An animation the skeleton lacks (logged by the animation
    // state), or any animation of a fighter without a skeleton, still counts as started and its
    // completion runs from a timer at the next timer pass, so the flow never stalls on content.
    using Action = void (CharacterControls::*)();
    using EventAction = void (CharacterControls::*)(eng::TrackEntry&, const eng::AnimationEvent&);
    void SetAnimation(const std::string& animation, bool loop, float timeScale = 1,
                      float mixedDuration = kDefaultMix, Action onComplete = nullptr,
                      Action onEnd = nullptr, EventAction onEvent = nullptr);

    // --- actions and their endings ---
    void ResetToIdleAnimation();
    void ResetFromFlashToIdle();
    void AttackToIdle(bool isEnd, float delay);
    void NextBuffManaAnimation();
    void IncreaseMana();
    void StopBuffMana();
    void StartSurf();
    void SetSurfPosition();
    // Pays for and starts skill `index` (0..2). A bad index or a skill with no state is logged
    // and refused (nothing changes).
    void StartSkillUse(int index);
    // Freezes `characterScript` (its pending escape from a hit stopped too, so nothing wakes it
    // early); this fighter then holds it until a skill event releases it or, at the latest, until
    // this fighter returns to idle, is hit or dies.
    void DisableOpponent(CharacterControls& characterScript);
    void FromFreezeToIdle();
    void FromFreezeToNormalIdle();
    void LookAtTheOpposite(const eng::Transform& opponentTransform);
    float CalculateCharacterDistance(const eng::Transform& opponentTransform) const;
    void ChangeFaceSize(bool faceRight);
    void ManaGainWhenHit(int mana);
    int GetSkillDamage(int index) const;
    // Replaces skills two and three by the record's super-form skills where it has them.
    void ReInitAnimation();
    void ReInitStats(const PlayerStats& characterStats);

    // --- the steps the skill routines share ---
    // Charge-up: the KamePrepare sound and a small shake.
    void StartKamehaPrepare();
    // Release: KamePrepare stopped, KameShot, the frozen opponent released, the camera back.
    void StopKamehaPrepare();
    // Switches the beam hit area on and grows it forward by `speed` every 0.01 s of game time
    // (its back edge stays put) until the state's completion puts it back.
    void StartKamehaIncreaseSize(float speed);
    // Switches the circle hit area on and grows its radius by `speed` every 0.01 s.
    void StartCirclePowerIncreaseSize(float speed);
    // Forms `ball` spiritBombOffset above the caster, in the template's own layer
    // (tempSpiritBomb); an empty template is logged and forms nothing.
    void SpiritBombStart(const eng::Prefab& ball);
    // Camera back, BombThrow, the opponent released, then the formed bomb aimed and launched.
    void SpiritBombShoot();
    // A started energy ball superBallOffset ahead, 3 up, at superBallSpeed.
    void SuperBallShoot(const eng::Prefab& superball);
    // The twin balls: the main one 5 up, the other 1 up.
    void SuperBallCyrasShoot();
    void SpawnThunderBullet(float xOffset, float yOffset, float xVel, float yVel,
                            bool isMainBullet);
    void GrenadeShot(bool isLast);
    // The dash-in target in front of `opponent`, at most limitCharacterDistance from it.
    void SetFlashSurfPosition(const CharacterControls& opponent);

    // --- sounds, camera, particles ---
    void PlayAttackSound();
    void PlayBeingHitSound();
    void PlayBeingHitBackSound();
    void PlaySound(SoundName sound, bool loop = false);
    void StopSound(SoundName sound);
    void PlayParticle(Particle particle);
    // Shake by preset name on the fight camera (nothing without one).
    void ShakeCamera(std::string_view preset);
    void StopCameraShake();
    // Stops any shake and takes the camera back from a skill close-up.
    void StopCameraZoom();
    // Beam hit area back to rest: growth stopped, size and position restored, inactive.
    void StopIncreaseCollider();
    // `characterScript`'s circle hit area back to rest: growth stopped, radius 2, inactive.
    static void CharacterEndCircle(CharacterControls& characterScript);
    // Switches a hit area on or off: its own object's active flag, or the collider's enabled
    // flag when it sits on the fighter's object itself (which must never be deactivated).
    void SetHitAreaActive(eng::Collider2D& area, bool active);

    // --- the receiving side ---
    // Without a critical roll: health may go below 0; reported; then the death check.
    void TakeDamage(int damage);
    // Draws r in 0..99: r > critRate takes `damage`, else damage × 3 / 2.
    void TakeDamage(int damage, int critRate);
    void BeingHitAnim();
    void ChangeBeingHitAnimation();
    void StopEscapeFromBeingHitRoutine();
    void StartPushBack();
    void SetPushBackPosition();
    void ResetToIdleAfterBeingPush();
    void BeingHitBySpiritCanon();
    void BeingHitByKame();
    void BeingHitBySkillAnim();
    void DieFinish();
    void PlayEndGame();
    void CharacterDieEffect();
    // On the player when a survival opponent has left: idle, facing the next entry, and only
    // walking allowed until the next opponent arrives.
    void KillEnemySurvival(bool isRight);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    // Hooks for the two sides (the base does nothing):
    // on the attacker, when one of its basic hits touched the player, blocked or not (the
    // opponent notes it may continue its combo);
    virtual void OnBasicHitConnected() {}
    // on this fighter after it blocked a basic hit and lives (tutorial step 3);
    virtual void OnBasicHitBlocked() {}
    // on this fighter after an unblocked basic hit it survived, once reacting (tutorial step 1).
    virtual void OnBasicHitTaken() {}

    void InitChar();
    // The three contact reactions, with the other fighter as the attacker.
    void ReceiveBasicHit(CharacterControls& attacker);
    void ReceiveBeam(CharacterControls& attacker);
    void ReceiveCirclePower(CharacterControls& attacker);

    FightHud* Hud() const;
    CameraController* FightCamera() const;

private:
    // The reeling step of BeingHit: timers off, next reaction, and the escape from the first hit.
    void StartBeingHit();
    eng::Routine RecoverFromBeingHit();
    void DefendRaised();
    void EndOwnCircle();
    // Unfreezes the opponent this fighter froze, if it is still frozen.
    void ReleaseHeldOpponent();
    void AttackDrift(float dt);
    void PushBackMove(float dt);
    void SurfMove(float dt);
    void FlashSurfMove(float dt);
    // Calls `step` once per `interval` of game time (catching up within a frame) until it says
    // stop; the growth of beams, circles and bombs.
    eng::Routine Every(float interval, std::function<bool()> step);
    eng::Routine SakeVolley();
    // `prefab` made at `position` facing nowhere, in this fighter's layer when `ownLayer`.
    // Null (logged) for an empty template.
    eng::GameObject* SpawnProjectile(const eng::Prefab& prefab, eng::Vector3 position,
                                     bool ownLayer);
    eng::GameObject* LaunchSakeFireBall(bool last);
    float Facing() const { return isFaceRight ? 1.0f : -1.0f; }
    void ApplyPalette(bool super);
    // The side's layer: the fighter ignores contacts from it.
    int OwnLayer() const;

    std::shared_ptr<const CharacterInformation> characterInformation_;
    bool isPlayer_ = false;
    bool holdsOpponentFrozen_ = false;
};
