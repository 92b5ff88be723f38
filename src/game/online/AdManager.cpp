/*
 * Runs the game's ads through the world's single ad kit: callers ask for an ad, the kit answers
 * later through the AdListener methods, and those start reloads and hand the outcome back. Waking
 * attaches the kit, registers this object and requests an app-open ad; the other formats need
 * mediation started first. ShowFull and ShowRewardedVideo store the caller's callback, then pick
 * an ad by Waterfall or Rotate. The completion methods take the stored callback out one frame
 * after the notification. The flag isAdsLeaveApp ties these paths to OnApplicationFocus, which
 * skips one eligible return after an ad.
 */
#include "game/online/AdManager.h"

#include <charconv>
#include <ctime>
#include <utility>

#include "platform/app/AppEvents.h"
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/WallClock.h"

namespace API::Ads {

namespace {

using eng::AdFormat;

bool IsNoFill(int code) {
    return code == eng::AdError::kNoFill || code == eng::AdError::kNoFillMediation;
}

// Seconds east of UTC of the machine's zone at that local time (0 when it cannot tell).
long UtcOffset(eng::DateTime local) {
    const std::optional<std::time_t> t = local.ToLocalTime();
    std::tm tm{};
    if (!t || !localtime_r(&*t, &tm))
        return 0;
    return tm.tm_gmtoff;
}

bool ReadInt(std::string_view text, std::size_t at, std::size_t len, int& out) {
    if (at + len > text.size())
        return false;
    const char* b = text.data() + at;
    const auto [end, ec] = std::from_chars(b, b + len, out);
    // The number must fill its whole field: "1a" in a two-character field stops after one
    // character and is refused.
    return ec == std::errc() && end == b + len;
}

}  // namespace

std::string AdManager::RoundTripDate(eng::DateTime local) {
    const long offset = UtcOffset(local);
    // The sign is split off first so that division and remainder work on a positive number: an
    // offset of -19800 seconds gives 330 minutes, written as -05:30.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.0000000{}{:02}:{:02}", local.Year(),
                       local.Month(), local.Day(), local.Hour(), local.Minute(), local.Second(),
                       offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
}

std::optional<eng::DateTime> AdManager::ParseRoundTripDate(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss, optional fraction, then Z or ±HH:MM (or nothing).
    int y, mo, d, h, mi, s;
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || !ReadInt(text, 0, 4, y) || !ReadInt(text, 5, 2, mo) ||
        !ReadInt(text, 8, 2, d) || !ReadInt(text, 11, 2, h) || !ReadInt(text, 14, 2, mi) ||
        !ReadInt(text, 17, 2, s))
        return std::nullopt;
    // The date and time take exactly 19 characters. In "2026-12-24T15:04:05.0000000+01:00" index
    // 19 is the dot, the digits run from 20 to 26, and the six characters left from 27 are the
    // zone.
    std::size_t i = 19;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t digits = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        // A dot with no digit after it is refused.
        if (i == digits)
            return std::nullopt;
    }
    const std::string_view zone = text.substr(i);
    int oh, om;
    const bool zoneOk = zone.empty() || zone == "Z" ||
                        (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':' &&
                         ReadInt(zone, 1, 2, oh) && ReadInt(zone, 4, 2, om));
    if (!zoneOk)
        return std::nullopt;
    return eng::DateTime::FromCivil(y, mo, d, h, mi, s);
}

eng::AdNetwork* AdManager::Kit() const {
    return GetWorld().GetServices().ads.get();
}

// True from the moment Initialise is called, not only after its answer, until a failed start
// clears mediationStarted_. It includes the null test of Kit(), so callers may dereference Kit()
// once this holds.
bool AdManager::MediationInUse() const {
    return curSetting.IsUseMediation && mediationStarted_ && Kit();
}

void AdManager::Send(std::string_view event) {
    if (eng::Analytics* analytics = GetWorld().GetServices().analytics.get())
        analytics->LogEvent(event);
    else
        eng::Log::Debug("Analytics (none): {}", event);
}

void AdManager::SingletonAwake() {
    eng::World& world = GetWorld();
    eng::Services& services = world.GetServices();
    const eng::DateTime now = services.clock ? services.clock->Now() : eng::DateTime::Min();
    // "O" stands for nothing saved yet: it does not parse as a date, but it is kept out of the
    // warning below.
    const std::string saved =
        services.prefs ? services.prefs->GetString(kLastTimeRefocusShow, "O") : "O";
    const std::optional<eng::DateTime> parsed = ParseRoundTripDate(saved);
    if (!parsed && saved != "O")
        eng::Log::Warning("Ads: unreadable {} '{}'; taken as a day ago", kLastTimeRefocusShow,
                          saved);
    lastTimeRefocusShow = parsed ? *parsed : now.AddSeconds(-86'400);
    // Backdated by one interval so the first interstitial need not wait: at game time 5 with an
    // interval of 60 this stores -55, and 5 - (-55) meets the limit of 60.
    lastTimeShowFull = world.GetTime().GameTime() - curSetting.TimeBetweenShowFull;
    eng::AppEvents::Of(world).AddFocusListener(
        *this, [this](bool focused) { OnApplicationFocus(focused); });

    eng::AdNetwork* kit = Kit();
    if (!kit) {
        eng::Log::Info("Ads: no ad kit in this build; no ads are shown");
        IsAdsInited = true;
        return;
    }
    kit->Attach(world);
    // The listener is set before the first request so that its answer has somewhere to go.
    // kitListening_ records the registration, so an instance that never made one leaves the kit's
    // listener alone when destroyed.
    kit->SetListener(this);
    kitListening_ = true;
    RequestAppOpen();
    if (curSetting.IsUseMediation) {
        if (curSetting.SDK_KEY_MEDIATION.empty()) {
            eng::Log::Warning("Ads: no mediation key; banners, interstitials and videos are off");
            return;
        }
        // Set before the call, because a failure reported from within Initialise must be able to
        // clear it; set afterwards, it would overwrite that answer.
        mediationStarted_ = true;
        // The answer may arrive after this object is gone, so the callback checks a Ref instead of
        // capturing a bare pointer.
        eng::Ref<AdManager> self(this);
        kit->Initialise(curSetting.SDK_KEY_MEDIATION, [self](bool ok) {
            if (AdManager* m = self.Get())
                m->OnMediationInitialised(ok);
        });
        return;
    }
    if (curSetting.IsBannerInStart && !IsHideBanner)
        ShowBanner();
    IsAdsInited = true;
}

void AdManager::SingletonDestroy() {
    if (eng::AdNetwork* kit = Kit(); kit && kitListening_)
        kit->SetListener(nullptr);
    kitListening_ = false;
}

// Failure closes the MediationInUse gate again and leaves IsAdsInited false. Success preloads each
// mediated format, and the start banner is skipped if HideBanner was called while waiting.
// IsAdsInited is set last, after which HideBanner acts on the kit instead of setting IsHideBanner.
void AdManager::OnMediationInitialised(bool ok) {
    if (!ok) {
        eng::Log::Error("Ads: the mediation kit did not start");
        mediationStarted_ = false;
        return;
    }
    RequestRewarded();
    if (isAutoLoadFull)
        RequestFull();
    Kit()->Load(AdFormat::Banner, curSetting.BANNER_ID_MEDIATION);
    if (curSetting.IsBannerInStart && !IsHideBanner)
        Kit()->Show(AdFormat::Banner, "banner");
    IsAdsInited = true;
}

// --- banner ---

void AdManager::ShowBanner() {
    if (!curSetting.IsShowBanner) {
        eng::Log::Info("Ads: banners are switched off");
        return;
    }
    if (!MediationInUse()) {
        eng::Log::Info("Ads: no banner without the mediation kit");
        return;
    }
    // Stays false until the kit reports a banner load through OnAdLoaded.
    bannerLoaded = false;
    Kit()->Show(AdFormat::Banner, "banner");
}

void AdManager::HideBanner() {
    if (IsAdsInited && MediationInUse())
        Kit()->HideBanner();
    if (!IsAdsInited)
        IsHideBanner = true;
}

// --- choosing a network ---

bool AdManager::Rotate(const std::vector<NumShowAds>& entries, int& current, int& count,
                       AdFormat format, std::string_view location) {
    // Both current and count persist between calls through the references. With entries of numShow
    // 2 and 1, the first show leaves count at 1, the second moves current to 1 with count 0, and
    // the third wraps current back to 0. An empty list skips the loop and returns false, so the
    // modulo never sees zero.
    const int n = static_cast<int>(entries.size());
    for (int attempt = 0; attempt < n; ++attempt) {
        // The index is kept between calls and lies in a public field, so it is brought back into
        // range before use.
        if (current < 0 || current >= n)
            current = 0;
        const NumShowAds& entry = entries[static_cast<std::size_t>(current)];
        if (entry.type == AdNetworkType::SecondNetwork)
            continue;  // nothing serves it; the entry stays current
        if (MediationInUse() && Kit()->IsReady(format)) {
            // Set before the ad appears, so that the focus change it may cause is not answered
            // with an app-open ad. The interstitial interval likewise counts from this moment, not
            // from the closing of the ad.
            isAdsLeaveApp = true;
            if (format == AdFormat::Interstitial)
                lastTimeShowFull = GetWorld().GetTime().GameTime();
            Kit()->Show(format, location);
            if (++count >= entry.numShow) {
                current = (current + 1) % n;
                count = 0;
            }
            return true;
        }
        // An ad that is not ready is requested for a later call, while this call moves on to the
        // next entry. With a single entry the index wraps to itself and the pass ends with false.
        if (MediationInUse())
            Kit()->Load(format, format == AdFormat::Interstitial ? curSetting.FULL_ID_MEDIATION
                                                                 : curSetting.REWARD_ID_MEDIATION);
        current = (current + 1) % n;
        count = 0;
    }
    return false;
}

// Unlike Rotate, this keeps no position: each call starts at the head of WaterFallAds and shows
// the first ready ad. Networks other than MediationNetwork are passed over.
bool AdManager::Waterfall(AdFormat format, std::string_view location) {
    for (AdNetworkType network : curSetting.WaterFallAds) {
        if (network != AdNetworkType::MediationNetwork || !MediationInUse())
            continue;
        if (Kit()->IsReady(format)) {
            isAdsLeaveApp = true;
            if (format == AdFormat::Interstitial)
                lastTimeShowFull = GetWorld().GetTime().GameTime();
            Kit()->Show(format, location);
            return true;
        }
        Kit()->Load(format, format == AdFormat::Interstitial ? curSetting.FULL_ID_MEDIATION
                                                             : curSetting.REWARD_ID_MEDIATION);
    }
    return false;
}

// --- interstitial ---

void AdManager::RequestFull() {
    if (MediationInUse())
        Kit()->Load(AdFormat::Interstitial, curSetting.FULL_ID_MEDIATION);
}

void AdManager::ShowFull(std::string_view location, std::function<void()> callback) {
    // Stored before anything is shown, since the kit's notifications and the refusal below both
    // take the callback from this member.
    OnFullClosed = std::move(callback);
    const double now = GetWorld().GetTime().GameTime();
    bool shown = false;
    if (now - lastTimeShowFull >= curSetting.TimeBetweenShowFull) {
        shown = curSetting.IsUseWaterFall
                    ? Waterfall(AdFormat::Interstitial, location)
                    : Rotate(curSetting.FullNumShowAds, curCallNetworkTypeFull, curCallNumFull,
                             AdFormat::Interstitial, location);
    }
    // A refusal takes the same route as a closed ad, so the callback does not run inside ShowFull.
    if (!shown)
        CompleteFull();
}

void AdManager::CompleteFull() {
    StartRoutine(AfterOneFrame([this] {
        // The member is emptied before the call. The callback can therefore call ShowFull itself
        // without its new callback being wiped, and a second completion finds nothing to run.
        if (std::function<void()> closed = std::exchange(OnFullClosed, {}))
            closed();
    }));
}

// --- rewarded video ---

void AdManager::RequestRewarded() {
    if (MediationInUse())
        Kit()->Load(AdFormat::Rewarded, curSetting.REWARD_ID_MEDIATION);
}

bool AdManager::IsRewardVideoAvailable() const {
    return IsRewardVideoMediationAvailable();
}

bool AdManager::IsRewardVideoMediationAvailable() const {
    return MediationInUse() && Kit()->IsReady(AdFormat::Rewarded);
}

void AdManager::ShowRewardedVideo(std::string_view location, std::function<void(bool)> callback) {
    // Marks an offer still waiting for its answer. Reward, early close and display failure each
    // clear it as they answer, so a later notification for the same video does not answer again.
    triggerCompleteMethod = true;
    OnCompleteMethod = std::move(callback);
    const bool shown = curSetting.IsUseWaterFall
                           ? Waterfall(AdFormat::Rewarded, location)
                           : Rotate(curSetting.RewardNumShowAds, curCallNetworkTypeVideo,
                                    curCallNumVideo, AdFormat::Rewarded, location);
    if (shown)
        return;
    // Nothing was shown, so no notification will follow for this offer and it must be answered
    // here.
    triggerCompleteMethod = false;
    if (std::function<void(bool)> done = std::exchange(OnCompleteMethod, {}))
        done(false);
}

void AdManager::CompleteRewarded(bool earned) {
    StartRoutine(AfterOneFrame([this, earned] {
        if (std::function<void(bool)> done = std::exchange(OnCompleteMethod, {}))
            done(earned);
    }));
}

// --- app-open ---

const std::string& AdManager::TierUnit() const {
    // Any index other than 2 or 3 falls back to the first tier.
    return tierIndex == 2   ? curSetting.ID_TIER_2
           : tierIndex == 3 ? curSetting.ID_TIER_3
                            : curSetting.ID_TIER_1;
}

void AdManager::RequestAppOpen() {
    if (eng::AdNetwork* kit = Kit()) {
        eng::Log::Info("Start request Open App Ads Tier {}", tierIndex);
        kit->Load(AdFormat::AppOpen, TierUnit());
    }
}

void AdManager::ShowAppOpen(std::function<void()> callback) {
    OnAOAClosed = std::move(callback);
    // Mediation is not tested here: app-open ads need only the kit and a loaded ad. isShowingAd is
    // raised by OnAdDisplayed, not by this method.
    if (!appOpenLoaded || isShowingAd || !Kit())
        return;
    isAdsLeaveApp = true;
    Kit()->Show(AdFormat::AppOpen, "app_open");
}

void AdManager::CompleteAppOpen() {
    StartRoutine(AfterOneFrame([this] {
        if (std::function<void()> closed = std::exchange(OnAOAClosed, {}))
            closed();
    }));
}

// The interval is tested before isAdsLeaveApp, so a return that comes too soon leaves the flag
// set. With an interval of 300 seconds, a return after 240 changes nothing; one after 360 with the
// flag set only clears it; the next one shows the ad. The last time is saved as wall-clock time,
// so the interval also spans restarts.
void AdManager::OnApplicationFocus(bool focused) {
    if (!curSetting.IsRefocusShowAds || !focused)
        return;
    eng::Services& services = GetWorld().GetServices();
    if (!services.clock)
        return;
    const eng::DateTime now = services.clock->Now();
    if (now.SecondsSince(lastTimeRefocusShow) < curSetting.TimeBetweenRefocusShow)
        return;
    if (isAdsLeaveApp) {
        isAdsLeaveApp = false;
        return;
    }
    ShowAppOpen({});
    lastTimeRefocusShow = now;
    if (services.prefs)
        services.prefs->SetString(kLastTimeRefocusShow, RoundTripDate(now));
}

// --- notifications of the kit ---

void AdManager::OnAdLoaded(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            bannerLoaded = true;
            break;
        case AdFormat::Interstitial:
            // A successful load gives the next run of failures its full number of retries.
            curRetryFull = 0;
            break;
        case AdFormat::Rewarded:
            currentRetryRewardedVideo = 0;
            break;
        case AdFormat::AppOpen:
            appOpenLoaded = true;
            // The next request starts again from the first tier, whichever tier filled this one.
            tierIndex = 1;
            // Only the first load of this instance is shown at once; later ones wait for a call to
            // ShowAppOpen.
            if (!showFirstOpen) {
                showFirstOpen = true;
                ShowAppOpen({});
            }
            break;
    }
}

// The reference names the counter of the failing format, so the two formats retry independently.
// With kMaxRetry at 3, failures one to three each request again at once and the fourth stops. The
// counter then stays at 3 until a load succeeds, so a later failed request is not retried. Error
// codes without an event are retried too.
void AdManager::OnFullScreenLoadFailed(std::string_view kind, int errorCode,
                                       std::string_view noFillEvent,
                                       std::string_view noInternetEvent, int& retries,
                                       const std::function<void()>& requestAgain) {
    eng::Log::Info("Ads: {} load failed ({})", kind, errorCode);
    if (IsNoFill(errorCode))
        Send(noFillEvent);
    else if (errorCode == eng::AdError::kNoInternet)
        Send(noInternetEvent);
    if (retries < kMaxRetry) {
        ++retries;
        requestAgain();
    }
}

void AdManager::OnAdLoadFailed(AdFormat format, int errorCode) {
    switch (format) {
        case AdFormat::Banner:
            bannerLoaded = false;
            break;
        case AdFormat::Interstitial:
            OnFullScreenLoadFailed("interstitial", errorCode, kEventNoInterstitial,
                                   kEventInterstitialNoInternet, curRetryFull,
                                   [this] { RequestFull(); });
            break;
        case AdFormat::Rewarded:
            OnFullScreenLoadFailed("rewarded video", errorCode, kEventNoReward,
                                   kEventRewardNoInternet, currentRetryRewardedVideo,
                                   [this] { RequestRewarded(); });
            break;
        case AdFormat::AppOpen:
            eng::Log::Info("Ads: app-open tier {} failed to load ({})", tierIndex, errorCode);
            // Each failure tries the next tier. A failure of tier 3 resets the index to 1 and
            // makes no request, which keeps a device without fill from cycling through the tiers
            // endlessly.
            if (++tierIndex > 3) {
                tierIndex = 1;
                return;
            }
            RequestAppOpen();
            break;
    }
}

void AdManager::OnAdDisplayed(AdFormat format) {
    if (format == AdFormat::Interstitial)
        Send(kEventInterstitialSuccess);
    else if (format == AdFormat::Rewarded)
        Send(kEventRewardSuccess);
    else if (format == AdFormat::AppOpen)
        isShowingAd = true;
}

void AdManager::OnAdDisplayFailed(AdFormat format, int errorCode) {
    switch (format) {
        case AdFormat::Interstitial:
            Send(kEventInterstitialFailed);
            eng::Log::Warning("Ads: interstitial failed to display ({})", errorCode);
            if (isAutoLoadFull)
                RequestFull();
            // A failed display completes like a closed ad; otherwise the caller of ShowFull would
            // wait forever.
            CompleteFull();
            break;
        case AdFormat::Rewarded:
            Send(kEventRewardFailed);
            eng::Log::Warning("Ads: rewarded video failed to display ({})", errorCode);
            RequestRewarded();
            // The offer is waiting for an answer: it gets "no reward" rather than none at all.
            if (triggerCompleteMethod) {
                triggerCompleteMethod = false;
                CompleteRewarded(false);
            }
            break;
        case AdFormat::AppOpen:
            eng::Log::Warning("Ads: app-open ad failed to present ({})", errorCode);
            // Both flags drop before the new request, because a load reported from within it sets
            // appOpenLoaded again and must not be overwritten.
            appOpenLoaded = false;
            isShowingAd = false;
            RequestAppOpen();
            CompleteAppOpen();
            break;
        case AdFormat::Banner:
            break;
    }
}

void AdManager::OnAdClicked(AdFormat format) {
    // For banners this is the only place that sets the flag, since showing one does not cover the
    // game.
    isAdsLeaveApp = true;
    if (format == AdFormat::Banner)
        ++numClickBanner;
    else if (format == AdFormat::Interstitial)
        ++numClickFull;
    else if (format == AdFormat::Rewarded)
        ++numClickReward;
}

void AdManager::OnAdHidden(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            if (isAutoLoadFull)
                RequestFull();
            CompleteFull();
            break;
        case AdFormat::Rewarded:
            RequestRewarded();
            // Still set here means no reward was reported, so the video was closed early. This
            // relies on the kit calling OnAdRewarded before OnAdHidden.
            if (triggerCompleteMethod) {
                triggerCompleteMethod = false;
                CompleteRewarded(false);
            }
            break;
        case AdFormat::AppOpen:
            appOpenLoaded = false;
            isShowingAd = false;
            RequestAppOpen();
            CompleteAppOpen();
            break;
        case AdFormat::Banner:
            break;
    }
}

void AdManager::OnAdRewarded() {
    triggerCompleteMethod = false;
    RequestRewarded();
    CompleteRewarded(true);
}

// The function is taken by value so that the coroutine frame owns it across the wait; a reference
// to the caller's temporary would dangle by the next frame.
eng::Routine AdManager::AfterOneFrame(std::function<void()> then) {
    co_await eng::NextFrame();
    then();
}

}  // namespace API::Ads
