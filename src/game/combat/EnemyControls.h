// EnemyControls: the computer opponent — a fighter driven by an event-driven decision loop shaped
// by the match's EnemyAI record, that also blocks, retreats, charges and walks in.
#pragma once

#include <string>
#include <string_view>

#include "game/combat/CharacterControls.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

class EnemyAI;
class EnemyStats;
class MovementTrigger;

enum class EnemyState : int { Idle = 0, Attack = 1, Defend = 2 };

// Lives on the opponent's root object like any fighter (BuildFighter), with the tutorial's
// MovementTrigger on a child object (optional). Built from GameManager::enemyStats and
// GameManager::enemyAI when it wakes; a missing record is logged and leaves those numbers at 0.
// After every action it stands idle for a waiting time and then makes one decision (the timer
// "EnemyDistanceDecision"); at most one decision is pending, and every hit, freeze or return to
// idle cancels it. The player is GameManager::playerController; without one the opponent does
// nothing. Main loop only.
class EnemyControls : public CharacterControls {
public:
    static constexpr std::string_view kDecisionTimer = "EnemyDistanceDecision";
    static constexpr std::string_view kStopBuffManaTimer = "EnemyStopBuffMana";
    // The pause after a finished or missed combo, before the next wait.
    static constexpr std::string_view kAttackEndTimer = "EnemyAttackEnd";
    // Retreat length, drawn from this range (both ends included).
    static constexpr float kMinRetreat = 7.0f;
    static constexpr float kMaxRetreat = 10.0f;

    eng::Ref<MovementTrigger> movementTrigger;
    bool enemyWalkTowardPlayer = false;
    bool enemyWalkAwayPlayer = false;
    bool enemyStartAttack = false;
    bool isHit = false;
    eng::Vector2 moveBackPosition;
    bool isMoveBack = false;
    EnemyState currentEnemyState = EnemyState::Idle;
    std::string initSkin;
    float decisionTimeAfterAttack = 0;
    float decisionTimeAfterBeingAttacked = 0;
    float counterAttackChance = 0;
    float nearDistanceChance = 0;
    float surfChance = 0;
    float useSkillChance = 0;
    float goBackBehindChance = 0;
    float escapeFromBuffManaChance = 0;
    float defendChance = 0;
    float defendSkillChance = 0;

    // A whole number from 1 to 100, both included.
    static int Roll();

    // --- called from outside ---
    // Start of the fight (and tutorial step 3).
    void EnemyStartAttack();
    // The player's first combo press (true) or first skill (false): maybe block.
    void EnemyDefend(bool isNormalAttack);
    // A player's skill released the freeze: maybe block.
    void EnemySkillDefend();
    // The guard comes down and the next decision follows the short wait.
    void DefendToIdle();
    void BackFromFreezeAfterSayan();
    // Thrown back at once, as by a beam (the player's isKamePushBack is set by its revive).
    void PushBackRevive();
    void TurnOnMovementTutorial();

    // --- the decision loop ---
    // Idle, then the next decision after `decisionTime` s (nothing in Training or once either
    // fighter is dead; no decision while the HUD withholds the AI).
    void EnemyIdleState(float decisionTime);
    void EnemyDistanceDecision();
    void EnemyWalkAttack();
    // Picks an affordable skill (costs rising from skill 0 to skill 2) and uses it; when none
    // can start it waits for the next decision instead.
    void EnemyUseSkill();
    void EnemyCounterAttack();
    // The repeating check during a charge.
    void EnemyStopBuffMana();
    // Sets isMoveBack and the target, and walks away from the player.
    void StartRetreat();

    // Numbers and behaviour from the records (current mana half the maximum).
    void StatInitialize(const EnemyStats& stats);
    void AIInitialize(const EnemyAI& ai);

    // A decision, a charge check or the pause after a combo is scheduled, or an approach or a
    // retreat is under way. False while idle with nothing to come (a stuck opponent) — and also
    // while blocking, reacting or frozen, which end through the player or the hit.
    bool HasPlanPending() const;

    // --- overrides ---
    void SetFlashSurfPosition() override;
    using CharacterControls::SetFlashSurfPosition;
    void SpiritBombShoot(eng::GameObject& bomb) override;
    using CharacterControls::SpiritBombShoot;
    float CheckCharacterDistance() override;
    bool CheckIsKamePushBack() override;
    void CheckDie() override;
    void PlayCharacterDeadSound() override;
    void SetManaBar() override;
    void SetHealthBar() override;
    void CharacterSuperSayan() override;
    void BeingHitState() override;
    void ResetFromSkillToIdle() override;
    void ResetFromBuffManaToIdle() override;
    void ResetToIdleFromSpiritCanon() override;
    void CharacterBackFromFreeze() override;
    void CharacterBackFromCirclePower() override;
    void NextAttackAnimation() override;
    void CharacterMove() override;
    void CharacterBuffMana() override;
    void CharacterSurf() override;
    void CharacterUseSkill(int index) override;
    eng::Routine EscapeFromBeingHit() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBasicHitConnected() override;
    void OnBasicHitTaken() override;

private:
    bool BothAlive() const;
    void WalkIn();
};
