/*
 * Runs each match hook if it is set and its fallback if it is not, so callers never test for a
 * hook. Callbacks are still answered when a hook is absent, which keeps a flow waiting on them
 * from stalling.
 */
#include "game/match/MatchLinks.h"

#include <utility>

#include "platform/log/Log.h"

namespace {

void Unlinked(std::string_view operation) {
    eng::Log::Warning("Match: {} is not linked; skipped", operation);
}

}  // namespace

MatchLinks& MatchLinks::Get() {
    static MatchLinks links;
    return links;
}

void MatchLinks::Reset() {
    Get() = MatchLinks{};
}

void MatchLinks::ShowInterstitial(std::string_view placement, std::function<void()> closed) {
    if (const auto& hook = Get().showInterstitial)
        hook(placement, std::move(closed));
    else if (closed)
        closed();
}

bool MatchLinks::IsRewardedVideoReady() {
    const auto& hook = Get().isRewardedVideoReady;
    // Readiness also needs the hook that shows the video, so no video is offered that could not be
    // played.
    return hook && Get().showRewardedVideo && hook();
}

void MatchLinks::ShowRewardedVideo(std::string_view placement,
                                   std::function<void(bool completed)> done) {
    if (const auto& hook = Get().showRewardedVideo) {
        hook(placement, std::move(done));
        return;
    }
    Unlinked("AdManager.ShowRewardedVideo");
    if (done)
        done(false);
}

bool MatchLinks::IsLeavingApplication() {
    const auto& hook = Get().isLeavingApplication;
    return hook && hook();
}

bool MatchLinks::IsInternetReachable() {
    const auto& hook = Get().isInternetReachable;
    // The reverse of the checks above: an absent hook means true.
    return !hook || hook();
}
