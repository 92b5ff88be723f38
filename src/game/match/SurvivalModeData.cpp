/*
 * Keeps the day's survival chances and purchases, and works out prices, run scores and tier names.
 * Both counts exist in the save store and in members: the setters write both, while the getters
 * trust the store and use the members only without one. Other methods go through these accessors,
 * so the limits hold everywhere.
 */
#include "game/match/SurvivalModeData.h"

#include <algorithm>
#include <cmath>

#include "game/match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"

namespace {
// In the same tier order as GoldReward and GemReward, so one index fits all three.
constexpr std::array<std::string_view, SurvivalModeData::tierCount> kTierText{
    "TOP 1", "TOP 2", "TOP 3", "TOP 4 - 10", "TOP 11 - 50", "TOP 51 - 100"};
}

void SurvivalModeData::SingletonAwake() {
    if (!Store())
        eng::Log::Warning("SurvivalModeData: no save store; chances are kept for this run only");
    GameManager::SetSurvivalProgress(this);
}

void SurvivalModeData::SingletonDestroy() {
    GameManager::SetSurvivalProgress(nullptr);
}

eng::SaveStore* SurvivalModeData::Store() const {
    return GetWorld().GetServices().save.get();
}

int SurvivalModeData::SurvivalChanceUseRemain() const {
    const eng::SaveStore* store = Store();
    // A key not saved yet counts as the full free allowance, and a negative saved value reads as
    // 0.
    return std::max(store ? store->GetInt(useRemainKey, freeSurvivalChancePerDay) : useRemain_, 0);
}

void SurvivalModeData::SetSurvivalChanceUseRemain(int chances) {
    useRemain_ = std::max(chances, 0);
    if (eng::SaveStore* store = Store())
        store->SetInt(useRemainKey, useRemain_);
}

int SurvivalModeData::SurvivalChanceBuyRemain() const {
    const eng::SaveStore* store = Store();
    const int value = store ? store->GetInt(buyRemainKey, MaximumBuyChancePerDay) : buyRemain_;
    return std::clamp(value, 0, MaximumBuyChancePerDay);
}

void SurvivalModeData::SetSurvivalChanceBuyRemain(int purchases) {
    buyRemain_ = std::clamp(purchases, 0, MaximumBuyChancePerDay);
    if (eng::SaveStore* store = Store())
        store->SetInt(buyRemainKey, buyRemain_);
}

int SurvivalModeData::CurrentPriceChance() const {
    const int left = SurvivalChanceBuyRemain();
    // With 2 purchases left the price is chancePrice[1], 10; with 1 left it is chancePrice[0], 20.
    // The getter's clamp keeps the index inside the table.
    return left <= 0 ? 0 : chancePrice[static_cast<std::size_t>(left - 1)];
}

void SurvivalModeData::SetCurrentSurvivalStage(int stage) {
    currentSurvivalStage_ = stage <= 0 ? 1 : stage;
}

void SurvivalModeData::ResetNewDay() {
    SetSurvivalChanceBuyRemain(MaximumBuyChancePerDay);
    SetSurvivalChanceUseRemain(freeSurvivalChancePerDay);
}

// Takes no payment itself. From 2 purchases and 3 usable chances it goes to 1 and 4.
bool SurvivalModeData::BuyChance() {
    const int left = SurvivalChanceBuyRemain();
    if (left <= 0)
        return false;
    SetSurvivalChanceBuyRemain(left - 1);
    SetSurvivalChanceUseRemain(SurvivalChanceUseRemain() + 1);
    return true;
}

SurvivalModeData::Score SurvivalModeData::RunScore(int stage, float healthFraction) {
    const int n = std::max(stage, 1);
    const float h = std::isfinite(healthFraction) ? std::clamp(healthFraction, 0.0f, 1.0f) : 0.0f;
    Score score;
    // Sums 10 points per stage already passed: stage 4 gives 30 * 4 / 2 = 60, which is 10 + 20 +
    // 30.
    score.killPoints = (10 * n - 10) * n / 2;
    // Health counts in whole percent, rounded up, once per passed stage: 0.255 at stage 4 gives 26
    // * 3 = 78, and stage 1 gives 0.
    score.healthPoints = std::max(0, static_cast<int>(std::ceil(h * 100.0f)) * (n - 1));
    return score;
}

std::string_view SurvivalModeData::TierText(int tier) {
    if (tier < 0 || tier >= tierCount)
        return {};
    return kTierText[static_cast<std::size_t>(tier)];
}
