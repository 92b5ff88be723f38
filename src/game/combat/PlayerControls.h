// PlayerControls: the human's fighter — the HUD's buttons and the joystick turned into fighter
// actions, the mode boosts, the HUD reports, the super-form transformation, the revive and the
// tutorial steps the player performs.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/combat/CharacterControls.h"

class EnemyControls;
class PlayerStats;
enum class ReplayEvent : std::uint8_t;

// Lives on the player's root object like any fighter (BuildFighter). It is built from
// GameManager::playerCharacter and GameManager::playerStats when it wakes; a missing record is
// logged and leaves the fighter without numbers (it still runs). The opponent is always
// GameManager::enemyController; every call that needs it does nothing while there is none, and
// the opponent-only calls (EnemyDefend, DefendToIdle, ...) are made only when it is an
// EnemyControls. The button handlers are called by the HUD on the main loop; refused presses do
// nothing (the two not-enough-mana cases only play a sound).
class PlayerControls : public CharacterControls {
public:
    // The joystick axis read every frame for walking.
    static constexpr std::string_view kHorizontalAxis = "Horizontal";
    static constexpr float kReviveDuration = 1.0f;

    // --- HUD buttons ---
    void PlayerAttackButton();
    void PlayerUseSkillButton(int index);
    void PlayerSurfButton();
    void PlayerSuperSayan();
    void PlayerStartDefend();
    void PlayerCancelDefend();
    void PlayerStartBuffMana();
    void PlayerCancelBuffMana();

    // The revive offer was accepted: half health back, the opponent thrown back, mana unchanged.
    void Revive();
    // Tutorial transformation step: walking off and mana full.
    void StartSayanTutorial();

    // Numbers from `stats` (current mana half the maximum) and the combo split.
    void StatInitialize(const PlayerStats& stats);
    // The boost of the current mode; Versus and Survival boosts are taken (cleared) here, a
    // story boost through StoryLevelBoost (none registered: no boost).
    void SpecialStatInitialize();
    // Raises health (current = new maximum) and attack by the fractions (truncated), and fills
    // mana when `manaBoost`.
    void Boost(float healthBoost, float attackBoost, bool manaBoost);

    // --- overrides ---
    void SetFlashSurfPosition() override;
    using CharacterControls::SetFlashSurfPosition;
    void SpiritBombShoot(eng::GameObject& bomb) override;
    using CharacterControls::SpiritBombShoot;
    float CheckCharacterDistance() override;
    void FromKamekamehaToIdle() override;
    void CharacterBackFromFreeze() override;
    void CharacterBackFromCirclePower() override;
    void ChangeSuperSayan() override;
    void DisableEnemyDefend() override;
    void CheckDie() override;
    void DieSurvival() override;
    bool CheckIsKamePushBack() override;
    void SetManaBar() override;
    void SetHealthBar() override;
    void PlayCharacterDeadSound() override;
    void CharacterMove() override;
    void CharacterAttack() override;
    void CharacterSurf() override;
    void CharacterUseSkill(int index) override;
    void CharacterSuperSayan() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBasicHitBlocked() override;

private:
    // Both fighters alive (no opponent counts as not alive: there is nobody to fight).
    bool BothAlive() const;
    EnemyControls* Enemy() const;
    // The tutorial is on instruction `index` and not paused on it.
    bool AtTutorialStep(int index) const;
    eng::Routine ReviveRoutine();
    // A button operation reaches the world's match tape (recorded when the player made it).
    void Record(ReplayEvent event);
};
