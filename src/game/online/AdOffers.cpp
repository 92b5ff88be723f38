/*
 * Puts a network check, a readiness check and a missing-manager fallback in front of AdManager, so
 * that screens get an answer in each case.
 */
#include "game/online/AdOffers.h"

#include <string>
#include <utility>

#include "game/online/AdManager.h"
#include "game/online/RequestHelper.h"
#include "platform/log/Log.h"

namespace API::Ads {

void WatchRewardedVideo(eng::World& world, std::string_view placement,
                        std::function<void(bool earned)> done) {
    // The placement is copied into a string because the answer may come after the caller's view
    // has expired.
    RequestHelper::CheckNetworkReachability(
        world, [placement = std::string(placement), done = std::move(done)](bool online) mutable {
            if (!online) {
                if (done)
                    done(false);
                return;
            }
            AdManager* ads = AdManager::Ins();
            if (!ads || !ads->IsRewardVideoAvailable()) {
                eng::Log::Info("Ads: no rewarded video ready for '{}'", placement);
                RequestHelper::ShowMessage(MessagePopupType::VideoUnavailable);
                if (done)
                    done(false);
                return;
            }
            // Ownership of the callback moves on only here, after both early exits that still need
            // it; the lambda is mutable to allow that move.
            ads->ShowRewardedVideo(placement, [done = std::move(done)](bool earned) {
                if (done)
                    done(earned);
            });
        });
}

void ShowInterstitial(std::string_view placement, std::function<void()> closed) {
    if (AdManager* ads = AdManager::Ins()) {
        ads->ShowFull(placement, std::move(closed));
        return;
    }
    if (closed)
        closed();
}

}  // namespace API::Ads
