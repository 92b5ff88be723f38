// AdNetwork: the advertising kit the ad manager drives — banner, interstitial, rewarded video and
// app-open ads, loaded and shown by format, with their notifications. The desktop serves the
// game's own house ads; tests script fill and outcomes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class World;

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
std::string_view AdFormatName(AdFormat format);

// Load-failure codes, as the mediation kits report them.
struct AdError {
    static constexpr int kNoFill = 204;
    static constexpr int kNoFillMediation = -5001;
    static constexpr int kNoInternet = -1009;
    static constexpr int kNotReady = -24;      // show asked with nothing loaded
    static constexpr int kNotStarted = -1000;  // used before Initialise
};

// What the kit reports; every call arrives on the main loop from AdNetwork::Poll, never from
// inside a Load or Show call.
class AdListener {
public:
    virtual ~AdListener() = default;
    virtual void OnAdLoaded(AdFormat format) = 0;
    virtual void OnAdLoadFailed(AdFormat format, int errorCode) = 0;
    virtual void OnAdDisplayed(AdFormat format) = 0;
    virtual void OnAdDisplayFailed(AdFormat format, int errorCode) = 0;
    virtual void OnAdClicked(AdFormat format) = 0;
    // Closed by the player (or dismissed); for a rewarded video this comes after OnAdRewarded
    // when it was watched to the end, alone when it was closed early.
    virtual void OnAdHidden(AdFormat format) = 0;
    virtual void OnAdRewarded() = 0;
};

// Main loop only; never throws. One listener at a time (borrowed: the owner clears it with
// SetListener(nullptr) before it goes away).
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Where the kit draws (the house ads build their card in this world); called once by the ad
    // manager before Initialise. May be ignored.
    virtual void Attach(World& /*world*/) {}
    virtual void SetListener(AdListener* listener) = 0;
    // Starts the kit with its key; `initialised(true)` runs once from a later Poll when it is
    // ready, false when it cannot start.
    virtual void Initialise(std::string_view sdkKey, std::function<void(bool)> initialised) = 0;

    // Asks for an ad of the unit; OnAdLoaded or OnAdLoadFailed follows.
    virtual void Load(AdFormat format, std::string_view adUnit) = 0;
    virtual bool IsReady(AdFormat format) const = 0;
    // Shows a loaded ad (a banner: shows the strip); OnAdDisplayed or OnAdDisplayFailed follows.
    // `placement` is a label for reports.
    virtual void Show(AdFormat format, std::string_view placement) = 0;
    virtual void HideBanner() = 0;
    // True while a full-screen ad covers the game.
    virtual bool IsShowing() const = 0;

    // Delivers what happened since the last call; `realTime` is the world's real time.
    virtual void Poll(double realTime) = 0;
};

}  // namespace eng
