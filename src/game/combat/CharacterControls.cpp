/*
 * Runs one fighter of a two-fighter match as a state machine driven by animation. An action method
 * sets the permission flags and passes a state name to SetCharacterState, which starts the
 * animation; its completion and event handlers then lead to the next state, usually back through
 * ResetToIdleAnimation. Update carries out walks, dashes and slides frame by frame. Hits are
 * handled by the fighter that receives them, which reads damage and combo step from the other one.
 * The two find each other through GameManager, so InitializeCharacter must have registered both
 * before hits, freezing or knock-back can work.
 */
#include "game/combat/CharacterControls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "game/combat/CameraController.h"
#include "game/combat/FightHud.h"
#include "game/combat/FighterAudio.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonData.h"
#include "platform/camera/CameraShake.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/resources/Resources.h"

namespace {

using S = StaticStrings;
using CC = CharacterControls;

const std::string& At(const std::vector<std::string>& list, int index) {
    // Static, because callers get a reference that must outlive this call.
    static const std::string none;
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : none;
}

// The name at `index`, or empty (which enters idle) past the end.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
    return index >= 0 && index < static_cast<int>(N) ? names[static_cast<std::size_t>(index)]
                                                     : std::string_view{};
}

// The state names of the three arrays count only at the fighter's current index.
template <std::size_t N>
bool IsAt(std::string_view state, const std::array<std::string_view, N>& names, int index) {
    // The second attack's name is therefore not taken as the attack state while `currentAttack` is
    // still 0; the index has to be moved before the state is entered.
    return index >= 0 && index < static_cast<int>(N) && state == names[index];
}

// Moves at most `maxDelta` along the straight line: from (0,0) to (3,4) with 1 the gap is 5 long
// and the result is (0.6, 0.8). Within the last step it returns `to` itself, not a computed value,
// and the exact comparisons in the move methods depend on that to notice arrival.
eng::Vector2 MoveTowards(eng::Vector2 from, eng::Vector2 to, float maxDelta) {
    const eng::Vector2 gap = to - from;
    const float length = gap.Length();
    if (length <= maxDelta || length == 0)
        return to;
    return from + gap * (maxDelta / length);
}

// Depth first: a child's whole subtree is searched before its next sibling, and `parent` itself is
// not tested. Null when no descendant has the name.
eng::Transform* FindDeep(const eng::Transform& parent, std::string_view name) {
    for (eng::Transform* child : parent.Children()) {
        if (child->gameObject().name == name)
            return child;
        if (eng::Transform* found = FindDeep(*child, name))
            return found;
    }
    return nullptr;
}

bool IsMode(GamePlayMode mode) {
    return GameManager::gameMode == mode;
}

// With a hero record the name comes from the record's normal-form skills, so it stays the same
// after the super form has replaced entries of `skills`. Callers pass slot 1 or 2; with a record,
// any slot other than 1 reads the third skill.
const std::string& SkillNameOf(const CharacterControls& fighter, int slot) {
    if (const auto& info = fighter.CharacterInfo()) {
        return slot == 1 ? info->skillTwoAnim.skillName : info->skillThreeAnim.skillName;
    }
    return fighter.skills[slot].skillName;
}

}  // namespace

CharacterControls::~CharacterControls() = default;

// --- views ---

int CharacterControls::CharacterDamage() const {
    // The table is empty until InitAttackPerhit has run, and a combo step without an entry does no
    // damage.
    if (currentAttack < 0 || currentAttack >= static_cast<int>(damagePerhit.size()))
        return 0;
    return damagePerhit[currentAttack];
}

// An assigned component wins if it really is a FighterAudio; otherwise the fighter's own object is
// asked. The result can be null, which PlaySound and StopSound test for.
FighterAudio* CharacterControls::CharacterAudio() const {
    if (FighterAudio* audio = FighterAudio::Of(characterAudio.Get()))
        return audio;
    return FighterAudio::On(gameObject());
}

// A fraction, not a percentage: 50 of 200 gives 0.25. It goes below zero with the health, because
// TakeDamage subtracts without clamping. A maximum of 0 is answered with 0 to avoid the division.
float CharacterControls::HealthPercentage() const {
    if (characterHealth == 0)
        return 0;
    return static_cast<float>(currentCharacterHealth) / static_cast<float>(characterHealth);
}

// The other side's slot in GameManager, chosen by `isPlayer_`. Null while that slot is empty, and
// also when it holds this same fighter, so that nobody can hit or freeze itself. Callers have to
// test the result.
CharacterControls* CharacterControls::Opponent() const {
    CharacterControls* other =
        isPlayer_ ? GameManager::enemyController.Get() : GameManager::playerController.Get();
    return other == this ? nullptr : other;
}

FightHud* CharacterControls::Hud() const {
    return FightHud::Current();
}

CameraController* CharacterControls::FightCamera() const {
    return GameManager::camera.Get();
}

int CharacterControls::OwnLayer() const {
    return isPlayer_ ? S::playerLayer : S::enemyLayer;
}

// --- engine hooks ---

void CharacterControls::Awake() {
    // References assigned beforehand are kept; a lookup runs just for those still empty.
    if (!characterAnimation)
        characterAnimation = gameObject().GetComponent<eng::SkeletonAnimation>();
    if (!characterGhostScript)
        characterGhostScript = gameObject().GetComponent<GhostTrail>();
    if (!characterParticle)
        characterParticle = gameObject().GetComponentInChildren<CharacterParticleController>(true);
    if (!characterAudio) {
        for (const auto& component : gameObject().Components()) {
            // Components being destroyed are passed over, and the first live audio component ends
            // the search.
            if (!component->IsDestroying() && FighterAudio::Of(component.get())) {
                characterAudio = component.get();
                break;
            }
        }
    }
}

void CharacterControls::Start() {
    // Idle needs the animation names, so AnimationInitialize should have run before this.
    if (characterAnimation)
        SetCharacterState(S::idleAnimation);
    InitChar();
    if (isReadyToFight) {
        if (CameraController* camera = FightCamera())
            camera->AddCameraTarget(transform());
    }
}

void CharacterControls::InitChar() {
    // The followers are spawned before the arm lookup below, which searches the child objects by
    // bone name. A hero without such a bone gets a null arm.
    if (eng::SkeletonAnimation* anim = characterAnimation.Get(); anim && anim->IsValid())
        anim->SpawnBoneFollowers();
    const std::array<std::string_view, 2> arms{kLeftArmBone, kRightArmBone};
    for (std::size_t i = 0; i < arms.size(); ++i) {
        eng::Transform* bone = FindDeep(transform(), arms[i]);
        spiritCannonArm[i] = bone ? &bone->gameObject() : nullptr;
    }
    if (!characterParticle)
        characterParticle = gameObject().GetComponentInChildren<CharacterParticleController>(true);
    if (CharacterParticleController* particle = characterParticle.Get())
        particle->ChangeDefendDirection(isFaceRight);
    SetManaBar();
    SetHealthBar();
}

// Each step starts from the position the one before it left, so a walk and a slide in the same
// frame add up.
void CharacterControls::Update() {
    const float dt = GetTime().DeltaTime();
    CharacterMove();
    AttackDrift(dt);
    PushBackMove(dt);
    SurfMove(dt);
    FlashSurfMove(dt);
}

void CharacterControls::AttackDrift(float dt) {
    // The drift stops once the fighters are within the limit, so a combo does not carry one
    // through the other. The base CheckCharacterDistance returns 0, so with a limit of zero or
    // more a fighter drifts only if a subclass reports the real distance.
    if (!isAbleToMoveWhileAttacking || CheckCharacterDistance() <= S::limitCharacterDistance)
        return;
    eng::Vector3 position = transform().Position();
    position.x += (isFaceRight ? 1.0f : -1.0f) * S::attackMoveStep * dt;
    transform().SetPosition(position);
}

void CharacterControls::PushBackMove(float dt) {
    if (!isPushingBack)
        return;
    const eng::Vector3 position = transform().Position();
    const eng::Vector2 next =
        MoveTowards(position.XY(), pushBackPosition, S::pushBackMoveStep * dt);
    transform().SetPosition({next.x, next.y, position.z});
    // Exact comparison works here because MoveTowards hands back the target itself on the last
    // step.
    if (next.x != pushBackPosition.x)
        return;
    isPushingBack = false;
    if (GhostTrail* ghost = characterGhostScript.Get())
        ghost->SetOn(false);
    // A slide caused by a skill has no recovery routine waiting, so the return to idle is timed
    // here. After a basic hit the return is left to EscapeFromBeingHit, which waits for the
    // attacker to finish its combo.
    if (isPushBackBySkill) {
        Invoke(std::string(kResetAfterPushTimer), S::beingHitDelayed,
               [this] { ResetToIdleAfterBeingPush(); });
    }
}

void CharacterControls::SurfMove(float dt) {
    if (!isSurfing || isDead)
        return;
    const eng::Vector3 position = transform().Position();
    const eng::Vector2 next = MoveTowards(position.XY(), surfPosition, S::surfMoveStep * dt);
    transform().SetPosition({next.x, next.y, position.z});
    if (next.x != surfPosition.x)
        return;
    isSurfing = false;
    if (eng::GameObject* effect = surfAnimation.Get())
        effect->SetActive(false);
    // A plain dash ends in idle, unless the opponent is in the middle of a combo that has landed
    // (see ResetToIdleFromSpiritCanon).
    if (!isBuffingMana) {
        ResetToIdleFromSpiritCanon();
        return;
    }
    // Dashed out of a running charge: the charge goes on, and every action may interrupt it.
    isAbleToMove = false;
    isAbleToAttack = isAbleToDefense = isAbleToBuffMana = isAbleToSurf = isAbleToUseSkill =
        isReadyToSuperSayan = true;
    isAbleToMoveWhileAttacking = false;
}

void CharacterControls::FlashSurfMove(float dt) {
    if (!isSurfingWithFlash)
        return;
    const eng::Vector3 position = transform().Position();
    const eng::Vector2 next =
        MoveTowards(position.XY(), flashSurfPosition, S::surfFlashMoveStep * dt);
    transform().SetPosition({next.x, next.y, position.z});
    if (next.x != flashSurfPosition.x)
        return;
    isSurfingWithFlash = false;
    // The same state name is entered a second time: with `flashIndex` 0 it played the lead-in,
    // with 1 it plays the strike.
    flashIndex = 1;
    SetCharacterState(skills[2].skillName);
}

// --- set-up ---

void CharacterControls::InitializeCharacter(bool isPlayer) {
    // Set before anything else, as the choice of opponent and the fighter's own hit layer both
    // follow from it.
    isPlayer_ = isPlayer;
    eng::Transform& t = transform();
    if (isPlayer) {
        isFaceRight = true;
        t.localScale = {S::xScale, S::yScale, t.localScale.z};
        t.SetPosition({-S::xPosition, S::yPosition, t.Position().z});
        GameManager::playerController = this;
        return;
    }
    const FightHud* hud = Hud();
    // From the second survival stage on, an enemy keeps the place and scale it already has, and
    // its facing is read from the sign of the x scale. In other modes, in stage 1 or without a HUD
    // it gets the mirrored start position on the right.
    const bool spawned = IsMode(GamePlayMode::Survival) && hud && hud->CurrentSurvivalStage() >= 2;
    if (spawned) {
        isFaceRight = t.localScale.x >= 0;
    } else {
        isFaceRight = false;
        t.localScale = {-S::xScale, S::yScale, t.localScale.z};
        t.SetPosition({S::xPosition, S::yPosition, t.Position().z});
    }
    GameManager::enemyController = this;
}

bool CharacterControls::AnimationInitialize(
    std::shared_ptr<const CharacterInformation> characterInformation, std::string_view skin) {
    // The missing record is the one failure reported to the caller. If the skeleton cannot be
    // loaded, the animation names and skills are still copied and the result is true.
    if (!characterInformation) {
        eng::Log::Error("CharacterControls on '{}': no hero record to set up from",
                        gameObject().name);
        return false;
    }
    characterInformation_ = std::move(characterInformation);
    const CharacterInformation& info = *characterInformation_;
    const bool super = skin == S::sayanSkin;

    if (eng::SkeletonAnimation* anim = characterAnimation.Get()) {
        std::shared_ptr<const eng::SkeletonData> data;
        if (eng::Resources* resources = GetWorld().GetServices().resources.get()) {
            data = resources->Load<eng::SkeletonData>(info.characterDataAsset);
        } else {
            eng::Log::Error("CharacterControls on '{}': no resources to load skeleton '{}'",
                            gameObject().name, info.characterDataAsset);
        }
        if (data) {
            anim->SetSkeletonData(data);
            // The skeleton is used straight after this, so it is touched only when initialising
            // succeeded. The skin goes on first, then the slots are reset so that they show it,
            // and the palette comes last.
            if (anim->Initialize(true)) {
                eng::Skeleton& skeleton = *anim->GetSkeleton();
                SetHeroSkin(skeleton, info, skin.empty() ? S::normalSkin : skin);
                skeleton.SetSlotsToSetupPose();
                ApplyPalette(super);
            }
        }
    }
    // The new skeleton plays nothing yet, so the next state must start its animation.
    currentAnimation.clear();

    idleAnim = info.idleAnim;
    moveForwardAnim = info.moveForwardAnim;
    moveBackwardAnim = info.moveBackwardAnim;
    attackAnim = info.attackAnim;
    defendAnim = info.defendAnim;
    beingHitAnim = info.beingHitAnim;
    pushBackAnim = info.pushBackAnim;
    buffManaAnim = info.buffManaAnim;
    surfAnim = info.surfAnim;
    dieAnim = info.dieAnim;
    skills = {info.skillOneAnim, info.skillTwoAnim, info.skillThreeAnim};
    // Slot 0 has no super version and keeps the normal skill.
    if (super) {
        skills[1] = info.SuperSkillTwo();
        skills[2] = info.SuperSkillThree();
    }
    isAbleToSuperSayan = info.haveSuperSayan;
    if (isAbleToSuperSayan)
        superSayanAnim = info.superSayanAnim;
    return true;
}

void CharacterControls::ApplyPalette(bool super) {
    eng::SkeletonAnimation* anim = characterAnimation.Get();
    if (!anim || !anim->IsValid() || !characterInformation_)
        return;
    ApplyHeroPalette(*anim->GetSkeleton(), *characterInformation_, super);
}

// Splits `characterDamage` over the combo in whole numbers and gives the last hit the remainder,
// so the sum is exact: 100 over three hits becomes 33, 33, 34, and 2 over three becomes 0, 0, 2.
// It reads `attackAnim` and `characterDamage`, so both must be set first, and it must run again
// when either changes.
void CharacterControls::InitAttackPerhit() {
    const int n = static_cast<int>(attackAnim.size());
    damagePerhit.assign(static_cast<std::size_t>(n), 0);
    if (n == 0)
        return;
    const int share = characterDamage / n;
    for (int i = 0; i < n - 1; ++i)
        damagePerhit[i] = share;
    damagePerhit[n - 1] = characterDamage - share * (n - 1);
}

// --- states and animations ---

void CharacterControls::SetAnimation(const std::string& animation, bool loop, float timeScale,
                                     float mixedDuration, Action onComplete, Action onEnd,
                                     EventAction onEvent) {
    // An animation already current is neither restarted nor given the new handlers. CharacterMove
    // relies on this, as it enters its state on each frame. A caller that needs a restart has to
    // change the animation or clear `currentAnimation`.
    if (animation == currentAnimation)
        return;
    currentAnimation = animation;
    eng::SkeletonAnimation* anim = characterAnimation.Get();
    const bool valid = anim && anim->IsValid();
    eng::TrackEntry* entry = valid ? anim->State().SetAnimation(0, animation, loop) : nullptr;
    if (!entry) {
        // The state logged the unknown name. The old entry must not go on firing its handlers
        // as if it were still the fighter's state, and the flow goes on as if this one ended.
        if (valid)
            anim->State().ClearTrack(0);
        // Goes through a timer instead of a direct call, because SetCharacterState still sets
        // flags after this returns: the attack branch turns `isAbleToMoveWhileAttacking` on, and
        // NextAttackAnimation is meant to turn it off afterwards. The end and event handlers are
        // not run for a missing animation.
        if (onComplete) {
            Invoke(std::string(kMissingAnimationTimer), 0,
                   [this, onComplete] { (this->*onComplete)(); });
        }
        return;
    }
    entry->MixDuration = mixedDuration;
    entry->TimeScale = timeScale;
    // The handlers hold a Ref and test it on each call, so a track entry that outlives the fighter
    // calls nothing.
    const eng::Ref<CharacterControls> self(this);
    if (onComplete) {
        entry->Complete = [self, onComplete](eng::TrackEntry&) {
            if (CharacterControls* c = self.Get())
                (c->*onComplete)();
        };
    }
    if (onEnd) {
        entry->End = [self, onEnd](eng::TrackEntry&) {
            if (CharacterControls* c = self.Get())
                (c->*onEnd)();
        };
    }
    if (onEvent) {
        entry->Event = [self, onEvent](eng::TrackEntry& e, const eng::AnimationEvent& event) {
            if (CharacterControls* c = self.Get())
                (c->*onEvent)(e, event);
        };
    }
}

// Turns a state name into an animation, its handlers and the flags that belong to it. Names no
// branch recognises, the empty one included, end in idle. The statements beside SetAnimation run
// even when the animation was already current, so entering a state twice repeats its side effects,
// such as the swing sound.
void CharacterControls::SetCharacterState(std::string_view state) {
    // The skill rows: animation 0 of a slot, its completion and its event routine.
    const auto skill = [this](int slot, Action complete, EventAction event) {
        SetAnimation(At(skills[slot].skillAnim, 0), false, 1, kDefaultMix, complete, nullptr,
                     event);
    };
    const auto flashIn = [this] {
        // No completion handler: the lead-in hands over to the strike when FlashSurfMove reaches
        // its target, not when the animation ends.
        SetAnimation(At(skills[2].skillAnim, 0), false, 1, kDefaultMix, nullptr, nullptr,
                     &CC::FlashMove);
        SetFlashSurfPosition();
        PlaySound(SoundName::KamePrepare);
    };

    if (state == S::moveBackwardAnimation) {
        SetAnimation(moveBackwardAnim, true);
    } else if (state == S::moveForwardAnimation) {
        SetAnimation(moveForwardAnim, true);
    } else if (IsAt(state, S::attackAnimation, currentAttack)) {
        SetAnimation(At(attackAnim, currentAttack), false, kAttackSpeed, kDefaultMix,
                     &CC::NextAttackAnimation);
        isAbleToMoveWhileAttacking = true;
        PlayAttackSound();
    } else if (state == S::defendAnimation) {
        SetAnimation(defendAnim, false, 1, kDefendMix, &CC::DefendRaised);
    } else if (IsAt(state, S::beingHitAnimation, currentBeingHit)) {
        // No handler here, since a hit animation does not decide when the fighter recovers; the
        // recovery routine, a timer or the end of a slide does.
        SetAnimation(At(beingHitAnim, currentBeingHit), false);
    } else if (state == S::pushBackAnimation) {
        SetAnimation(pushBackAnim, true);
    } else if (IsAt(state, S::buffManaAnimation, currentBuffManaAnimation)) {
        const std::string& animation = At(buffManaAnim, currentBuffManaAnimation);
        // The last charge animation is the loop and those before it are lead-ins: with three, 0
        // and 1 play once and step on, 2 loops and brings in mana. The loop has no completion
        // handler, so its clean-up hangs on the end handler, which serves whichever state replaces
        // it.
        if (currentBuffManaAnimation >= static_cast<int>(buffManaAnim.size()) - 1) {
            SetAnimation(animation, true, 1, kDefaultMix, nullptr, &CC::StopBuffMana);
            isBuffingMana = true;
            // Entering the running loop again must not add a second ticker.
            if (!IsInvoking(kIncreaseManaTimer)) {
                PlaySound(SoundName::BuffMana, true);
                // Scheduled before the immediate tick below. If that tick fills the mana, the
                // return to idle cancels this timer; in the reverse order the timer would start
                // after the reset and go on ticking in idle.
                InvokeRepeating(std::string(kIncreaseManaTimer), S::manaIncreaseSpeed,
                                S::manaIncreaseSpeed, [this] { IncreaseMana(); });
                IncreaseMana();  // the first tick is at once
            }
        } else {
            SetAnimation(animation, false, kBuffManaLeadInSpeed, kDefaultMix,
                         &CC::NextBuffManaAnimation);
        }
    } else if (state == S::surfAnimation) {
        SetAnimation(surfAnim, true);
    } else if (state == S::dieAnimation) {
        SetAnimation(dieAnim, false, 1, kDefaultMix, &CC::DieFinish);
    } else if (state == S::superSayanAnimation) {
        SetAnimation(superSayanAnim, false, 1, kDefaultMix, &CC::ChangeSuperSayan, nullptr,
                     &CC::SuperSayanEvent);
    } else if (state == S::spiritBombAnimation) {
        skill(2, &CC::ResetFromSkillToIdle, &CC::SpiritBomb);
    } else if (state == S::kamekamehaAnimation) {
        skill(1, &CC::FromKamekamehaToIdle, &CC::Kamekameha);
        // The victim reads this value from its attacker in ReceiveBeam, so each beam state sets it
        // on entry. Beam states also complete through FromKamekamehaToIdle, which puts the hit box
        // back to its old size.
        kamehaDamage = skillDamage[1];
    } else if (state == S::heatdomAnimation) {
        skill(2, &CC::FromKamekamehaToIdle, &CC::Kamekameha);
        kamehaDamage = skillDamage[2];
    } else if (state == S::badmanThunderAnimation) {
        skill(1, &CC::FromKamekamehaToIdle, &CC::SpecialBeam);
        isKamePushBack = true;
        kamehaDamage = skillDamage[1];
    } else if (state == S::greenLanternAnimation) {
        skill(1, &CC::FromKamekamehaToIdle, &CC::SpecialBeam);
        kamehaDamage = skillDamage[1];
    } else if (state == S::thunderBulletAnimation) {
        skill(1, &CC::ResetFromSkillToIdle, &CC::ThunderBullet);
    } else if (state == S::specialBeamAnimation) {
        skill(2, &CC::FromKamekamehaToIdle, &CC::SpecialBeam);
        kamehaDamage = skillDamage[2];
    } else if (state == S::grenadeAnimation) {
        skill(1, &CC::ResetFromSkillToIdle, &CC::Grenade);
    } else if (state == S::spiritBombCyrasAnimation) {
        skill(2, &CC::ResetFromSkillToIdle, &CC::SpiritBombCyras);
    } else if (state == S::spiritRasenganAnimation) {
        skill(2, &CC::ResetFromSkillToIdle, &CC::SpiritRasengan);
    } else if (state == S::superBallAnimation) {
        skill(1, &CC::ResetFromSkillToIdle, &CC::SuperBall);
    } else if (state == S::superRasenganAnimation) {
        skill(1, &CC::ResetFromSkillToIdle, &CC::SuperRasengan);
    } else if (state == S::superBallCyrasAnimation) {
        skill(1, &CC::ResetFromSkillToIdle, &CC::SuperBallCyras);
    } else if (state == S::spiritCannonAnimation) {
        SetAnimation(At(skills[0].skillAnim, spiritCannonIndex), false, kSpiritCannonSpeed,
                     kDefaultMix, &CC::ResetFromSkillToIdle, nullptr, &CC::SpiritCanon);
    } else if (state == S::spiritBombSakeAnimation) {
        skill(2, &CC::ResetFromSkillToIdle, &CC::SpiritBombSake);
    } else if (state == S::flashAnimation || state == S::deadpoolFlashAnimation) {
        // One state in two phases: index 0 plays the lead-in, and after the dash FlashSurfMove
        // enters it again with index 1 for the strike. ResetToIdleAnimation sets the index back to
        // 0, so the next use starts with the lead-in.
        if (flashIndex == 0) {
            flashIn();
        } else {
            SetAnimation(At(skills[2].skillAnim, flashIndex), false, 1, kDefaultMix,
                         &CC::ResetFromFlashToIdle, nullptr, &CC::FlashAttack);
        }
    } else if (state == S::circlePowerAnimation) {
        // The end handler closes the circle when the skill is interrupted too, where the
        // completion handler would not run.
        SetAnimation(At(skills[2].skillAnim, 0), false, 1, kDefaultMix,
                     &CC::ResetFromCirclePowerToIdle, &CC::EndOwnCircle, &CC::CirclePower);
    } else if (state == S::gomuJ4FlashAnimation) {
        kamehaDamage = skillDamage[2];
        if (flashIndex == 0) {
            flashIn();
        } else {
            SetAnimation(At(skills[2].skillAnim, flashIndex), false, 1, kDefaultMix,
                         &CC::FromKamekamehaToIdle, nullptr, &CC::GomuJ4FlashAttack);
            CharacterBackFromFreeze();
        }
    } else if (state == S::kamehaAsukaAnimation) {
        skill(2, &CC::FromKamekamehaToIdle, &CC::SpecialBeam);
        kamehaDamage = skillDamage[2];
    } else if (state == S::deadpoolKameha) {
        skill(1, &CC::FromKamekamehaToIdle, &CC::SpecialBeam);
        kamehaDamage = skillDamage[1];
    } else if (state == S::superBallAsukaAnimation) {
        skill(1, &CC::ResetFromSkillToIdle, &CC::SuperBallAsuka);
    } else if (state == S::spiritBombFizeAnimation) {
        skill(2, &CC::ResetFromSkillToIdle, &CC::SpiritBombFize);
    } else if (state == S::luffyKamehaAnimation) {
        skill(1, &CC::FromKamekamehaToIdle, &CC::LuffyKameha);
        kamehaDamage = skillDamage[1];
    } else {
        SetAnimation(idleAnim, true);
    }
}

// Blocking counts from the moment the guard animation has finished. A hit that arrives while the
// guard is still going up is taken in full.
void CharacterControls::DefendRaised() {
    isDefending = true;
}

void CharacterControls::EndOwnCircle() {
    CharacterEndCircle(*this);
}

// --- idle and the completion handlers ---

void CharacterControls::ResetToIdleAnimation() {
    // Comes before the death test, so that a fighter already dead still lets go of an opponent it
    // holds frozen.
    ReleaseHeldOpponent();
    if (isDead)
        return;
    // Drops every pending timer, among them the mana ticker, a delayed return to idle and a
    // delayed push, so that none of them fires into the new state.
    CancelInvoke();
    // A dash or slide cut short leaves neither its effect nor the trail behind.
    if (isSurfing) {
        if (eng::GameObject* effect = surfAnimation.Get())
            effect->SetActive(false);
    }
    if (isPushingBack) {
        if (GhostTrail* ghost = characterGhostScript.Get())
            ghost->SetOn(false);
    }
    // Gives back all actions and restarts the combo. Raising `isOpponentAbleToReturn` also frees
    // the other fighter: its EscapeFromBeingHit waits for exactly this flag. `isFirstHit` makes
    // the next hit taken start a new recovery routine.
    isFirstHit = isOpponentAbleToReturn = isAbleToSurf = isAbleToDefense = isAbleToMove =
        isAbleToBuffMana = isAbleToUseSkill = isReadyToSuperSayan = isFirstAtack = isAbleToAttack =
            true;
    isUsingFlash = isSurfingWithFlash = isSurfing = isDefending = isFreezingByAttack =
        isUsingSkill = isPushingBack = isPushBackBySkill = isAbleToChangeAttackState =
            isAbleToMoveWhileAttacking = isBuffingMana = isKamePushBack = false;
    // The indices must be zero before the next action, as IsAt and CharacterAttack read them.
    // `currentBeingHit` is left alone, so the hit animations keep rotating from one combo to the
    // next.
    flashIndex = currentAttack = currentBuffManaAnimation = 0;
    SetCharacterState(S::idleAnimation);
}

void CharacterControls::ResetFromSkillToIdle() {
    ResetToIdleAnimation();
}

void CharacterControls::ResetFromBuffManaToIdle() {
    ResetFromSkillToIdle();
}

// Lifts the enemy's guard through the subclass hook before the flags are reset; in the base class
// this is a plain return to idle.
void CharacterControls::ResetFromFlashToIdle() {
    DisableEnemyDefend();
    ResetFromSkillToIdle();
}

void CharacterControls::ResetFromCirclePowerToIdle() {
    DisableEnemyDefend();
    ResetFromSkillToIdle();
}

void CharacterControls::FromKamekamehaToIdle() {
    StopIncreaseCollider();
    ResetFromSkillToIdle();
}

void CharacterControls::StopIncreaseCollider() {
    // Stopped before the box is restored, so that the routine cannot change the size again
    // afterwards.
    if (tempRoutine) {
        StopRoutine(tempRoutine);
        tempRoutine = {};
    }
    eng::BoxCollider2D* box = kamekamehaHitbox.Get();
    if (!box)
        return;
    // A size of zero on both axes means nothing was remembered. The box then keeps its size and
    // place, but it is switched off below either way.
    if (kameOriginSize.x != 0 || kameOriginSize.y != 0) {
        box->size = kameOriginSize;
        box->transform().SetPosition(kameOriginPosition);
        kameOriginSize = {};  // remembered once per beam: the fighter moves between beams
    }
    SetHitAreaActive(*box, false);
}

// Takes the fighter as a parameter because it is called from both sides: by the owner when its
// animation ends, and by a victim on its attacker in BeingHitByCirclePower. Calling it twice does
// no harm, as the routine handle is cleared and the other steps just set the resting state.
void CharacterControls::CharacterEndCircle(CharacterControls& characterScript) {
    if (characterScript.tempRoutine) {
        characterScript.StopRoutine(characterScript.tempRoutine);
        characterScript.tempRoutine = {};
    }
    if (eng::CircleCollider2D* circle = characterScript.circlePowerHitbox.Get()) {
        circle->radius = kCircleRestRadius;
        characterScript.SetHitAreaActive(*circle, false);
    }
}

void CharacterControls::SetHitAreaActive(eng::Collider2D& area, bool active) {
    // A collider on the fighter's own object is disabled by itself; deactivating that object would
    // switch off the whole fighter with it.
    if (&area.gameObject() == &gameObject()) {
        area.enabled = active;
    } else {
        area.gameObject().SetActive(active);
    }
}

// --- base virtual operations ---

float CharacterControls::CheckCharacterDistance() {
    return 0;
}

void CharacterControls::ChangeSuperSayan() {
    ResetToIdleAnimation();
}

// Empty hooks that let the shared flow run without bars, voices or special handling of the
// opponent. They are called without any test, some of them as early as InitChar, so an override
// has to cope with being called before a fight is under way.
void CharacterControls::CharacterBackFromFreeze() {}
void CharacterControls::CharacterBackFromCirclePower() {}
void CharacterControls::DisableEnemyDefend() {}
void CharacterControls::SetFlashSurfPosition() {}
void CharacterControls::PlayCharacterDeadSound() {}
void CharacterControls::SetManaBar() {}
void CharacterControls::SetHealthBar() {}
void CharacterControls::CharacterUseSkill(int /*index*/) {}

// False makes BeingHitByKame hold the victim in the beam for a delay before the push; an override
// that returns true pushes it at once.
bool CharacterControls::CheckIsKamePushBack() {
    return false;
}

// Returns to idle if there is no opponent or the opponent is not in a combo that has landed.
// Otherwise it does nothing, so a victim is not freed between two hits, and EscapeFromBeingHit, if
// it is running, brings the fighter back later.
void CharacterControls::ResetToIdleFromSpiritCanon() {
    const CharacterControls* opponent = Opponent();
    if (!opponent || opponent->isOpponentAbleToReturn)
        ResetToIdleAnimation();
}

// --- walking and facing ---

void CharacterControls::CharacterMove() {
    if (isDead || isFrozen)
        return;
    eng::Vector3 position = transform().Position();
    position.x += movementState * S::movementSpeed * GetTime().DeltaTime();
    // The boundaries apply once the fighter is ready to fight. Before that it may stand or walk
    // outside them without being pulled in.
    if (isReadyToFight)
        position.x = std::clamp(position.x, S::GetMinBoundary(), S::GetMaxBoundary());
    transform().SetPosition(position);
    // Forward means towards the side the fighter faces: a positive `movementState` is forward when
    // facing right and backward when facing left. Zero gives idle.
    if ((movementState > 0 && isFaceRight) || (movementState < 0 && !isFaceRight)) {
        SetCharacterState(S::moveForwardAnimation);
    } else if ((movementState < 0 && isFaceRight) || (movementState > 0 && !isFaceRight)) {
        SetCharacterState(S::moveBackwardAnimation);
    } else {
        SetCharacterState(S::idleAnimation);
    }
}

void CharacterControls::LookAtTheOpposite(const eng::Transform& opponentTransform) {
    if (isDead)
        return;
    // With both at the same x the fighter faces left.
    ChangeFaceSize(transform().Position().x < opponentTransform.Position().x);
}

float CharacterControls::CalculateCharacterDistance(const eng::Transform& opponentTransform) const {
    return std::abs(transform().Position().x - opponentTransform.Position().x);
}

// Facing is a mirrored x scale. The flag and the sign of the scale have to agree, because
// InitializeCharacter reads the facing of later survival enemies back from the scale, so change
// the facing through here.
void CharacterControls::ChangeFaceSize(bool faceRight) {
    isFaceRight = faceRight;
    eng::Transform& t = transform();
    t.localScale = {faceRight ? S::xScale : -S::xScale, S::yScale, t.localScale.z};
    if (CharacterParticleController* particle = characterParticle.Get())
        particle->ChangeDefendDirection(faceRight);
}

// --- the combo ---

void CharacterControls::CharacterAttack() {
    if (isFrozen)
        return;
    // The first press starts the combo. A press while a hit is playing is just noted in
    // `isAbleToChangeAttackState` and used when that hit completes, so several quick presses still
    // buy one hit. A press in the pause after a hit continues at once.
    const bool first = isFirstAtack;
    isAbleToMove = isAbleToDefense = isAbleToBuffMana = isAbleToSurf = isAbleToUseSkill =
        isReadyToSuperSayan = false;
    isSurfing = false;
    isAbleToMoveWhileAttacking = isAbleToAttack = true;
    if (first) {
        isFirstAtack = false;
        SetCharacterState(NameAt(S::attackAnimation, currentAttack));
        return;
    }
    isAbleToChangeAttackState = true;
    if (isFreezingByAttack) {
        // The paused combo goes on; its pending return to idle must not cut the next hit.
        CancelInvoke(kResetToIdleTimer);
        NextAttackAnimation();
    }
}

void CharacterControls::NextAttackAnimation() {
    // Another action, such as a block or a hit taken, may have withdrawn the permission since the
    // swing began. Then the combo ends here without scheduling a return to idle, which would cut
    // that action short.
    const bool able = isAbleToAttack;
    isFreezingByAttack = false;
    isAbleToMoveWhileAttacking = false;
    if (!able)
        return;
    // AttackAnim() serves as the index of the last hit. If it is 2, the steps 0 and 1 can be
    // followed by another hit, and step 2 closes the combo.
    if (currentAttack < AttackAnim()) {
        const FightHud* hud = Hud();
        // The noted press is used up here, so each further hit needs a new one. In the tutorial
        // the press is ignored and a combo stays at its first hit.
        if (isAbleToChangeAttackState && !(hud && hud->IsTutorial())) {
            isAbleToChangeAttackState = false;
            ++currentAttack;
            SetCharacterState(NameAt(S::attackAnimation, currentAttack));
        } else {
            AttackToIdle(false, S::attackDelayed);
        }
    } else {
        AttackToIdle(true, S::attackFullDelayed);
    }
}

// After a hit that could be continued, `isFreezingByAttack` opens a window of `delay` in which
// CharacterAttack can carry on. After the last hit attacking is forbidden until idle. The timer
// has a name so that the combo can cancel it without touching others.
void CharacterControls::AttackToIdle(bool isEnd, float delay) {
    DisableEnemyDefend();
    if (isEnd) {
        isAbleToAttack = false;
    } else {
        isFreezingByAttack = true;
    }
    Invoke(std::string(kResetToIdleTimer), delay, [this] { ResetToIdleAnimation(); });
}

// --- block, charge, dash ---

void CharacterControls::CharacterDefend() {
    if (isFrozen)
        return;
    // The guard is not up yet: `isDefending` follows in DefendRaised.
    isAbleToMove = isAbleToBuffMana = isAbleToSurf = isAbleToUseSkill = isAbleToAttack =
        isAbleToMoveWhileAttacking = isReadyToSuperSayan = false;
    isSurfing = false;
    isAbleToDefense = true;
    SetCharacterState(S::defendAnimation);
}

void CharacterControls::CharacterBuffMana() {
    if (isFrozen)
        return;
    // Only walking is taken away, so an attack, block, dash or skill can break into the charge.
    isAbleToMove = false;
    SetCharacterState(NameAt(S::buffManaAnimation, currentBuffManaAnimation));
}

void CharacterControls::NextBuffManaAnimation() {
    // An action that broke into the lead-in has cleared this permission, and the charge must not
    // step on over it.
    if (!isAbleToBuffMana)
        return;
    ++currentBuffManaAnimation;
    CharacterBuffMana();
}

void CharacterControls::IncreaseMana() {
    currentCharacterMana += S::numberManaIncrease;
    if (currentCharacterMana >= characterMana) {
        // Capped before the reset: 95 plus 10 with a maximum of 100 becomes 100. The reset cancels
        // the ticker, and the bar is drawn last, in both cases from the final value.
        currentCharacterMana = characterMana;
        ResetFromBuffManaToIdle();
    }
    SetManaBar();
}

void CharacterControls::StopBuffMana() {
    // Runs when the loop animation ends, whatever ended it. The sound is looped and would play on
    // without the stop, and index 0 makes the next charge begin with its lead-in.
    CancelInvoke(kIncreaseManaTimer);
    StopSound(SoundName::BuffMana);
    currentBuffManaAnimation = 0;
    isBuffingMana = false;
}

void CharacterControls::CharacterSurf() {
    if (isFrozen)
        return;
    isAbleToMove = isAbleToDefense = isAbleToSurf = isAbleToUseSkill = isAbleToAttack =
        isAbleToMoveWhileAttacking = isReadyToSuperSayan = false;
    isSurfing = false;
    // Charging stays permitted just when the dash starts out of a running charge, which SurfMove
    // then lets continue.
    isAbleToBuffMana = isBuffingMana;
    StartSurf();
}

void CharacterControls::StartSurf() {
    SetSurfPosition();
    if (eng::GameObject* effect = surfAnimation.Get())
        effect->SetActive(true);
    // The cost is taken without a test, so the caller has to make sure beforehand that the mana is
    // enough.
    currentCharacterMana -= manaToSurf;
    SetManaBar();
    // Out of a charge the loop animation stays on. Changing it would fire its end handler,
    // StopBuffMana, and finish the charge.
    if (!isBuffingMana)
        SetCharacterState(S::surfAnimation);
    isSurfing = true;
    PlaySound(SoundName::Surf);
}

void CharacterControls::SetSurfPosition() {
    const eng::Vector3 position = transform().Position();
    const float x = position.x + (isFaceRight ? S::surfDistance : -S::surfDistance);
    // A dash near the edge gets shorter: from 8 with a distance of 5 and a boundary at 10 it ends
    // at 10. At the edge itself the target is where the fighter stands, and the next SurfMove ends
    // the dash.
    surfPosition = {std::clamp(x, S::GetMinBoundary(), S::GetMaxBoundary()), position.y};
}

// --- skills, freezing, the super form ---

void CharacterControls::StartSkillUse(int index) {
    if (isFrozen)
        return;
    if (index < 0 || index >= static_cast<int>(skills.size())) {
        eng::Log::Error("CharacterControls on '{}': no skill {}", gameObject().name, index);
        return;
    }
    const CharacterSkill& skill = skills[static_cast<std::size_t>(index)];
    // Refused before anything is spent. An empty name would end in idle with the mana gone and the
    // actions forbidden.
    if (skill.skillName.empty()) {
        eng::Log::Error("CharacterControls on '{}': skill {} has no state", gameObject().name,
                        index);
        return;
    }
    isAbleToMove = isAbleToDefense = isAbleToBuffMana = isAbleToSurf = isAbleToUseSkill =
        isAbleToMoveWhileAttacking = isAbleToAttack = isReadyToSuperSayan = false;
    isSurfing = false;
    // Subtracted without a test, so the caller checks that the skill can be paid for.
    currentCharacterMana -= skill.skillMana;
    SetManaBar();
    // While this flag is set OnTriggerEnter2D ignores incoming hits. Slot 0 does not set it, so
    // the fighter can be hit during that skill.
    if (index >= 1)
        isUsingSkill = true;
    // A copy: entering the state may replace the skills (never today, but cheap to be sure).
    const std::string state = skill.skillName;
    SetCharacterState(state);
}

void CharacterControls::DisableOpponent(CharacterControls& characterScript) {
    // The recovery routine goes first, as it would return the victim to idle in the middle of the
    // freeze. The reset then clears timers, dashes and slides, and BeingHitState takes back the
    // permissions the reset has just granted, so the order of these three matters.
    characterScript.StopEscapeFromBeingHitRoutine();
    characterScript.ResetToIdleAnimation();
    characterScript.BeingHitState();
    if (eng::SkeletonAnimation* anim = characterScript.characterAnimation.Get())
        anim->TimeScale = 0;
    characterScript.isFrozen = true;
    holdsOpponentFrozen_ = true;
}

void CharacterControls::FromFreezeToIdle() {
    // The animation speed is restored even if the fighter was not marked frozen. The state is left
    // as it is; FromFreezeToNormalIdle is the one that also returns to idle.
    if (eng::SkeletonAnimation* anim = characterAnimation.Get())
        anim->TimeScale = 1;
    if (!isFrozen)
        return;
    isFrozen = false;
    // Both sides keep a note of the freeze, and both are cleared together, so the holder will not
    // later release a fighter that is already free.
    if (CharacterControls* holder = Opponent())
        holder->holdsOpponentFrozen_ = false;
}

void CharacterControls::ReleaseHeldOpponent() {
    if (!holdsOpponentFrozen_)
        return;
    // Cleared here as well, for the case that the opponent is gone or no longer frozen and
    // FromFreezeToIdle is not reached.
    holdsOpponentFrozen_ = false;
    if (CharacterControls* opponent = Opponent(); opponent && opponent->isFrozen)
        opponent->FromFreezeToIdle();
}

void CharacterControls::FromFreezeToNormalIdle() {
    FromFreezeToIdle();
    ResetToIdleAnimation();
}

void CharacterControls::CharacterSuperSayan() {
    if (isFrozen)
        return;
    isAbleToMove = isAbleToAttack = isAbleToDefense = isAbleToBuffMana = isAbleToSurf =
        isAbleToUseSkill = isAbleToMoveWhileAttacking = isReadyToSuperSayan = false;
    isSurfing = false;
    isUsingSkill = true;
    // ResetToIdleAnimation raises `isReadyToSuperSayan` again but not this flag, so the form can
    // be taken once per set-up by AnimationInitialize.
    isAbleToSuperSayan = false;
    ShakeCamera(S::startSkillShake);
    PlaySound(SoundName::SuperSayan);
    SetCharacterState(S::superSayanAnimation);
}

void CharacterControls::SuperSayanEvent(eng::TrackEntry& /*entry*/, const eng::AnimationEvent& e) {
    // The form changes at this event, part way through the animation; other events of the same
    // animation are ignored. The return to idle comes later, from the completion handler.
    if (e.name != kChangeSkillEvent)
        return;
    StopCameraZoom();
    if (eng::SkeletonAnimation* anim = characterAnimation.Get(); anim && anim->IsValid()) {
        if (characterInformation_)
            SetHeroSkin(*anim->GetSkeleton(), *characterInformation_, S::sayanSkin);
        else
            anim->GetSkeleton()->SetSkin(S::sayanSkin);
        // As in AnimationInitialize, the slots are reset after the skin change and coloured after
        // that.
        anim->GetSkeleton()->SetSlotsToSetupPose();
        ApplyPalette(true);
    }
    PlayParticle(Particle::SuperSayan);
    ReInitAnimation();
    if (GameManager::playerStats) {
        ReInitStats(*GameManager::playerStats);
    } else {
        eng::Log::Error("CharacterControls on '{}': no player stats for the super form",
                        gameObject().name);
    }
    SetManaBar();
    if (FightHud* hud = Hud())
        hud->StartSuperSayan();
}

void CharacterControls::ReInitAnimation() {
    if (!characterInformation_)
        return;
    // A hero without a super version of a skill keeps the normal one in that slot.
    if (!characterInformation_->skillTwoSayanAnim.IsEmpty())
        skills[1] = characterInformation_->skillTwoSayanAnim;
    if (!characterInformation_->skillThreeSayanAnim.IsEmpty())
        skills[2] = characterInformation_->skillThreeSayanAnim;
}

void CharacterControls::ReInitStats(const PlayerStats& characterStats) {
    // The fighter keeps its share of health, reckoned in single precision (33/100 of 250: 82).
    const float share = characterHealth > 0 ? static_cast<float>(currentCharacterHealth) /
                                                  static_cast<float>(characterHealth)
                                            : 1.0f;
    // Worked out before `characterHealth` is overwritten below, since the share refers to the old
    // maximum.
    currentCharacterHealth =
        static_cast<int>(share * static_cast<float>(characterStats.superSayanHealth));
    characterHealth = characterStats.superSayanHealth;
    SetHealthBar();
    characterDamage = characterStats.superSayanAttackDamage;
    // Has to follow the new `characterDamage`, which it divides among the hits of the combo.
    InitAttackPerhit();
    characterMana = characterStats.superSayanMana;
    characterCritRate = characterStats.superSayanCritRate;
    skillDamage = characterStats.superSayanSkillDamage;
}

void CharacterControls::ManaGainWhenHit(int mana) {
    currentCharacterMana = std::min(currentCharacterMana + mana, characterMana);
    SetManaBar();
}

int CharacterControls::GetSkillDamage(int index) const {
    if (index < 0 || index >= static_cast<int>(skillDamage.size()))
        return 0;
    return skillDamage[static_cast<std::size_t>(index)];
}

// --- sounds, camera, particles ---

void CharacterControls::PlayAttackSound() {
    static constexpr std::array<SoundName, 3> kSwings{SoundName::Attack1, SoundName::Attack2,
                                                      SoundName::Attack3};
    // The remainder keeps the access inside the array even if `attackSoundSize` were larger than
    // the number of sounds listed here.
    PlaySound(kSwings[static_cast<std::size_t>(attackSoundIndex) % kSwings.size()]);
    attackSoundIndex = (attackSoundIndex + 1) % S::attackSoundSize;
}

void CharacterControls::PlayBeingHitSound() {
    static constexpr std::array<SoundName, 3> kHits{SoundName::Hit1, SoundName::Hit2,
                                                    SoundName::Hit3};
    PlaySound(kHits[static_cast<std::size_t>(beingHitSoundIndex) % kHits.size()]);
    beingHitSoundIndex = (beingHitSoundIndex + 1) % S::beingHitSoundSize;
}

void CharacterControls::PlayBeingHitBackSound() {
    static constexpr std::array<SoundName, 2> kFinals{SoundName::HitFinal1, SoundName::HitFinal2};
    PlaySound(kFinals[static_cast<std::size_t>(beingHitBackSoundIndex) % kFinals.size()]);
    beingHitBackSoundIndex = (beingHitBackSoundIndex + 1) % S::beingHitBackSoundSize;
}

void CharacterControls::PlaySound(SoundName sound, bool loop) {
    FighterAudio* audio = CharacterAudio();
    if (!audio)
        return;
    if (loop) {
        audio->PlaySound(sound, true);
    } else {
        audio->PlaySound(sound);
    }
}

void CharacterControls::StopSound(SoundName sound) {
    if (FighterAudio* audio = CharacterAudio())
        audio->StopSound(sound);
}

void CharacterControls::PlayParticle(Particle particle) {
    if (CharacterParticleController* controller = characterParticle.Get())
        controller->PlayParticle(particle);
}

// The shake component is looked up on the camera controller's object. Without a camera or the
// component nothing happens.
void CharacterControls::ShakeCamera(std::string_view preset) {
    if (CameraController* camera = FightCamera()) {
        if (auto* shake = camera->gameObject().GetComponent<eng::CameraShake>())
            shake->Shake(preset);
    }
}

void CharacterControls::StopCameraShake() {
    if (CameraController* camera = FightCamera()) {
        if (auto* shake = camera->gameObject().GetComponent<eng::CameraShake>())
            shake->StopShaking();
    }
}

// Stops the shake and then tweens the camera back. Harmless when no skill view is held, as
// StopCameraSkill then does nothing.
void CharacterControls::StopCameraZoom() {
    StopCameraShake();
    if (CameraController* camera = FightCamera())
        camera->StopCameraSkill();
}

// --- the receiving side ---

void CharacterControls::OnTriggerEnter2D(eng::Collider2D& other) {
    const eng::GameObject& from = other.gameObject();
    // Runs on the fighter that is touched. Its own hit areas, recognised by layer, are ignored,
    // and so is everything while it uses a skill or is dead.
    if (from.layer == OwnLayer() || isUsingSkill || isDead)
        return;
    CharacterControls* attacker = Opponent();
    if (!attacker)
        return;
    if (from.CompareTag(kAttackTag)) {
        // The flag is this fighter's own. It is false from the moment its basic hit lands until it
        // returns to idle, so whoever strikes first cannot be interrupted by a basic hit. Beams
        // and circles below are not held back by it.
        if (isOpponentAbleToReturn)
            ReceiveBasicHit(*attacker);
    } else if (from.CompareTag(kKamekamehaTag)) {
        ReceiveBeam(*attacker);
    } else if (from.CompareTag(kCirclePowerTag)) {
        ReceiveCirclePower(*attacker);
    }
}

void CharacterControls::ReceiveBasicHit(CharacterControls& attacker) {
    if (isPlayer_) {
        attacker.OnBasicHitConnected();
    } else {
        if (FightHud* hud = Hud())
            hud->SetComboText();
        // A return to idle left over from an earlier push would otherwise end this new hit too
        // soon.
        CancelInvoke(kResetAfterPushTimer);
    }
    // A flash strike uses the third skill's damage instead of the current combo step's.
    const int damage = attacker.isUsingFlash ? attacker.skillDamage[2] : attacker.CharacterDamage();
    if (isDefending) {
        PlayParticle(Particle::Defend);
        PlaySound(SoundName::Block);
        // The kept share is cut to a whole number, but a blocked hit costs at least 1: with a
        // share of 0.2, a hit of 4 gives 0.8, cut to 0 and raised to 1.
        TakeDamage(
            std::max(static_cast<int>(S::blockDamageRemain * static_cast<float>(damage)), 1));
        if (!isDead) {
            ManaGainWhenHit(S::manaGainWhenDefending);
            OnBasicHitBlocked();
        }
        return;
    }
    ShakeCamera(S::lastHitShake);
    if (attacker.isUsingFlash) {
        PlayParticle(SkillNameOf(attacker, 2) == S::deadpoolFlashAnimation ? Particle::SwordHit
                                                                           : Particle::PhysicHit);
        TakeDamage(damage);
    } else {
        PlayParticle(Particle::Hit);
        // Critical hits are rolled for ordinary combo hits; flash, beam, circle and blocked damage
        // is fixed.
        TakeDamage(damage, attacker.characterCritRate);
    }
    if (isDead) {
        if (!isPlayer_)
            PlayBeingHitSound();
        return;
    }
    ManaGainWhenHit(S::manaGainWhenBeingHit);
    // Must come before BeingHit, which may start EscapeFromBeingHit. That routine waits for this
    // flag to turn true, and if it still were, the victim would recover at once instead of when
    // the combo ends.
    attacker.isOpponentAbleToReturn = false;
    BeingHit();
    OnBasicHitTaken();
}

void CharacterControls::ReceiveBeam(CharacterControls& attacker) {
    if (!isPlayer_) {
        if (FightHud* hud = Hud())
            hud->SetComboText();
        CancelInvoke(kResetAfterPushTimer);
    }
    if (isDefending) {
        PlaySound(SoundName::Block);
        PlayParticle(Particle::Defend);
        // Unlike a blocked basic hit there is no minimum, so a weak enough beam costs nothing when
        // blocked.
        TakeDamage(
            static_cast<int>(S::blockDamageRemain * static_cast<float>(attacker.kamehaDamage)));
        if (!isDead)
            ManaGainWhenHit(S::manaGainWhenDefending);
        return;
    }
    PlayParticle(SkillNameOf(attacker, 1) == S::luffyKamehaAnimation ? Particle::PhysicHit
                                                                     : Particle::KameHit);
    ShakeCamera(S::endSkillShake);
    PlaySound(SoundName::KameHit);
    TakeDamage(attacker.kamehaDamage);
    if (isDead) {
        PlayBeingHitSound();
        return;
    }
    ManaGainWhenHit(S::manaGainWhenBeingHit);
    BeingHitByKame();
}

void CharacterControls::ReceiveCirclePower(CharacterControls& attacker) {
    if (!isPlayer_) {
        if (FightHud* hud = Hud())
            hud->SetComboText();
        CancelInvoke(kResetAfterPushTimer);
    }
    // The circle belongs to the third skill slot, so no separate damage value is passed along as
    // beams do with `kamehaDamage`.
    const int damage = attacker.skillDamage[2];
    if (isDefending) {
        PlaySound(SoundName::Block);
        PlayParticle(Particle::Defend);
        TakeDamage(static_cast<int>(S::blockDamageRemain * static_cast<float>(damage)));
        if (!isDead)
            ManaGainWhenHit(S::manaGainWhenDefending);
        return;
    }
    PlayParticle(Particle::ElectricHit);
    if (isPlayer_)
        PlaySound(SoundName::KameHit);
    TakeDamage(damage);
    ShakeCamera(S::endSkillShake);
    if (isDead) {
        PlayBeingHitSound();
        return;
    }
    ManaGainWhenHit(S::manaGainWhenBeingHit);
    BeingHitByCirclePower();
}

void CharacterControls::TakeDamage(int damage) {
    // Health may drop below zero. CheckDie can set `isDead` or, in training, refill the health, so
    // callers test `isDead` afterwards before they start a reaction to the hit.
    currentCharacterHealth -= damage;
    SetHealthBar();
    CheckDie();
}

void CharacterControls::TakeDamage(int damage, int critRate) {
    const int r = eng::Random::Range(0, 100);
    // A roll equal to the rate still counts as critical: at a rate of 20, a 20 is critical and a
    // 21 is not.
    if (r > critRate) {
        TakeDamage(damage);
    } else {
        // Half as much again, rounded down: 25 becomes 37. The product is formed in 64 bits so
        // that tripling a large value cannot overflow.
        TakeDamage(static_cast<int>(static_cast<std::int64_t>(damage) * 3 / 2));
    }
}

void CharacterControls::BeingHit() {
    BeingHitState();
    CharacterControls* attacker = Opponent();
    // The attacker's place in its combo chooses the reaction: before the last step a stagger, at
    // the last step a knock-back. Without an attacker both values are 0, which counts as the last
    // step.
    const int k = attacker ? attacker->currentAttack : 0;
    const int last = attacker ? attacker->AttackAnim() : 0;
    if (k < last) {
        PlayBeingHitSound();
        StartBeingHit();
        return;
    }
    PlayBeingHitBackSound();
    if (attacker && attacker->isUsingFlash) {
        // A flash strike pushes like a skill: the recovery routine is stopped, and the timer that
        // PushBackMove sets at the end of the slide takes over.
        StopEscapeFromBeingHitRoutine();
        CancelInvoke();
        BeingHitAnim();
        isPushBackBySkill = true;
    } else {
        StartBeingHit();
        if (attacker)
            attacker->isAbleToMoveWhileAttacking = false;
    }
    // Last, because it replaces the hit animation with the slide and chooses its sound by
    // `isPushBackBySkill`, which has to be settled by then.
    StartPushBack();
}

void CharacterControls::StartBeingHit() {
    CancelInvoke();
    ChangeBeingHitAnimation();
    // The first hit since idle starts one recovery routine, which then covers the rest of the
    // combo; later hits just change the animation.
    if (!isFirstHit)
        return;
    isFirstHit = false;
    StopEscapeFromBeingHitRoutine();  // a finished one's handle, or one that outlived an idle
    beingHitRoutine = StartRoutine(EscapeFromBeingHit());
}

void CharacterControls::BeingHitState() {
    // A fighter that is hit while holding the other frozen lets it go. This method takes away the
    // actions and the dash but plays nothing; the caller picks the animation.
    ReleaseHeldOpponent();
    isAbleToMove = isAbleToDefense = isAbleToBuffMana = isAbleToSurf = isAbleToUseSkill =
        isAbleToMoveWhileAttacking = isAbleToAttack = isReadyToSuperSayan = false;
    isSurfing = false;
    if (eng::GameObject* effect = surfAnimation.Get())
        effect->SetActive(false);
}

void CharacterControls::BeingHitAnim() {
    ChangeBeingHitAnimation();
}

void CharacterControls::ChangeBeingHitAnimation() {
    const int n = static_cast<int>(beingHitAnim.size());
    if (n == 0)
        return;
    // Steps on before use, so successive hits show different animations: with three, 1, 2, 0. With
    // a single one the index stays 0, and SetAnimation leaves the running animation alone.
    currentBeingHit = (currentBeingHit + 1) % n;
    SetCharacterState(NameAt(S::beingHitAnimation, currentBeingHit));
}

eng::Routine CharacterControls::EscapeFromBeingHit() {
    // Held as a Ref because the attacker may be destroyed during the wait, as a beaten survival
    // enemy is. A vanished attacker ends the wait too, so the victim is not left stuck.
    const eng::Ref<CharacterControls> attacker(Opponent());
    co_await eng::Until([attacker] {
        const CharacterControls* a = attacker.Get();
        return !a || a->isOpponentAbleToReturn;
    });
    co_await RecoverFromBeingHit();
}

eng::Routine CharacterControls::RecoverFromBeingHit() {
    co_await eng::NextFrame();
    beingHitSoundIndex = (beingHitSoundIndex + 1) % S::beingHitSoundSize;
    // Dropped before the reset, so that nothing called from there tries to stop the routine that
    // is still running.
    beingHitRoutine = {};
    ResetToIdleAnimation();
}

void CharacterControls::StopEscapeFromBeingHitRoutine() {
    if (!beingHitRoutine)
        return;
    StopRoutine(beingHitRoutine);
    beingHitRoutine = {};
}

void CharacterControls::StartPushBack() {
    SetCharacterState(S::pushBackAnimation);
    if (GhostTrail* ghost = characterGhostScript.Get())
        ghost->SetOn(true);
    SetPushBackPosition();
    isPushingBack = true;
    if (isPushBackBySkill)
        PlaySound(SoundName::SkillPush);
}

// The push goes away from the facing side, but turns round if it would leave the arena: facing
// right at -8 with a distance of 4 and a boundary at -10, back would be -12, so the target is -4.
// Landing exactly on the left boundary is accepted, exactly on the right one is not.
void CharacterControls::SetPushBackPosition() {
    const eng::Vector3 position = transform().Position();
    float x = 0;
    if (isFaceRight) {
        const float back = position.x - S::pushBackDistance;
        x = back >= S::GetMinBoundary() ? back : position.x + S::pushBackDistance;
    } else {
        const float back = position.x + S::pushBackDistance;
        x = back < S::GetMaxBoundary() ? back : position.x - S::pushBackDistance;
    }
    pushBackPosition = {x, position.y};
}

void CharacterControls::ResetToIdleAfterBeingPush() {
    ResetToIdleFromSpiritCanon();
}

void CharacterControls::BeingHitBySpiritCanon() {
    if (isDead)
        return;
    StopEscapeFromBeingHitRoutine();
    // Cancelling both timers makes each new cannon hit restart the full delay, so a volley keeps
    // the victim staggered until `beingHitDelayed` after its last shot.
    CancelInvoke(kResetAfterPushTimer);
    CancelInvoke(kResetFromSpiritCanonTimer);
    BeingHitState();
    ChangeBeingHitAnimation();
    Invoke(std::string(kResetFromSpiritCanonTimer), S::beingHitDelayed,
           [this] { ResetToIdleFromSpiritCanon(); });
}

void CharacterControls::BeingHitByKame() {
    BeingHitBySkillAnim();
    if (CheckIsKamePushBack()) {
        StartPushBack();
    } else {
        Invoke(std::string(kStartPushBackTimer), S::kamekamehaPushBackDelay,
               [this] { StartPushBack(); });
    }
}

// Shared start of the beam and circle reactions. With the routine and all timers gone, recovery
// depends on the slide that follows: `isPushBackBySkill` makes PushBackMove schedule it.
void CharacterControls::BeingHitBySkillAnim() {
    StopEscapeFromBeingHitRoutine();
    CancelInvoke();
    BeingHitState();
    ChangeBeingHitAnimation();
    isPushBackBySkill = true;
}

void CharacterControls::BeingHitByCirclePower() {
    BeingHitBySkillAnim();
    StartPushBack();
    // The victim closes the attacker's circle, so one circle does not go on hitting.
    if (CharacterControls* attacker = Opponent())
        CharacterEndCircle(*attacker);
}

void CharacterControls::CheckDie() {
    if (currentCharacterHealth > 0 || isDead)
        return;
    // At most one fighter of a match dies.
    if (const CharacterControls* opponent = Opponent(); opponent && opponent->isDead)
        return;
    // Nobody dies in training: the health is refilled and the fight goes on, so `isDead` stays
    // false and the hit is played out as usual.
    if (IsMode(GamePlayMode::Trainning)) {
        currentCharacterHealth = characterHealth;
        SetHealthBar();
        return;
    }
    // Whatever is still pending must not act on a dead fighter. The handles are cleared too, since
    // StopAllRoutines ended the routines behind them. BeingHitState then frees an opponent held
    // frozen.
    CancelInvoke();
    StopAllRoutines();
    beingHitRoutine = {};
    tempRoutine = {};
    BeingHitState();
    PlayCharacterDeadSound();
    // From here on ResetToIdleAnimation, CharacterMove and incoming hits leave the fighter alone,
    // so the death animation is not replaced by them.
    isDead = true;
    // A fighter killed while frozen must still play its death to the end.
    if (eng::SkeletonAnimation* anim = characterAnimation.Get())
        anim->TimeScale = 1;
    isFrozen = false;
    SetCharacterState(S::dieAnimation);
    // A beaten survival enemy gets no slow motion or close-up, because the run goes on; the clock
    // is just paused until the next stage.
    if (!IsMode(GamePlayMode::Survival) || isPlayer_) {
        CharacterDieEffect();
    } else if (FightHud* hud = Hud()) {
        hud->PauseDecreaseTime();
    }
}

void CharacterControls::CharacterDieEffect() {
    if (FightHud* hud = Hud()) {
        hud->StopGameMusic();
        hud->StopDecreaseTime();
    }
    // Stays in force until PlayEndGame sets the scale back to 1.
    GetWorld().GetTime().SetTimeScale(kDeathTimeScale);
    if (CameraController* camera = FightCamera())
        camera->StartCameraSkill(transform(), true);
}

// Called when the death animation completes. Outside survival the match ends. In survival a dead
// player ends the run at once, while a dead enemy first gets the stage-end effect and leaves after
// a delay.
void CharacterControls::DieFinish() {
    if (!IsMode(GamePlayMode::Survival)) {
        PlayEndGame();
        return;
    }
    if (isPlayer_) {
        DieSurvival();
        return;
    }
    if (FightHud* hud = Hud())
        hud->PlaySurvivalStageEndEffect();
    Invoke(std::string(kDieSurvivalTimer), kDieSurvivalDelay, [this] { DieSurvival(); });
}

void CharacterControls::PlayEndGame() {
    // Set back first, so that what the HUD starts next does not run at the death's time scale.
    GetWorld().GetTime().SetTimeScale(1);
    if (FightHud* hud = Hud())
        hud->CheckEndGame(transform(), isFaceRight);
}

void CharacterControls::DieSurvival() {
    if (isPlayer_) {
        PlayEndGame();
        return;
    }
    CharacterControls* player = Opponent();
    // The next enemy comes in on the side with more room: a player at x -3 gets it from the right.
    // Without a player the right side is used.
    const bool isRight = player ? player->transform().Position().x < 0 : true;
    GetWorld().Destroy(gameObject());
    if (player)
        player->KillEnemySurvival(isRight);
    // The stage moves on before the HUD brings in the next enemy, since InitializeCharacter places
    // enemies by stage number.
    GameManager::SurvivalNextStage();
    if (FightHud* hud = Hud())
        hud->NewEnemyAppear(isRight);
}

void CharacterControls::KillEnemySurvival(bool isRight) {
    // Comes first, because it grants all actions. The lines below then leave the player nothing
    // but walking until a later reset to idle gives the rest back.
    ResetToIdleAnimation();
    ChangeFaceSize(isRight);
    isAbleToMove = true;
    isAbleToAttack = isAbleToDefense = isAbleToBuffMana = isAbleToSurf = isAbleToUseSkill =
        isAbleToMoveWhileAttacking = isReadyToSuperSayan = false;
    isSurfing = false;
}
