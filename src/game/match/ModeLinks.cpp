/*
 * Routes each mode operation through a hook held in one static set, looked up at call time, so a
 * changed hook takes effect on the next call. Where a hook is empty, the wrapper supplies its own
 * answer or action.
 */
#include "game/match/ModeLinks.h"

#include "game/online/AdOffers.h"

#include "game/progress/GameDataManager.h"
#include "platform/log/Log.h"

namespace {
constexpr int kDailyVersusRewards = GameDataManager::versusRewardTimesPerDay;
}

ModeLinks& ModeLinks::Get() {
    static ModeLinks links;
    return links;
}

// Assigns over the static object instead of replacing it, so references from Get() stay valid and
// find empty hooks.
void ModeLinks::Reset() {
    Get() = ModeLinks{};
}

void ModeLinks::Unlinked(std::string_view operation) {
    eng::Log::Warning("Modes: {} is not linked; skipped", operation);
}

void ModeLinks::ReportQuest(std::string_view quest, int progress) {
    if (const auto& hook = Get().reportQuest)
        hook(quest, progress);
    else
        Unlinked("quest progress");
}

void ModeLinks::WatchRewardedVideo(eng::World& world, std::string_view placement,
                                   std::function<void(bool completed)> done) {
    if (const auto& hook = Get().watchRewardedVideo) {
        hook(placement, std::move(done));
        return;
    }
    API::Ads::WatchRewardedVideo(world, placement, std::move(done));
}

bool ModeLinks::IsHeroOwned(Hero hero) {
    if (const auto& hook = Get().isHeroOwned)
        return hook(hero);
    return hero == Hero::Gomu;
}

bool ModeLinks::IsHeroAvailable(Hero hero) {
    if (const auto& hook = Get().isHeroAvailable)
        return hook(hero);
    // Goes through IsHeroOwned, so a linked ownership hook also decides availability when only
    // that one is set.
    return IsHeroOwned(hero);
}

int ModeLinks::VersusRewardRemain(VersusDifficult difficulty) {
    if (const auto& hook = Get().versusRewardRemain)
        return hook(difficulty);
    return kDailyVersusRewards;
}
