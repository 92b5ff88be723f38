// SurvivalModeData: survival's chances (free per day, bought), the stage of the running run, the
// score of a run and the ranking reward tiers.
#pragma once

#include <array>
#include <string_view>

#include "game/match/SurvivalProgress.h"
#include "game/ui/Singleton.h"

namespace eng {
class SaveStore;
}

// One instance for the whole run (the first wins). When it wakes it hands itself to GameManager
// as the survival progress (taken back when it goes). The two chance counts are saved at once in
// the World's save store; without one they live in memory (logged). The stage and the sync flag
// are memory only. Main loop only.
class SurvivalModeData : public Singleton<SurvivalModeData>, public SurvivalProgress {
public:
    static constexpr int maximumSurvivalChancePerDay = 5;
    static constexpr int freeSurvivalChancePerDay = 3;
    static constexpr int MaximumBuyChancePerDay =
        maximumSurvivalChancePerDay - freeSurvivalChancePerDay;
    // Price shown for an extra chance, by purchases left − 1.
    static constexpr std::array<int, MaximumBuyChancePerDay> chancePrice{20, 10};
    static constexpr int tierCount = 6;
    static constexpr std::array<int, tierCount> GoldReward{30000, 20000, 10000, 5000, 3000, 1000};
    static constexpr std::array<int, tierCount> GemReward{50, 20, 10, 0, 0, 0};

    static constexpr std::string_view useRemainKey = "SURVIVAL_CHANCE_USE_REMAIN";
    static constexpr std::string_view buyRemainKey = "SURVIVAL_CHANCE_BUY_REMAIN";

    // The home scene must reopen the survival panel with a fresh leaderboard.
    bool IsSyncDataComplete = false;

    int SurvivalChanceUseRemain() const override;
    // Negative values are kept as 0.
    void SetSurvivalChanceUseRemain(int chances) override;
    int SurvivalChanceBuyRemain() const;
    // Kept within 0..MaximumBuyChancePerDay: more would give purchases the day does not have
    // and a price outside the price table.
    void SetSurvivalChanceBuyRemain(int purchases);
    // The price of the next extra chance; 0 when none is left to buy.
    int CurrentPriceChance() const;
    int CurrentSurvivalStage() const override { return currentSurvivalStage_; }
    // 0 or below is kept as 1.
    void SetCurrentSurvivalStage(int stage) override;

    // A new day: every free chance and every purchase again.
    void ResetNewDay();
    // Moves one purchase to the usable chances; false (nothing changes) when none is left.
    bool BuyChance();

    // The score of a run that ended at `stage` with `healthFraction` (0..1) of the player's health.
    struct Score {
        int killPoints = 0;
        int healthPoints = 0;
        int Total() const { return killPoints + healthPoints; }
    };
    static Score RunScore(int stage, float healthFraction);
    // "TOP 1" ... "TOP 51 - 100"; empty outside the tiers.
    static std::string_view TierText(int tier);

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    eng::SaveStore* Store() const;

    int currentSurvivalStage_ = 1;
    // Used while no save store exists.
    int useRemain_ = freeSurvivalChancePerDay;
    int buyRemain_ = MaximumBuyChancePerDay;
};
