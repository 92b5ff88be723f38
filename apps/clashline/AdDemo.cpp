/*
 * Turns a word into an ad flow, starts that flow, and can hold one back until the match has run
 * for a while. PendingAdDemo::Tick is meant to be called every frame; it passes its kind to
 * StartAdDemo once and then forgets it, so later ticks do nothing.
 */
#include "AdDemo.h"

#include "game/online/AdManager.h"
#include "game/online/AdOffers.h"
#include "game/online/Toast.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

std::optional<AdDemoKind> ParseAdDemo(std::string_view text) {
    if (text == "rewarded")
        return AdDemoKind::Rewarded;
    if (text == "interstitial")
        return AdDemoKind::Interstitial;
    if (text == "banner")
        return AdDemoKind::Banner;
    return std::nullopt;
}

void StartAdDemo(eng::World& world, AdDemoKind kind) {
    switch (kind) {
        case AdDemoKind::Rewarded:
            // The callback keeps a reference to the world, which must still exist whenever the
            // outcome is reported.
            API::Ads::WatchRewardedVideo(
                world, API::Ads::kPlacementWatchVideoAds, [&world](bool earned) {
                    eng::Log::Info("Ads: the rewarded video {}",
                                   earned ? "was watched" : "was not");
                    Toast::Show(world, earned ? "Reward earned: the video played to its end"
                                              : "No reward: the video did not play to its end");
                });
            break;
        case AdDemoKind::Interstitial:
            API::Ads::ShowInterstitial(API::Ads::kPlacementPause,
                                       [] { eng::Log::Info("Ads: the interstitial closed"); });
            break;
        case AdDemoKind::Banner:
            if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins())
                ads->ShowBanner();
            break;
    }
}

void PendingAdDemo::Tick(eng::World& world) {
    // The first 29 ticks return here and the 30th goes on. The count is never reset, so while
    // another ad shows, each later tick tries again.
    if (!kind_ || ++frames_ < kAfterFrames)
        return;
    const eng::AdNetwork* kit = world.GetServices().ads.get();
    if (kit && kit->IsShowing())
        return;
    StartAdDemo(world, *kind_);
    kind_.reset();
}
