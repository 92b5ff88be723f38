// HouseAds: the desktop's ad kit, served offline — the game's own sponsor cards promoting its
// modes and heroes, drawn in the world's UI with a countdown, and a banner strip.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/services/AdNetwork.h"

namespace eng {

class GameObject;

// A full-screen ad is a card on its own canvas above everything, timed in real time (it plays on
// while the game is paused):
// - interstitial: closable after `interstitialMinSeconds`, closes itself after
// `interstitialSeconds`;
// - rewarded video: plays `videoSeconds`; the reward is sent only when it played to the end,
//   closing it before reports no reward;
// - app-open: closable at once, closes itself after `appOpenSeconds`.
// With `freezesGame`, game time stands still while the card is up (time scale 0, given back after
// unless the game changed it meanwhile), as a phone's game freezes behind a full-screen ad; the
// window keeps its focus, since the ad is drawn inside the game.
// Loads fill with `fillPercent` chance (1..100 drawn from the kit's own seeded stream, so a match's
// random sequence is untouched); a failed load reports kNoFill. Main loop only.
class HouseAds final : public AdNetwork {
public:
    struct Config {
        int fillPercent = 100;  // 0..100
        double interstitialMinSeconds = 5;
        double interstitialSeconds = 15;
        double videoSeconds = 15;
        double appOpenSeconds = 5;
        bool bannerAtTop = false;  // the strip's place: the bottom edge unless this is set
        bool freezesGame = true;
        std::uint32_t seed = 1;
    };
    // What a card promotes: a headline, a line of text and a hero's portrait.
    struct Promo {
        std::string title;
        std::string body;
        std::string art;  // sprite id
    };

    explicit HouseAds(Config config);
    explicit HouseAds() : HouseAds(Config{}) {}
    ~HouseAds() override;

    void Attach(World& world) override { world_ = &world; }
    void SetListener(AdListener* listener) override { listener_ = listener; }
    void Initialise(std::string_view sdkKey, std::function<void(bool)> initialised) override;
    void Load(AdFormat format, std::string_view adUnit) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, std::string_view placement) override;
    void HideBanner() override;
    bool IsShowing() const override;
    void Poll(double realTime) override;

    const Config& Settings() const { return config_; }
    void SetFillPercent(int percent);
    // The card on screen (null when none), for tests and screenshots.
    GameObject* Card() const;
    GameObject* Banner() const;

    // The promotions, in turn.
    static const std::vector<Promo>& Promos();

    // Called by the card.
    void CardClosed(AdFormat format, bool watchedToEnd);
    void CardClicked(AdFormat format);

private:
    using Event = std::function<void(AdListener*)>;
    void Queue(Event e) { events_.push_back(std::move(e)); }
    void BuildCard(AdFormat format, std::string_view placement);
    void BuildBanner();
    void Freeze(bool frozen);

    Config config_;
    World* world_ = nullptr;
    AdListener* listener_ = nullptr;
    std::mt19937 fill_;
    std::map<AdFormat, bool> ready_;
    std::deque<Event> events_;
    Ref<GameObject> card_;
    Ref<GameObject> banner_;
    std::optional<AdFormat> showing_;
    std::size_t nextPromo_ = 0;
    std::optional<float> frozenFrom_;  // the time scale before the card froze it
};

}  // namespace eng
