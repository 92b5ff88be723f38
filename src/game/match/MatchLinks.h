// MatchLinks: where the match flow and its end popups find the advertising service and the
// network check — one hook each, any of which may be absent.
#pragma once

#include <functional>
#include <string_view>

// One process-wide set, filled by the game's boot (tests and the simulator fill it with scripted
// fakes and Reset() it after). Hooks look their target up when they run and never capture an
// object of a scene. Main loop only.
//
// Each absent hook has a fallback, written next to it; an absent advertising hook is the
// advertising service being absent, so its step is skipped and the flow goes straight on.
struct MatchLinks {
    // --- advertising ---
    // Shows an interstitial under `placement`; `closed` runs once it is gone (or was not shown).
    std::function<void(std::string_view placement, std::function<void()> closed)> showInterstitial;
    // Absent: no video is ever ready.
    std::function<bool()> isRewardedVideoReady;
    // `done(true)` only when the video was watched to its end.
    std::function<void(std::string_view placement, std::function<void(bool completed)> done)>
        showRewardedVideo;
    // The advertising service has just taken the player out of the app to show an ad. Absent:
    // false.
    std::function<bool()> isLeavingApplication;

    // --- network check; absent: connected ---
    std::function<bool()> isInternetReachable;

    static MatchLinks& Get();
    // Every hook absent again.
    static void Reset();

    // The hooks with their fallbacks.
    static bool HasAds() { return static_cast<bool>(Get().showInterstitial); }
    static void ShowInterstitial(std::string_view placement, std::function<void()> closed);
    static bool IsRewardedVideoReady();
    static void ShowRewardedVideo(std::string_view placement,
                                  std::function<void(bool completed)> done);
    static bool IsLeavingApplication();
    static bool IsInternetReachable();
};
