/*
 * Serves the game's own ads as UI built in the attached world and reports what happens through a
 * queue of events. Load rolls against the fill percentage and sets a ready flag; Show spends that
 * flag and builds a full-screen card, whose component counts down and calls back into CardClosed.
 * The listener hears of all this only from Poll, in the order the events were queued. While a card
 * is up, showing_ turns away a second one, and the game's time may be held at zero.
 */
#include "platform/services/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/ui/UI.h"

namespace eng {

namespace {

using ui::Image;
using ui::RectTransform;
using ui::Text;

constexpr int kCardSortOrder = 10'000;
constexpr int kBannerSortOrder = 9'000;
// A watched video stays up this long with its "reward earned" line before it closes itself.
constexpr double kRewardLinger = 2.0;

const Color kNight{0.035f, 0.05f, 0.12f, 0.97f};
const Color kGold{1.0f, 0.82f, 0.2f, 1};
const Color kMist{0.82f, 0.87f, 0.96f, 1};
const Color kBarBack{1, 1, 1, 0.15f};
const Color kBarFront{0.3f, 0.85f, 1.0f, 1};

GameObject& Rect(World& w, const char* name, GameObject& parent, Vector2 anchorMin,
                 Vector2 anchorMax, Vector2 position, Vector2 size) {
    GameObject& o = w.CreateGameObject(name, &parent.transform());
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

Text& Label(World& w, const char* name, GameObject& parent, Vector2 position, Vector2 size,
            std::string text, float fontSize, Color color, const char* font = "bold") {
    Text& t =
        Rect(w, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size).AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.font = font;
    return t;
}

Image& Picture(World& w, const char* name, GameObject& parent, Vector2 position, Vector2 size,
               std::string sprite, Color color = {}) {
    Image& i =
        Rect(w, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size).AddComponent<Image>();
    i.sprite = std::move(sprite);
    i.color = color;
    // Pictures are decoration and take no touches, so the hero laid over the banner strip does not
    // block the strip's button.
    i.raycastTarget = false;
    return i;
}

}  // namespace

// The card on screen: counts down in real time, shows the close button when it may be closed,
// and reports how it ended to the kit once.
class HouseAdCard final : public Behaviour {
public:
    HouseAds* kit = nullptr;
    AdFormat format = AdFormat::Interstitial;
    double duration = 15;
    double closableAfter = 0;
    Ref<Text> countdown;
    Ref<Image> bar;
    Ref<GameObject> closeButton;

    void Close() {
        // Both the button and the timeout in Update come here. The flag is set before the kit is
        // told, so a press just as the time runs out still gives one report.
        if (ended_ || !kit)
            return;
        ended_ = true;
        kit->CardClosed(format, watched_);
    }

protected:
    void Update() override {
        if (ended_)
            return;
        // Unscaled time is needed because Freeze sets the time scale to 0; with scaled time the
        // countdown would stand still behind its own ad.
        elapsed_ += GetWorld().GetTime().UnscaledDeltaTime();
        // Once set, this stays set, so the reward is owed whether the player closes the card or it
        // closes itself. Other formats leave it false.
        if (format == AdFormat::Rewarded && !watched_ && elapsed_ >= duration)
            watched_ = true;
        if (Image* b = bar.Get())
            b->fillAmount = static_cast<float>(std::min(1.0, elapsed_ / duration));
        // Rounding up keeps the display at 1 until the end: with a duration of 15 and 14.2
        // elapsed, 0.8 is left and shows as 1. The max holds it at 0 once the time has passed.
        const int left = static_cast<int>(std::ceil(std::max(0.0, duration - elapsed_)));
        if (Text* t = countdown.Get()) {
            if (format == AdFormat::Rewarded) {
                t->text = watched_ ? "Reward earned! Close to collect it."
                                   : fmt::format("Reward in {} s", left);
            } else if (elapsed_ < closableAfter) {
                t->text = fmt::format("You can close this in {} s",
                                      static_cast<int>(std::ceil(closableAfter - elapsed_)));
            } else {
                t->text = fmt::format("Closes in {} s", left);
            }
        }
        if (GameObject* c = closeButton.Get(); c && !c->ActiveSelf() && elapsed_ >= closableAfter)
            c->SetActive(true);
        // A rewarded card with a duration of 15 earns its reward at 15 and closes itself at 17;
        // the other formats close at 15.
        const double end = format == AdFormat::Rewarded ? duration + kRewardLinger : duration;
        if (elapsed_ >= end)
            Close();
    }

private:
    double elapsed_ = 0;
    bool watched_ = false;
    bool ended_ = false;
};

const std::vector<HouseAds::Promo>& HouseAds::Promos() {
    static const std::vector<Promo> promos{
        {"SURVIVAL MODE", "One life, endless challengers.\nHow long can you last?",
         "Avatars/Kell/Super"},
        {"MEET ASUKA", "Quick blades and a storm of shots.\nUnlock her in the hero list.",
         "Avatars/Asuka/Normal"},
        {"STORY MODE", "Map after map of rivals.\nEarn all three stars on every level.",
         "Avatars/Gomu/Super"},
        {"VERSUS: EXTREME", "Think you have mastered it?\nThe Extreme opponent waits.",
         "Avatars/Fize/Super"},
    };
    return promos;
}

// The random source is seeded from the config, so the same seed and the same calls give the same
// run of fills. The percentage goes through its setter to be clamped to 0..100.
HouseAds::HouseAds(Config config) : config_(config), fill_(config.seed) {
    SetFillPercent(config.fillPercent);
}

HouseAds::~HouseAds() = default;

void HouseAds::SetFillPercent(int percent) {
    config_.fillPercent = std::clamp(percent, 0, 100);
}

void HouseAds::Initialise(std::string_view, std::function<void(bool)> initialised) {
    // There is nothing to connect to, so the answer is true, but it still goes through the queue:
    // the caller hears it from Poll and not from inside this call.
    if (initialised)
        Queue([initialised = std::move(initialised)](AdListener*) { initialised(true); });
}

void HouseAds::Load(AdFormat format, std::string_view) {
    // Rolls run from 1 to 100 inclusive, so 0 percent never fills and 100 percent does every time;
    // at 30, rolls 1 to 30 fill.
    const int roll = std::uniform_int_distribution<int>(1, 100)(fill_);
    const bool fills = roll <= config_.fillPercent;
    // IsReady changes at once, before Poll delivers the event. The new roll replaces the old flag,
    // so a load that does not fill also withdraws an ad that was ready.
    ready_[format] = fills;
    Queue([format, fills](AdListener* l) {
        if (!l)
            return;
        if (fills)
            l->OnAdLoaded(format);
        else
            l->OnAdLoadFailed(format, AdError::kNoFill);
    });
}

bool HouseAds::IsReady(AdFormat format) const {
    // A format that was never loaded has no entry and counts as not ready.
    const auto it = ready_.find(format);
    return it != ready_.end() && it->second;
}

bool HouseAds::IsShowing() const {
    return showing_.has_value();
}

GameObject* HouseAds::Card() const {
    return card_.Get();
}

GameObject* HouseAds::Banner() const {
    return banner_.Get();
}

void HouseAds::Freeze(bool frozen) {
    if (!config_.freezesGame || !world_)
        return;
    Time& time = world_->GetTime();
    // frozenFrom_ holds the scale to go back to and also marks the freeze as active, so a second
    // freeze cannot overwrite the saved scale with 0.
    if (frozen && !frozenFrom_) {
        frozenFrom_ = time.TimeScale();
        time.SetTimeScale(0);
    } else if (!frozen && frozenFrom_) {
        // The old scale returns only if time is still stopped: 0.5 goes to 0 and back to 0.5, but
        // a scale that other code set during the ad is left alone.
        if (time.TimeScale() == 0)
            time.SetTimeScale(*frozenFrom_);
        frozenFrom_.reset();
    }
}

void HouseAds::Show(AdFormat format, std::string_view placement) {
    if (!world_) {
        Log::Error("HouseAds: not attached to a world; nothing to show on");
        Queue([format](AdListener* l) {
            if (l)
                l->OnAdDisplayFailed(format, AdError::kNotStarted);
        });
        return;
    }
    if (format == AdFormat::Banner) {
        // The strip is built on the first Show and only hidden by HideBanner, so later calls
        // switch the same object back on.
        if (!banner_)
            BuildBanner();
        if (GameObject* b = banner_.Get())
            b->SetActive(true);
        return;
    }
    if (!IsReady(format) || showing_) {
        Queue([format](AdListener* l) {
            if (l)
                l->OnAdDisplayFailed(format, AdError::kNotReady);
        });
        return;
    }
    // One filled load pays for one showing; the next Show needs another Load.
    ready_[format] = false;
    showing_ = format;
    Log::Info("HouseAds: {} at '{}'", AdFormatName(format), placement);
    BuildCard(format, placement);
    Freeze(true);
    Queue([format](AdListener* l) {
        if (l)
            l->OnAdDisplayed(format);
    });
}

void HouseAds::HideBanner() {
    if (GameObject* b = banner_.Get())
        b->SetActive(false);
}

void HouseAds::CardClosed(AdFormat format, bool watchedToEnd) {
    if (GameObject* c = card_.Get())
        world_->Destroy(*c);
    // The card state is cleared and time restored before anything is queued, so a listener may
    // show another ad from OnAdHidden.
    card_.Reset();
    showing_.reset();
    Freeze(false);
    if (watchedToEnd && format == AdFormat::Rewarded) {
        // Queued ahead of OnAdHidden, so a listener already knows about the reward when it hears
        // that the ad has closed.
        Queue([](AdListener* l) {
            if (l)
                l->OnAdRewarded();
        });
    }
    Queue([format](AdListener* l) {
        if (l)
            l->OnAdHidden(format);
    });
}

void HouseAds::CardClicked(AdFormat format) {
    Queue([format](AdListener* l) {
        if (l)
            l->OnAdClicked(format);
    });
}

void HouseAds::Poll(double) {
    while (!events_.empty()) {
        // The event is taken off the queue before it runs because a handler may call Load or Show
        // and queue more. Those are delivered in this same call, as the loop ends only when the
        // queue is empty.
        Event e = std::move(events_.front());
        events_.pop_front();
        e(listener_);
    }
}

void HouseAds::BuildCard(AdFormat format, std::string_view placement) {
    World& w = *world_;
    // Promos take turns: with four of them the cards use 0, 1, 2, 3 and then 0 again.
    const Promo& promo = Promos()[nextPromo_++ % Promos().size()];
    GameObject& root = w.CreateGameObject("HouseAd");
    // The card must survive a scene change: if it vanished, CardClosed would not run, showing_
    // would stay set and time would stay frozen.
    w.DontDestroyOnLoad(root);
    root.AddComponent<ui::Canvas>().sortOrder = kCardSortOrder;
    card_ = &root;

    // The backdrop takes every touch: nothing behind the ad can be pressed while it is up.
    GameObject& back = Rect(w, "Backdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back.AddComponent<Image>().color = kNight;
    Picture(w, "Glow", back, {-250, 30}, {620, 620}, "UI/Intro/BlueLight", {1, 1, 1, 0.8f});
    Picture(w, "Frame", back, {0, 0}, {1000, 560}, "UI/PopupFrame");
    Picture(w, "Hero", back, {-250, 30}, {380, 380}, promo.art);
    Label(w, "Sponsor", back, {0, 320}, {900, 40}, "CLASHLINE PRESENTS", 24, kMist, "");
    Label(w, "Title", back, {190, 110}, {520, 90}, promo.title, 56, kGold);
    Label(w, "Body", back, {190, -10}, {520, 120}, promo.body, 28, kMist, "");

    auto& card = root.AddComponent<HouseAdCard>();
    card.kit = this;
    card.format = format;
    switch (format) {
        case AdFormat::Rewarded:
            card.duration = config_.videoSeconds;
            // A rewarded video can be closed from the start, but closing before its duration is up
            // leaves watched_ false and earns nothing.
            card.closableAfter = 0;
            break;
        case AdFormat::AppOpen:
            card.duration = config_.appOpenSeconds;
            card.closableAfter = 0;
            break;
        default:
            card.duration = config_.interstitialSeconds;
            // The wait is capped at the ad's length: a minimum of 8 with a duration of 5 gives 5,
            // so the text does not promise a wait longer than the ad itself.
            card.closableAfter = std::min(config_.interstitialMinSeconds, card.duration);
            break;
    }
    Picture(w, "BarBack", back, {190, -130}, {520, 18}, "", kBarBack);
    Image& bar = Picture(w, "Bar", back, {190, -130}, {520, 18}, "", kBarFront);
    // The filled type lets Update grow the bar through fillAmount, from 0 to 1 over the duration,
    // on top of the equally sized BarBack.
    bar.type = ui::ImageType::Filled;
    bar.fillAmount = 0;
    card.bar = &bar;
    card.countdown = &Label(w, "Countdown", back, {190, -180}, {520, 50}, "", 30, kMist);
    Label(w, "Placement", back, {0, -320}, {900, 30},
          fmt::format("{} \u00b7 {}", AdFormatName(format), placement), 18, {1, 1, 1, 0.35f}, "");

    GameObject& close = Rect(w, "Close", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {470, 250}, {72, 72});
    close.AddComponent<Image>().sprite = "UI/IconClose";
    // The handler holds a Ref instead of a plain reference, so a press that arrives after the card
    // is gone finds nothing and does nothing.
    Ref<HouseAdCard> self(&card);
    close.AddComponent<ui::Button>().onClick.AddListener([self] {
        if (HouseAdCard* c = self.Get())
            c->Close();
    });
    // Formats without a wait show the button at once; for the others it stays hidden until Update
    // sees closableAfter pass.
    close.SetActive(card.closableAfter <= 0);
    card.closeButton = &close;
}

void HouseAds::BuildBanner() {
    World& w = *world_;
    GameObject& root = w.CreateGameObject("HouseBanner");
    // Like the card, the strip is kept across scene changes, so banner_ stays valid and the strip
    // is not rebuilt for each scene.
    w.DontDestroyOnLoad(root);
    root.AddComponent<ui::Canvas>().sortOrder = kBannerSortOrder;
    banner_ = &root;
    // Picks the edge the strip hangs on: 1 for the top, 0 for the bottom. The offset of 45 is half
    // the strip's height of 90 and points inwards, hence negative at the top.
    const float y = config_.bannerAtTop ? 1.0f : 0.0f;
    GameObject& strip = Rect(w, "Strip", root, {0.5f, y}, {0.5f, y},
                             {0, config_.bannerAtTop ? -45.0f : 45.0f}, {728, 90});
    strip.AddComponent<Image>().color = {0.06f, 0.09f, 0.2f, 0.95f};
    strip.AddComponent<ui::Button>().onClick.AddListener([this] { CardClicked(AdFormat::Banner); });
    Picture(w, "Hero", strip, {-310, 0}, {80, 80}, "Avatars/Kell/Normal");
    Label(w, "Line", strip, {40, 0}, {600, 70}, "SURVIVAL MODE \u00b7 How long can you last?", 26,
          kGold);
    Queue([](AdListener* l) {
        if (l)
            l->OnAdLoaded(AdFormat::Banner);
    });
}

}  // namespace eng
