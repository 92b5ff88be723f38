/*
 * Drives the computer opponent as a loop of waits and decisions on top of CharacterControls.
 * EnemyIdleState schedules EnemyDistanceDecision, which picks a combo, dash, skill, retreat or
 * mana charge, and closing callbacks such as NextAttackAnimation and ResetFromSkillToIdle lead
 * back to EnemyIdleState. For combos and retreats the decision only sets currentEnemyState and the
 * walk flags; CharacterMove turns these into steps and blows. A hit or a normal block clears flags
 * and timers, so the loop resumes when that reaction ends. Awake has to copy the records first,
 * because the decision times and chances come from them.
 */
#include "game/combat/EnemyControls.h"

#include <cmath>
#include <cstddef>

#include "game/combat/CameraController.h"
#include "game/combat/EnemyAI.h"
#include "game/combat/EnemyStats.h"
#include "game/combat/FightHud.h"
#include "game/combat/MovementTrigger.h"
#include "game/combat/StaticStrings.h"
#include "game/combat/projectiles/SpiritBomb.h"
#include "game/match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

using S = StaticStrings;

bool IsTraining() {
    return GameManager::gameMode == GamePlayMode::Trainning;
}

// A chance in percent against a roll: "at least" and "more than" differ on a tie.
bool AtLeast(float chance, int roll) {
    // Rolls run from 1 to 100, so a chance of 30 passes on 1 to 30, exactly 30 in 100; 0 never
    // passes and 100 always does.
    return chance >= static_cast<float>(roll);
}

}  // namespace

int EnemyControls::Roll() {
    // The upper bound is exclusive for whole numbers, so it must be 101 for a roll of 100 to come
    // up.
    return eng::Random::Range(1, 101);
}

// --- set-up ---

void EnemyControls::Awake() {
    CharacterControls::Awake();
    InitializeCharacter(false);
    if (const auto& stats = GameManager::enemyStats) {
        initSkin = stats->skinName;
        // The hero record is resolved by EnemyStats::Load; a record that was only Read still has a
        // null character here.
        AnimationInitialize(stats->character, initSkin);
        StatInitialize(*stats);
    } else {
        eng::Log::Error("EnemyControls on '{}': no enemy stats", gameObject().name);
    }
    if (const auto& ai = GameManager::enemyAI) {
        AIInitialize(*ai);
    } else {
        eng::Log::Error("EnemyControls on '{}': no enemy AI", gameObject().name);
    }
    if (!movementTrigger)
        movementTrigger = gameObject().GetComponentInChildren<MovementTrigger>(true);
}

void EnemyControls::Start() {
    CharacterControls::Start();
    if (MovementTrigger* trigger = movementTrigger.Get())
        trigger->gameObject().SetActive(false);
}

void EnemyControls::StatInitialize(const EnemyStats& stats) {
    characterHealth = currentCharacterHealth = stats.health;
    characterMana = stats.mana;
    // Whole-number division rounds down: a maximum of 101 starts the match with 50.
    currentCharacterMana = stats.mana / 2;
    characterDamage = stats.attackDamage;
    characterCritRate = stats.critRate;
    skillDamage = stats.skillDamage;
    InitAttackPerhit();
}

void EnemyControls::AIInitialize(const EnemyAI& ai) {
    decisionTimeAfterAttack = ai.decisionTimeAfterAttack;
    decisionTimeAfterBeingAttacked = ai.decisionTimeAfterBeingAttacked;
    counterAttackChance = ai.counterAttackChance;
    nearDistanceChance = ai.nearPosChance;
    surfChance = ai.surfChance;
    useSkillChance = ai.useSkillChance;
    goBackBehindChance = ai.goBackBehindChance;
    escapeFromBuffManaChance = ai.escapeFromBuffManaChance;
    defendChance = ai.defendChance;
    defendSkillChance = ai.defendSkillChance;
}

// --- every frame ---

void EnemyControls::Update() {
    CharacterControls::Update();
    // A dead player is no longer tracked, so the opponent keeps its last facing.
    if (const CharacterControls* player = Opponent(); player && !player->isDead)
        LookAtTheOpposite(player->transform());
    // Runs each frame until WalkIn itself, or EnemyStartAttack, sets isReadyToFight.
    if (!isReadyToFight)
        WalkIn();
}

void EnemyControls::WalkIn() {
    enemyWalkTowardPlayer = true;
    // A spawned opponent has not been through idle yet: it must be able to walk in.
    isAbleToMove = true;
    const float ready = S::GetEnemyReadyToFightPos();
    // The arrival mark is mirrored by facing: with a ready value of 5, a fighter facing right
    // walks until x reaches -5 and one facing left until x reaches 5.
    const float x = transform().Position().x;
    if (isFaceRight ? x < -ready : x > ready)
        return;
    enemyWalkTowardPlayer = false;
    // Setting this stops Update from calling WalkIn again, so the clock, player reset and camera
    // steps below run once per entrance.
    isReadyToFight = true;
    if (FightHud* hud = Hud())
        hud->ContinueDecreaseTime();
    if (CharacterControls* player = Opponent())
        player->ResetToIdleAfterBeingPush();
    if (CameraController* camera = FightCamera())
        camera->AddCameraTarget(transform());
    EnemyIdleState(decisionTimeAfterAttack);
}

void EnemyControls::CharacterMove() {
    if (!isAbleToMove || isFrozen)
        return;
    const CharacterControls* player = Opponent();
    const float x = transform().Position().x;
    // +1 is right and -1 is left. Without a player the facing stands in for the direction. If both
    // walk flags were set, walking toward the player would win.
    const float toward = player ? (player->transform().Position().x >= x ? 1.0f : -1.0f)
                                : (isFaceRight ? 1.0f : -1.0f);
    movementState = enemyWalkTowardPlayer ? toward : enemyWalkAwayPlayer ? -toward : 0.0f;
    CharacterControls::CharacterMove();
    // Checked again after the base move, so that a dead fighter neither starts a blow nor a
    // charge.
    if (isDead)
        return;
    // Only the Attack state stops here and strikes. A retreat runs in the Idle state, so being
    // close to the player does not cut it short.
    if (player && CheckCharacterDistance() <= S::enoughDistanceToAttack &&
        currentEnemyState == EnemyState::Attack) {
        enemyWalkTowardPlayer = enemyWalkAwayPlayer = false;
        if (enemyStartAttack && isAbleToAttack)
            CharacterAttack();
    }
    const float now = transform().Position().x;
    // A retreat goes against the facing, so the comparison flips with it: facing right from x = 2
    // with a distance of 8, the target is -6 and is reached once x <= -6. Either arena boundary
    // also ends the retreat, since the target may lie beyond it.
    const bool reached = (now >= moveBackPosition.x && !isFaceRight) ||
                         (now <= moveBackPosition.x && isFaceRight) || now <= S::GetMinBoundary() ||
                         now >= S::GetMaxBoundary();
    if (isMoveBack && reached) {
        isMoveBack = false;
        enemyWalkTowardPlayer = enemyWalkAwayPlayer = false;
        CharacterBuffMana();
    }
}

// --- the decision loop ---

bool EnemyControls::BothAlive() const {
    // A missing player counts as not alive, which halts the decision loop instead of letting it
    // run without a target.
    const CharacterControls* player = Opponent();
    return !isDead && player && !player->isDead;
}

void EnemyControls::EnemyStartAttack() {
    isReadyToFight = true;
    EnemyIdleState(decisionTimeAfterAttack);
}

void EnemyControls::EnemyIdleState(float decisionTime) {
    if (IsTraining() || !BothAlive())
        return;
    // The reset comes before the Invoke because a return to idle cancels the pending decision; in
    // the other order the new timer would be lost.
    ResetToIdleAnimation();
    currentEnemyState = EnemyState::Idle;
    const FightHud* hud = Hud();
    if (!hud || hud->IsEnemyAbleToUseAI())
        Invoke(std::string(kDecisionTimer), decisionTime, [this] { EnemyDistanceDecision(); });
}

void EnemyControls::EnemyDistanceDecision() {
    if (!BothAlive() || isFrozen)
        return;
    currentEnemyState = EnemyState::Attack;
    // At this tutorial instruction the choice is fixed: walk up and attack, with no rolls.
    if (const FightHud* hud = Hud(); hud && hud->CurrentInstructionIndex() == 2) {
        EnemyWalkAttack();
        return;
    }
    // BothAlive has already established that there is a player, so the pointer can be
    // dereferenced.
    const CharacterControls& player = *Opponent();
    const int r1 = Roll();
    // Any one of the three is enough to choose close combat: the roll, a short distance, or a
    // player who is blocking.
    const bool near = AtLeast(nearDistanceChance, r1) ||
                      CheckCharacterDistance() < S::enoughDistanceToAttackFar || player.isDefending;
    if (!near) {
        const int r2 = Roll();
        // Affording skill 2 makes the roll irrelevant, while the cost of skill 0 is the floor in
        // both cases. With costs 20, 40 and 60, 60 mana always leads to a skill, 30 needs the roll
        // and 10 never does.
        if ((AtLeast(useSkillChance, r2) || currentCharacterMana >= skills[2].skillMana) &&
            currentCharacterMana >= skills[0].skillMana) {
            EnemyUseSkill();
            return;
        }
        // Retreating and charging count as Idle, which lets EnemyDefend interrupt them with a
        // block and keeps CharacterMove from turning them into an attack.
        currentEnemyState = EnemyState::Idle;
        const int r3 = Roll();
        // A strict comparison, unlike AtLeast: a chance of 30 passes on 1 to 29 only, and 100
        // still fails on a roll of 100.
        if (goBackBehindChance > static_cast<float>(r3)) {
            StartRetreat();
            return;
        }
        CharacterBuffMana();
        return;
    }
    const int r4 = Roll();
    if (AtLeast(surfChance, r4) && currentCharacterMana >= manaToSurf) {
        CharacterSurf();
        return;
    }
    EnemyWalkAttack();
}

// Only sets the goal. CharacterMove walks there, notices the arrival and starts the mana charge.
void EnemyControls::StartRetreat() {
    isMoveBack = true;
    const float distance = eng::Random::Range(kMinRetreat, kMaxRetreat);
    const eng::Vector3 at = transform().Position();
    moveBackPosition = {isFaceRight ? at.x - distance : at.x + distance, at.y};
    enemyWalkTowardPlayer = false;
    enemyWalkAwayPlayer = true;
}

// Arms the combo without striking. CharacterMove throws the first blow once the distance is within
// enoughDistanceToAttack, so an opponent already in range needs no walk flag.
void EnemyControls::EnemyWalkAttack() {
    enemyStartAttack = true;
    if (CheckCharacterDistance() > S::enoughDistanceToAttack) {
        enemyWalkTowardPlayer = true;
        enemyWalkAwayPlayer = false;
    }
}

void EnemyControls::EnemyUseSkill() {
    // Because costs rise from skill 0 to skill 2, this count also tells which skills are
    // affordable: 2 means skills 0 and 1.
    int affordable = 0;
    for (const CharacterSkill& skill : skills) {
        if (skill.skillMana <= currentCharacterMana)
            ++affordable;
    }
    int index = 0;
    if (affordable == 3) {
        const int r = Roll();
        // With all three affordable, rolls 1 to 5 give skill 0, 6 to 15 give skill 1 and 16 to 100
        // give skill 2: 5, 10 and 85 in 100.
        index = r <= 5 ? 0 : r <= 15 ? 1 : 2;
    } else if (affordable == 2) {
        // With two affordable, skill 1 comes up 70 times in 100 and skill 0 the other 30. With
        // just one, the index stays 0.
        index = Roll() <= 70 ? 1 : 0;
    }
    // A skill that cannot start must not leave the opponent without a next decision.
    if (affordable == 0 || !isAbleToUseSkill ||
        skills[static_cast<std::size_t>(index)].skillName.empty()) {
        EnemyIdleState(decisionTimeAfterAttack);
        return;
    }
    CharacterUseSkill(index);
}

void EnemyControls::CharacterUseSkill(int index) {
    if (!isAbleToUseSkill || isFrozen || index < 0 || index >= static_cast<int>(skills.size()))
        return;
    const CharacterSkill& skill = skills[static_cast<std::size_t>(index)];
    // Tested before the camera and the player are touched, so a skill that will be refused does
    // not disable the player.
    if (skill.skillName.empty()) {
        StartSkillUse(index);  // logs the refusal
        return;
    }
    // Skill 0 starts without the camera move and leaves the player free to act.
    if (index >= 1) {
        if (CameraController* camera = FightCamera())
            camera->StartCameraSkill(transform(), skill.isZoomInWhenUse);
        if (CharacterControls* player = Opponent())
            DisableOpponent(*player);
    }
    StartSkillUse(index);
}

void EnemyControls::CharacterSurf() {
    if (isAbleToSurf)
        CharacterControls::CharacterSurf();
}

void EnemyControls::CharacterBuffMana() {
    // Also reached from CharacterMove at the end of a retreat, so mana and both fighters are
    // checked here rather than by the callers.
    if (isAbleToBuffMana && currentCharacterMana < characterMana && BothAlive()) {
        CharacterControls::CharacterBuffMana();
        // The lead-in steps come back here; the checks keep their first schedule.
        if (!IsInvoking(kStopBuffManaTimer)) {
            InvokeRepeating(std::string(kStopBuffManaTimer), S::escapeFromBuffManaRepeatTime,
                            S::escapeFromBuffManaRepeatTime, [this] { EnemyStopBuffMana(); });
        }
        return;
    }
    // Already full: charging would leave it standing with nothing to do, so decide again.
    if (isAbleToBuffMana && currentCharacterMana >= characterMana && BothAlive())
        EnemyIdleState(decisionTimeAfterAttack);
}

void EnemyControls::EnemyStopBuffMana() {
    const int r = Roll();
    // Rounded to a thousandth: 0.3 of 200 in single precision is a hair above 60.
    const float enough =
        std::round(S::enoughManaPercentageToStop * static_cast<float>(characterMana) * 1000.0f) /
        1000.0f;
    // Both must hold: the roll and enough mana. With a share of 0.3 and a maximum of 200, 60 mana
    // qualifies and 59 does not. Otherwise the charge goes on and the next repeat rolls again.
    if (AtLeast(escapeFromBuffManaChance, r) &&
        static_cast<float>(currentCharacterMana) >= enough) {
        CancelInvoke(kStopBuffManaTimer);
        EnemyCounterAttack();
    }
}

void EnemyControls::EnemyCounterAttack() {
    // The roll decides only how long the opponent waits; what it then does is left to
    // EnemyDistanceDecision.
    const int r = Roll();
    EnemyIdleState(AtLeast(counterAttackChance, r) ? decisionTimeAfterBeingAttacked
                                                   : decisionTimeAfterAttack);
}

void EnemyControls::NextAttackAnimation() {
    const bool able = isAbleToAttack;
    // These two flags are cleared even when the opponent cannot attack, so the end of a blow does
    // not leave them set.
    isFreezingByAttack = false;
    isAbleToMoveWhileAttacking = false;
    if (!able)
        return;
    const CharacterControls* player = Opponent();
    const bool playerDead = !player || player->isDead;
    const FightHud* hud = Hud();
    // The combo goes on only if the last blow connected, a further step exists, the player lives
    // and no tutorial pause is on.
    if (currentAttack >= AttackAnim() || !isHit || playerDead || (hud && hud->IsTutorial())) {
        // Cleared so that CharacterMove does not start a new combo during the pause, when the
        // state is still Attack.
        enemyStartAttack = false;
        isHit = false;
        if (playerDead) {
            ResetToIdleAnimation();
            return;
        }
        // A timer, not a routine: a hit during the pause cancels it with the rest of the plan.
        Invoke(std::string(kAttackEndTimer), S::attackDelayed,
               [this] { EnemyIdleState(decisionTimeAfterAttack); });
        return;
    }
    // Each step has to earn the next: OnBasicHitConnected must set this again before the following
    // blow is allowed.
    isHit = false;
    ++currentAttack;
    SetCharacterState(S::attackAnimation[static_cast<std::size_t>(currentAttack)]);
}

// --- blocking ---

void EnemyControls::EnemyDefend(bool isNormalAttack) {
    // Blocking is possible only from Idle, so an opponent that is approaching or in a combo never
    // blocks here.
    if (currentEnemyState != EnemyState::Idle || IsTraining() || isDead || isFrozen)
        return;
    // Range matters for combo presses alone; a skill may be blocked from any distance.
    if (isNormalAttack && CheckCharacterDistance() > S::enoughDistanceToDefend)
        return;
    if (!AtLeast(defendChance, Roll()))
        return;
    currentEnemyState = EnemyState::Defend;
    // A retreat or charge under way ends with the block, so only DefendToIdle picks up again.
    isMoveBack = enemyWalkTowardPlayer = enemyWalkAwayPlayer = enemyStartAttack = false;
    CancelInvoke(kDecisionTimer);
    CancelInvoke(kStopBuffManaTimer);
    CharacterDefend();
}

void EnemyControls::EnemySkillDefend() {
    if (IsTraining() || isDead || isFrozen)
        return;
    // Unlike EnemyDefend, this asks for neither the Idle state nor a distance.
    if (!AtLeast(defendSkillChance, Roll()))
        return;
    isAbleToDefense = true;
    currentEnemyState = EnemyState::Defend;
    CharacterDefend();
}

void EnemyControls::DefendToIdle() {
    EnemyIdleState(decisionTimeAfterBeingAttacked);
}

void EnemyControls::BackFromFreezeAfterSayan() {
    FromFreezeToIdle();
    // Set here as well because EnemyIdleState returns before touching the state in Training or
    // when a fighter is dead.
    currentEnemyState = EnemyState::Idle;
    EnemyIdleState(decisionTimeAfterAttack);
}

void EnemyControls::PushBackRevive() {
    BeingHitByKame();
}

void EnemyControls::TurnOnMovementTutorial() {
    if (MovementTrigger* trigger = movementTrigger.Get())
        trigger->gameObject().SetActive(true);
}

bool EnemyControls::HasPlanPending() const {
    // enemyWalkAwayPlayer is not listed because StartRetreat sets it together with isMoveBack.
    return IsInvoking(kDecisionTimer) || IsInvoking(kStopBuffManaTimer) ||
           IsInvoking(kAttackEndTimer) || isMoveBack || enemyWalkTowardPlayer || enemyStartAttack;
}

// --- overrides ---

float EnemyControls::CheckCharacterDistance() {
    const CharacterControls* player = Opponent();
    // Without a player the result is 0, which reads as point-blank range, so callers must check
    // for a player first.
    return player ? CalculateCharacterDistance(player->transform()) : 0;
}

bool EnemyControls::CheckIsKamePushBack() {
    const CharacterControls* player = Opponent();
    return player && player->isKamePushBack;
}

void EnemyControls::CheckDie() {
    // Once the player is dead the opponent skips its own death check, so the fight keeps its first
    // loser.
    if (const CharacterControls* player = Opponent(); player && player->isDead)
        return;
    CharacterControls::CheckDie();
}

void EnemyControls::PlayCharacterDeadSound() {
    PlaySound(SoundName::EnemyDead);
}

void EnemyControls::SetManaBar() {
    if (FightHud* hud = Hud())
        hud->SetCurrentManaText(false, currentCharacterMana, characterMana);
}

void EnemyControls::SetHealthBar() {
    if (FightHud* hud = Hud())
        hud->SetCurrentHealthBar(false, currentCharacterHealth, characterHealth);
}

// Deliberately empty as an override: calling it does not reach the base transformation. A "super"
// look comes from the skin applied in Awake.
void EnemyControls::CharacterSuperSayan() {}

void EnemyControls::BeingHitState() {
    CharacterControls::BeingHitState();
    currentEnemyState = EnemyState::Idle;
    isMoveBack = enemyWalkTowardPlayer = enemyWalkAwayPlayer = enemyStartAttack = isHit = false;
    // All three timers must go, or an old plan would fire in the middle of the hit reaction.
    // EscapeFromBeingHit starts the next wait.
    CancelInvoke(kDecisionTimer);
    CancelInvoke(kStopBuffManaTimer);
    CancelInvoke(kAttackEndTimer);
}

void EnemyControls::ResetFromSkillToIdle() {
    // EnemyIdleState resets the animation too, but not in Training or after a death; this call
    // covers those cases.
    ResetToIdleAnimation();
    EnemyIdleState(decisionTimeAfterAttack);
}

void EnemyControls::ResetFromBuffManaToIdle() {
    ResetToIdleAnimation();
    EnemyCounterAttack();
}

void EnemyControls::ResetToIdleFromSpiritCanon() {
    const CharacterControls* player = Opponent();
    // While the player cannot return yet, the opponent holds its pose and no decision is
    // scheduled.
    if (player && !player->isOpponentAbleToReturn)
        return;
    ResetToIdleAnimation();
    EnemyCounterAttack();
}

void EnemyControls::CharacterBackFromFreeze() {
    // Releases the player, not this fighter.
    if (CharacterControls* player = Opponent())
        player->FromFreezeToIdle();
}

void EnemyControls::CharacterBackFromCirclePower() {
    if (CharacterControls* player = Opponent())
        player->FromFreezeToNormalIdle();
}

eng::Routine EnemyControls::EscapeFromBeingHit() {
    co_await CharacterControls::EscapeFromBeingHit();
    // The HUD is looked up after the wait, since the registration may have changed while the
    // routine was suspended.
    const FightHud* hud = Hud();
    if (!(hud && hud->IsTutorial()))
        EnemyCounterAttack();
}

void EnemyControls::OnBasicHitConnected() {
    isHit = true;
}

void EnemyControls::OnBasicHitTaken() {
    FightHud* hud = Hud();
    // Being hit completes instruction 1, but only while the tutorial is not paused on it.
    if (hud && hud->CurrentInstructionIndex() == 1 && !hud->IsTutorial())
        hud->InstructionComplete();
}

void EnemyControls::SetFlashSurfPosition() {
    if (const CharacterControls* opponent = Opponent())
        SetFlashSurfPosition(*opponent);
}

// The flag is set before the base call launches the bomb; an object without the script goes
// straight to the base call.
void EnemyControls::SpiritBombShoot(eng::GameObject& bomb) {
    // Aimed at the player.
    if (auto* script = bomb.GetComponent<::SpiritBomb>())
        script->isEnemy = false;
    CharacterControls::SpiritBombShoot(bomb);
}
