// FightHud: what a fighter asks of the match HUD and flow — the clock, the end of a match, the
// survival stages, the tutorial gates, the match music and the health, mana and combo displays.
#pragma once

#include <array>

#include "game/combat/CharacterSkill.h"

namespace eng {
class Transform;
}

// Implemented by the in-match panel (GameUIController) and by recording fakes in tests. The
// implementer registers itself with Set(this) and must stay alive while registered; destroying a
// registered HUD clears the registration, so Current() never dangles. Fighters read Current()
// at every use and treat null as "no HUD": the display calls and the flow calls are then
// skipped and the gates read as in a plain match (no tutorial, AI allowed, survival stage 1).
// Main loop only.
class FightHud {
public:
    virtual ~FightHud();

    // The registered HUD, or null.
    static FightHud* Current();
    // Registers `hud` (null clears). A later Set replaces the earlier one.
    static void Set(FightHud* hud);

    // --- gates read by the fighters ---
    // The tutorial has paused the fight on an instruction.
    virtual bool IsTutorial() const = 0;
    // The opponent may decide on its own (only the tutorial clears it).
    virtual bool IsEnemyAbleToUseAI() const = 0;
    // The survival stage on screen, from 1.
    virtual int CurrentSurvivalStage() const = 0;
    // The tutorial's current instruction index; -1 outside the tutorial.
    virtual int CurrentInstructionIndex() const = 0;

    // --- match flow ---
    virtual void ContinueDecreaseTime() = 0;
    virtual void PauseDecreaseTime() = 0;
    // A fighter is dying: the clock stops for good.
    virtual void StopDecreaseTime() = 0;
    // A fighter's death animation has ended; `deadFighter` and its facing place the KO effect.
    virtual void CheckEndGame(eng::Transform& deadFighter, bool isRight) = 0;
    virtual void PlaySurvivalStageEndEffect() = 0;
    // The next survival opponent is due; true: it enters from the right.
    virtual void NewEnemyAppear(bool isRight) = 0;
    // The player was revived: pausing is allowed and the clock continues.
    virtual void CharacterRevive() = 0;
    // The tutorial's current instruction has been performed.
    virtual void InstructionComplete() = 0;
    // The match music (the HUD starts it when the fight scene opens).
    virtual void PlayGameMusic() = 0;
    virtual void StopGameMusic() = 0;

    // --- displays ---
    // One more hit in the player's combo counter.
    virtual void SetComboText() = 0;
    virtual void SetCurrentHealthBar(bool isPlayer, int current, int max) = 0;
    virtual void SetCurrentManaText(bool isPlayer, int current, int max) = 0;
    // Greys the dash, skill and transformation buttons the player cannot afford.
    virtual void SetPlayerButtonStatus(int currentMana, int surfMana,
                                       const std::array<CharacterSkill, 3>& skills,
                                       int maxMana) = 0;
    // The player's transformation took effect (avatar and light effect).
    virtual void StartSuperSayan() = 0;
    virtual void DisableSuperSayanButton() = 0;

protected:
    FightHud() = default;
    FightHud(const FightHud&) = default;
    FightHud& operator=(const FightHud&) = default;
};
