// AdManager: the game's advertising — the menu banner, interstitials at the match's breaks with
// their interval, rewarded videos that report whether the reward was earned, app-open ads at
// start and on return to the game, and the ad outcomes sent to analytics.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/online/AdsSetting.h"
#include "game/ui/Singleton.h"
#include "platform/engine/Routine.h"
#include "platform/services/AdNetwork.h"
#include "platform/store/DateTime.h"

namespace API::Ads {

// Analytics event names (exact).
inline constexpr std::string_view kEventNoInterstitial = "Monetize_no_interstitial";
inline constexpr std::string_view kEventInterstitialNoInternet =
    "Monetize_interstitial_no_internet";
inline constexpr std::string_view kEventInterstitialSuccess = "Monetize_interstitial_success";
inline constexpr std::string_view kEventInterstitialFailed = "Monetize_interstitial_failed";
inline constexpr std::string_view kEventNoReward = "Monetize_no_reward";
inline constexpr std::string_view kEventRewardNoInternet = "Monetize_reward_no_internet";
inline constexpr std::string_view kEventRewardSuccess = "Monetize_reward_success";
inline constexpr std::string_view kEventRewardFailed = "Monetize_reward_failed";

// One instance, made in the start-up scene and kept across scenes (a later copy destroys itself).
// It drives the world's ad kit (Services::ads); a world without one is a build without
// advertising: nothing is ever ready and every ShowFull completes on the next frame. Callers
// outside a match should go through the helpers of AdOffers.h, which also cover the manager
// being absent. Every caller-visible completion runs one frame after the kit's notification, on
// the main loop, also while the game is paused (time scale 0). Main loop only.
class AdManager : public Singleton<AdManager>, public eng::AdListener {
public:
    // Preference key of the last return-to-game ad, in the round-trip date form.
    static constexpr std::string_view kLastTimeRefocusShow = "LastTimeRefocusShow";
    static constexpr int kMaxRetry = 3;

    // Set by the template before the object wakes (the boot loads it from "Ads/AdsSetting").
    AdsSetting curSetting;
    // Request interstitials at start and after each one closes. Must stay on whenever
    // interstitials can show: the close callback the match flow waits for comes from there.
    bool isAutoLoadFull = true;

    // --- banner ---
    // Shows the bottom banner if allowed and the mediation kit is in use; else only logs.
    void ShowBanner();
    // Hides it; before initialisation only remembers not to show the start banner.
    void HideBanner();

    // --- interstitial ---
    // `callback` runs exactly once: one frame later when nothing was shown (too soon after the
    // last one, nothing ready, no kit), else one frame after the ad closed or failed to display.
    // A new call replaces a callback still waiting.
    void ShowFull(std::string_view location, std::function<void()> callback);

    // --- rewarded video ---
    bool IsRewardVideoAvailable() const;
    bool IsRewardVideoMediationAvailable() const;
    // `callback(true)` once the reward was earned (the video played to its end); false when it
    // was closed early, failed to display, or nothing could be shown (then within the call).
    // Called at most once per request; a new request replaces a callback still waiting.
    void ShowRewardedVideo(std::string_view location, std::function<void(bool)> callback);

    // --- app-open ---
    // Shows the loaded app-open ad; `callback` runs one frame after it is dismissed or fails.
    // Nothing (and no callback) when none is loaded or one is on screen.
    void ShowAppOpen(std::function<void()> callback);

    // True after an ad was shown or clicked, until the next eligible return to the game.
    bool IsAdsLeaveApp() const { return isAdsLeaveApp; }
    void SetIsAdsLeaveApp(bool value) { isAdsLeaveApp = value; }

    // State, read by tests and the developer panel.
    bool IsAdsInited = false;
    bool IsHideBanner = false;
    bool isAdsLeaveApp = false;
    bool bannerLoaded = false;
    int curRetryFull = 0;
    double lastTimeShowFull = 0;  // game time
    int curCallNetworkTypeFull = 0;
    int curCallNumFull = 0;
    int tierIndex = 1;
    bool appOpenLoaded = false;
    bool showFirstOpen = false;
    bool isShowingAd = false;
    bool triggerCompleteMethod = false;
    int currentRetryRewardedVideo = 0;
    int curCallNetworkTypeVideo = 0;
    int curCallNumVideo = 0;
    eng::DateTime lastTimeRefocusShow;
    int numClickBanner = 0;
    int numClickFull = 0;
    int numClickReward = 0;

    // The round-trip form of a local date-time ("2026-12-24T15:04:05.0000000+01:00"), and its
    // reading (nothing for other text; the offset is read but the time stays local).
    static std::string RoundTripDate(eng::DateTime local);
    static std::optional<eng::DateTime> ParseRoundTripDate(std::string_view text);

    // The return-to-game check, run on every focus change of the app.
    void OnApplicationFocus(bool focused);

    // eng::AdListener
    void OnAdLoaded(eng::AdFormat format) override;
    void OnAdLoadFailed(eng::AdFormat format, int errorCode) override;
    void OnAdDisplayed(eng::AdFormat format) override;
    void OnAdDisplayFailed(eng::AdFormat format, int errorCode) override;
    void OnAdClicked(eng::AdFormat format) override;
    void OnAdHidden(eng::AdFormat format) override;
    void OnAdRewarded() override;

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    eng::AdNetwork* Kit() const;
    bool MediationInUse() const;
    void OnMediationInitialised(bool ok);
    // An interstitial or rewarded video that failed to load: its analytics event, then a retry
    // while `retries` lasts.
    void OnFullScreenLoadFailed(std::string_view kind, int errorCode, std::string_view noFillEvent,
                                std::string_view noInternetEvent, int& retries,
                                const std::function<void()>& requestAgain);
    void RequestFull();
    void RequestRewarded();
    void RequestAppOpen();
    const std::string& TierUnit() const;
    // One pass of the rotation over `entries`; true when an ad of `format` was shown.
    bool Rotate(const std::vector<NumShowAds>& entries, int& current, int& count,
                eng::AdFormat format, std::string_view location);
    bool Waterfall(eng::AdFormat format, std::string_view location);
    void Send(std::string_view event);
    void CompleteFull();
    void CompleteRewarded(bool earned);
    void CompleteAppOpen();
    eng::Routine AfterOneFrame(std::function<void()> then);

    std::function<void()> OnFullClosed;
    std::function<void(bool)> OnCompleteMethod;
    std::function<void()> OnAOAClosed;
    bool kitListening_ = false;
    bool mediationStarted_ = false;
};

}  // namespace API::Ads
