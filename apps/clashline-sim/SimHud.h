// SimHud: the headless stand-in for the match flow — the clock, the start and end of a match, and
// the hits and blocks each side took.
#pragma once

#include <cstdint>
#include <string>

#include "game/combat/FightHud.h"
#include "game/combat/StaticStrings.h"
#include "platform/engine/Behaviour.h"

// Lives on an object of the fight scene; registers itself as the FightHud when it wakes (the
// FightHud base clears that when it is destroyed).
class SimHud : public eng::Behaviour, public FightHud {
public:
    enum class Ending { None, Knockout, TimeUp };

    struct Side {
        int hitsTaken = 0;  // blows that cost health unblocked
        int blocks = 0;     // blows taken on the guard
        int lastHealth = -1;
    };

    bool useClock = true;  // off in training and the tutorial
    int clockSeconds = StaticStrings::timePerNormalMatch;
    int time_ = 0;
    bool isRunning = false;
    Ending ending = Ending::None;
    bool playerWon = false;
    double endedAt = 0;  // game seconds since the fight started
    double startedAt = 0;
    Side player, enemy;

    bool Ended() const { return ending != Ending::None; }

    // The fight begins: the player may move, the opponent starts deciding, the clock runs.
    void GameStart();

    // FightHud
    bool IsTutorial() const override { return false; }
    bool IsEnemyAbleToUseAI() const override { return true; }
    int CurrentSurvivalStage() const override { return 1; }
    int CurrentInstructionIndex() const override { return -1; }
    void ContinueDecreaseTime() override;
    void PauseDecreaseTime() override;
    void StopDecreaseTime() override;
    void CheckEndGame(eng::Transform& deadFighter, bool isRight) override;
    void PlaySurvivalStageEndEffect() override {}
    void NewEnemyAppear(bool) override {}
    void CharacterRevive() override { ContinueDecreaseTime(); }
    void InstructionComplete() override {}
    void PlayGameMusic() override {}
    void StopGameMusic() override {}
    void SetComboText() override {}
    void SetCurrentHealthBar(bool isPlayer, int current, int max) override;
    void SetCurrentManaText(bool, int, int) override {}
    void SetPlayerButtonStatus(int, int, const std::array<CharacterSkill, 3>&, int) override {}
    void StartSuperSayan() override {}
    void DisableSuperSayanButton() override {}

protected:
    void Awake() override { FightHud::Set(this); }

private:
    void DecreaseTime();
};
