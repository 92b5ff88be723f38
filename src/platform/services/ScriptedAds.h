// ScriptedAds: an ad kit for tests — fill per format, and how a shown ad ends: watched to the
// end, closed early, or failing to display; at once or after some real time.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace eng {

class ScriptedAds final : public AdNetwork {
public:
    enum class Ending {
        Completes,    // a rewarded video sends its reward, then every ad closes
        Abandons,     // closed before the end: no reward
        FailDisplay,  // never shows
        Stays,        // stays up until the test calls Finish
    };
    struct Shown {
        AdFormat format;
        std::string placement;
    };

    // Whether a load fills, per format (loads fail with kNoFill otherwise).
    std::map<AdFormat, bool> fill{{AdFormat::Banner, true},
                                  {AdFormat::Interstitial, true},
                                  {AdFormat::Rewarded, true},
                                  {AdFormat::AppOpen, true}};
    int loadErrorCode = AdError::kNoFill;
    bool startsOk = true;  // Initialise's answer
    Ending ending = Ending::Completes;
    // Real seconds an ad stays up before it ends (0: at the next Poll).
    double showSeconds = 0;

    std::map<AdFormat, int> loads;  // Load calls per format
    std::vector<Shown> shown;       // Show calls that displayed (banner shows included)
    std::string sdkKey;
    bool bannerVisible = false;

    void SetListener(AdListener* listener) override { listener_ = listener; }
    void Initialise(std::string_view key, std::function<void(bool)> initialised) override;
    void Load(AdFormat format, std::string_view adUnit) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, std::string_view placement) override;
    void HideBanner() override { bannerVisible = false; }
    bool IsShowing() const override { return showing_.has_value(); }
    void Poll(double realTime) override;

    // Ends the ad on screen now (rewarded: `watched` sends the reward first).
    void Finish(bool watched);
    // The player taps the ad of that format.
    void Click(AdFormat format);
    // Makes an ad of the format ready (or not) without a load.
    void SetReady(AdFormat format, bool ready) { ready_[format] = ready; }

private:
    using Event = std::function<void(AdListener*)>;
    void Queue(Event event) { events_.push_back(std::move(event)); }

    AdListener* listener_ = nullptr;
    std::map<AdFormat, bool> ready_;
    std::deque<Event> events_;
    std::optional<AdFormat> showing_;
    double shownAt_ = -1;  // real time the ad on screen started; -1 until the next Poll
};

}  // namespace eng
