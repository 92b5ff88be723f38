/*
 * Runs the home screen: it offers a locked hero for sale, leads to the other panels and pays out
 * the ranking reward. Listeners are attached on waking, while Init refreshes the notices and the
 * offer at each opening. A purchase acts on currentHero, set by OfferHero, and ends in UnlockHero,
 * which then makes a new offer. Survival entry is a chain of callbacks (sign in, post a score,
 * wait, read the leaderboards) guarded by survivalEntryRunning_, which has to be cleared wherever
 * the chain ends. Its backend callbacks hold an eng::Ref and test it, as the panel may be gone by
 * then.
 */
#include "game/app/HomePanelController.h"
#include "game/online/AdManager.h"

#include <charconv>

#include "game/app/AppManager.h"
#include "game/app/LoadingController.h"
#include "game/app/PanelOpener.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayMode.h"
#include "game/match/LeaderboardEntry.h"
#include "game/online/BackendManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/progress/ItemRewardType.h"
#include "game/progress/QuestData.h"
#include "game/progress/QuestType.h"
#include "game/ui/MessagePopupType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/ShopType.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// The economy's wheel, opened over the home screen.
constexpr std::string_view kLuckySpinPanel = "LuckySpinPanel";
// Quest kinds of the achievement panel's second parameter (QuestType).
constexpr int kAchievementQuests = 0;
constexpr int kDailyQuests = 1;
// The survival entry waits this long (game seconds) between its score post and the leaderboard
// reads, so the read sees the post.
constexpr std::string_view kSurvivalEntryTimer = "SurvivalEntry";
constexpr float kSurvivalEntryWait = 2;

// An unbound button is passed over, so the optional ones, such as spinButton, need no test by the
// caller.
void Listen(const eng::Ref<eng::ui::Button>& button, std::function<void()> fn) {
    if (eng::ui::Button* b = button.Get())
        b->onClick.AddListener(std::move(fn));
}

void ShowOverlay(bool shown) {
    if (LoadingController* loading = LoadingController::Ins()) {
        if (eng::GameObject* overlay = loading->MainLoading())
            overlay->SetActive(shown);
    }
}

void Show(const eng::Ref<eng::GameObject>& o, bool shown) {
    if (eng::GameObject* g = o.Get())
        g->SetActive(shown);
}

template <class T>
void ShowElement(const eng::Ref<T>& e, bool shown) {
    if (T* t = e.Get())
        t->gameObject().SetActive(shown);
}

}  // namespace

void HomePanelController::BindLayout(eng::ui::LayoutBinder& b) {
    UISingleton<HomePanelController>::BindLayout(b);
    b.Bind("shopButton", shopButton);
    b.Bind("questButton", questButton);
    b.Bind("achivementButton", achivementButton);
    b.Bind("heroButton", heroButton);
    b.Bind("animButton", animButton);
    b.Bind("survivalModeButton", survivalModeButton);
    b.Bind("storyModeButton", storyModeButton);
    b.Bind("versusModeButton", versusModeButton);
    b.Bind("trainingModeButton", trainingModeButton);
    b.BindOptional("spinButton", spinButton);
    b.BindOptional("dailyGiftButton", dailyGiftButton);
    b.BindOptional("freeCoinsButton", freeCoinsButton);
    b.Bind("dailyQuestNotice", dailyQuestNotice);
    b.Bind("achivementNotice", achivementNotice);
    b.Bind("heroAnim", heroAnim);
    b.BindOptional("heroName", heroName);
    b.Bind("coinTag", coinTag);
    b.Bind("diamondTag", diamondTag);
    b.Bind("adsTag", adsTag);
    b.Bind("coinText", coinText);
    b.Bind("diamondText", diamondText);
    b.Bind("adsText", adsText);
    b.Bind("orText", orText);
    b.Bind("blackTag", blackTag);
    b.Bind("unlockHeroTutorial", unlockHeroTutorial);
    b.Bind("playTutorial", playTutorial);
    // Falls back to the member's own value when the layout does not give one.
    b.Fields().Optional("yPosOffSet", yPosOffSet, yPosOffSet);
}

void HomePanelController::SingletonAwake() {
    Listen(shopButton, [this] { OnShopClick(); });
    Listen(questButton, [this] { OnQuestClick(); });
    Listen(achivementButton, [this] { OnAchievementClick(); });
    Listen(heroButton, [this] { OnHeroClick(); });
    Listen(animButton, [this] { OnHeroClick(); });
    Listen(storyModeButton, [this] { OnStoryClick(); });
    Listen(versusModeButton, [this] { OnVersusClick(); });
    Listen(trainingModeButton, [this] { OnTrainingClick(); });
    Listen(survivalModeButton, [this] { OnSurvivalClick(); });
    Listen(spinButton, [this] { OnSpinClick(); });
    // The tags are bound as RectTransforms because OfferHero moves them. The click comes from a
    // Button on the same object, if there is one.
    const auto listenTag = [](const eng::Ref<eng::ui::RectTransform>& tag,
                              std::function<void()> fn) {
        if (eng::ui::RectTransform* t = tag.Get()) {
            if (auto* b = t->gameObject().GetComponent<eng::ui::Button>())
                b->onClick.AddListener(std::move(fn));
        }
    };
    listenTag(coinTag, [this] { OnBuyWithGold(false); });
    listenTag(diamondTag, [this] { OnBuyWithGold(true); });
    listenTag(adsTag, [this] { OnBuyWithVideo(); });
    Listen(dailyGiftButton, [this] { OnDailyGiftClick(); });
    Listen(freeCoinsButton, [this] { OnFreeCoinsClick(); });
    // The hints form a sequence: a tap on the first hides it and shows the second, and a tap on
    // that one ends it. The lambdas copy the two references instead of capturing the panel.
    const eng::Ref<eng::ui::Button> unlockHint = unlockHeroTutorial, playHint = playTutorial;
    Listen(unlockHeroTutorial, [unlockHint, playHint] {
        ShowElement(unlockHint, false);
        ShowElement(playHint, true);
    });
    Listen(playTutorial, [playHint] { ShowElement(playHint, false); });
}

void HomePanelController::Init(const API::UI::UIParams& parameters) {
    UISingleton<HomePanelController>::Init(parameters);
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins())
        ads->ShowBanner();
    // Drops the mode of the last match. HomeManager::OpenFirstPanel has read it before it opens
    // this panel, and the mode buttons choose a new one.
    GameManager::gameMode = GamePlayMode::None;
    Show(dailyQuestNotice, AnyQuestClaimable(GetWorld(), QuestType::DailyQuest));
    Show(achivementNotice, AnyQuestClaimable(GetWorld(), QuestType::Achievement));
    OfferHero();
    const GameDataManager* data = GameDataManager::Ins();
    // The calendar first; the hints and the ranking payout wait for the next opening. Once per
    // home scene: leaving the calendar unclaimed comes back here, which must not send the player
    // straight back to it.
    if (data && data->CanClaimDailyReward() && !dailyRewardOffered_ && UICanvasManager::Ins() &&
        PanelOpener::Exists(*UICanvasManager::Ins(), PanelNames::DAILY_REWARD_PANEL)) {
        // Reached only when the calendar panel exists, so a missing panel does not use up the one
        // offer.
        dailyRewardOffered_ = true;
        GoTo(PanelNames::DAILY_REWARD_PANEL);
        return;
    }
    ShowFirstVisitHints();
    CheckGameReward();
}

namespace {

void PlaceTag(const eng::Ref<eng::ui::RectTransform>& tag, float x) {
    if (eng::ui::RectTransform* t = tag.Get()) {
        t->anchoredPosition.x = x;  // only across: the height stays as laid out
        t->gameObject().SetActive(true);
    }
}

void SetText(const eng::Ref<eng::ui::Text>& text, const std::string& value) {
    if (eng::ui::Text* t = text.Get())
        t->text = value;
}

// The price shown on a tag, read back as the purchase asks for it; 0 for anything else.
int PriceOn(const eng::Ref<eng::ui::Text>& text) {
    const eng::ui::Text* t = text.Get();
    // from_chars writes nothing when the text does not begin with a number, so this 0 is what a
    // blank tag returns. A tag reading "500" gives 500.
    int price = 0;
    if (t)
        std::from_chars(t->text.data(), t->text.data() + t->text.size(), price);
    return price;
}

// Videos watched over videos needed: one of three reads "1/3".
std::string VideoCount(const HeroesData::BuyWithAds& ads) {
    return std::to_string(ads.currentAdsWatch) + "/" + std::to_string(ads.totalAdsWatch);
}

}  // namespace

// Hides all the tags first and then shows those that fit the hero drawn, so nothing of the
// previous offer stays behind. blackTag stands for having nothing to sell: either there is no
// roster or the hero handed back is not locked.
void HomePanelController::OfferHero() {
    ShowElement(coinTag, false);
    ShowElement(diamondTag, false);
    ShowElement(adsTag, false);
    Show(orText, false);
    Show(blackTag, false);
    HeroesData* roster = HeroesData::Ins();
    if (!roster) {
        Show(blackTag, true);
        return;
    }
    roster->GetRandomLockedHero([this, roster](Hero hero, bool locked) {
        // Stored even when the hero is not locked, so it matches the picture. The purchase popup,
        // the video path and UnlockHero all read it later.
        currentHero = hero;
        const auto info = roster->HeroesInfo().find(hero);
        const CharacterInformation* look =
            info != roster->HeroesInfo().end() ? info->second.heroAnim.get() : nullptr;
        // A hero without look data gets an empty sprite and an alpha of 0, so the picture is
        // invisible rather than a blank white box.
        if (eng::ui::Image* picture = heroAnim.Get()) {
            picture->sprite = look ? (look->haveSuperSayan ? look->sayanAva : look->normalAva) : "";
            picture->color = look ? eng::Color{1, 1, 1, 1} : eng::Color{1, 1, 1, 0};
        }
        SetText(heroName, look ? look->charName : std::string());
        if (!locked) {
            Show(blackTag, true);
            return;
        }
        const auto price = roster->HeroesPrice().find(hero);
        const BuyType kind =
            price != roster->HeroesPrice().end() ? price->second.heroBuyType : BuyType::Video;
        const int amount =
            price != roster->HeroesPrice().end() ? static_cast<int>(price->second.value) : 0;
        const auto& priceTag = kind == BuyType::Diamond ? diamondTag : coinTag;
        const auto& priceText = kind == BuyType::Diamond ? diamondText : coinText;
        const auto ads = roster->HeroesAds().find(hero);
        // A hero with a video entry has two layouts. If videos are the only way, their tag goes to
        // x 0 and the price is left out. Otherwise both ways are offered with orText shown: with
        // an offset of 150 the video tag stands at 150 and the price tag at -150. Despite its
        // name, yPosOffSet moves the tags across. Without a video entry the price tag has x 0 to
        // itself.
        if (ads != roster->HeroesAds().end()) {
            SetText(adsText, VideoCount(ads->second));
            if (kind == BuyType::Video) {
                PlaceTag(adsTag, 0);
                return;
            }
            PlaceTag(adsTag, yPosOffSet);
            Show(orText, true);
            PlaceTag(priceTag, -yPosOffSet);
        } else {
            PlaceTag(priceTag, 0);
        }
        SetText(priceText, std::to_string(amount));
    });
}

// `ruby` picks the currency, so the diamond tag comes through here too. Nothing is spent at this
// point: the popup either reports too small a balance or receives the price and the hero to ask
// about.
void HomePanelController::OnBuyWithGold(bool ruby) {
    UILinks::PlayClickSound();
    UICanvasManager* manager = UICanvasManager::Ins();
    const GameDataManager* wallet = GameDataManager::Ins();
    if (!manager || !wallet)
        return;
    const int price = PriceOn(ruby ? diamondText : coinText);
    const int balance = ruby ? wallet->Ruby() : wallet->Gold();
    const std::string asker(PanelNames::HOME_PANEL);
    // An equal balance is enough: 500 against a price of 500 takes the second branch.
    if (balance < price) {
        manager->OpenUI(
            PanelNames::MESSAGE_POPUP,
            {ruby ? MessagePopupType::NotEnoughGem : MessagePopupType::NotEnoughGold, asker});
    } else {
        manager->OpenUI(PanelNames::MESSAGE_POPUP,
                        {ruby ? MessagePopupType::EnoughGem : MessagePopupType::EnoughGold, asker,
                         price, currentHero});
    }
}

// A video watched to the end is credited through the roster, which reports whether the hero is now
// unlocked. If so, UnlockHero runs; if not, only the counter on the tag is renewed, for example
// from "1/3" to "2/3". A video that was not watched changes nothing.
void HomePanelController::OnBuyWithVideo() {
    UILinks::PlayClickSound();
    const auto& watch = UILinks::Get().watchRewardedVideo;
    if (!watch) {
        // No advertising in this build: no video is ever ready.
        if (UICanvasManager* manager = UICanvasManager::Ins())
            manager->OpenUI(PanelNames::MESSAGE_POPUP, {MessagePopupType::VideoUnavailable});
        return;
    }
    // The video may end after this panel is gone, so both callbacks go through the reference and
    // test it before they touch the panel.
    const eng::Ref<HomePanelController> self(this);
    watch("watch_video_ads", [self](bool watched) {
        HomePanelController* home = self.Get();
        HeroesData* roster = HeroesData::Ins();
        if (!home || !roster || !watched)
            return;
        const Hero hero = home->currentHero;
        roster->WatchVideo(hero, [self, roster, hero](bool unlocked) {
            HomePanelController* h = self.Get();
            if (!h)
                return;
            if (unlocked) {
                h->UnlockHero();
            } else if (const auto ads = roster->HeroesAds().find(hero);
                       ads != roster->HeroesAds().end()) {
                SetText(h->adsText, VideoCount(ads->second));
            }
        });
    });
}

void HomePanelController::ShowFirstVisitHints() {
    GameDataManager* data = GameDataManager::Ins();
    if (!data || !data->IsFirstTimesHome())
        return;
    // Cleared as the hints appear, so they come up on one visit only.
    data->SetIsFirstTimesHome(false);
    // The second hint has to wait for the tap on the first, so it is hidden here.
    ShowElement(playTutorial, false);
    ShowElement(unlockHeroTutorial, true);
}

void HomePanelController::CheckGameReward() {
    if (!rankingReward)
        return;
    const auto [gold, ruby] = rankingReward();
    // One positive amount is enough: 100 gold with 0 ruby is paid, 0 with 0 is not.
    if (gold <= 0 && ruby <= 0)
        return;
    // All three are needed before anything is paid. Returning here leaves the ranking reward
    // uncleared, so a later opening of the home screen can still pay it.
    AppManager* app = AppManager::Ins();
    GameDataManager* wallet = GameDataManager::Ins();
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!app || !wallet || !manager)
        return;
    // The mailbox has to be filled before the reward popup opens, as the popup takes its amounts
    // from there.
    app->SetReward(gold, ruby);
    wallet->AddGold(gold);
    wallet->AddRuby(ruby);
    // The popup shows both amounts and plays the effects; it does not pay again.
    manager->OpenUI(PanelNames::REWARD_POPUP, {ItemRewardType::ruby_gold_free});
    if (clearRankingReward)
        clearRankingReward();
}

// The common end of a hero purchase, reached from the video path here and from the unlockHomeHero
// link. The hero's name goes into the mailbox before the popup opens. OfferHero has to come last
// because it replaces currentHero, which the steps above still use.
void HomePanelController::UnlockHero() {
    HeroesData* roster = HeroesData::Ins();
    if (!roster)
        return;
    roster->UnlockHero(currentHero);
    GameManager::AssignHero(currentHero);
    if (AppManager* app = AppManager::Ins())
        app->SetHeroReward(std::string(ToString(currentHero)));
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->OpenUI(PanelNames::REWARD_POPUP, {ItemRewardType::character});
    OfferHero();
}

// The shared failure exit of the survival entry. It releases the guard, so the player can try
// again, and takes the overlay down before the message opens.
void HomePanelController::ToSurvivalModeError() {
    survivalEntryRunning_ = false;
    ShowOverlay(false);
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->OpenUI(PanelNames::MESSAGE_POPUP, {MessagePopupType::ErrorOccur});
}

// Leaves the home screen for another panel and returns whether that panel opened. The home screen
// is hidden only when the target exists, and is shown again if the opening fails, so the player is
// not left without a panel.
bool HomePanelController::GoTo(std::string_view name, const API::UI::UIParams& parameters) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        return false;
    if (PanelOpener::Exists(*manager, name))
        gameObject().SetActive(false);
    if (PanelOpener::OpenOrTell(*manager, name, parameters))
        return true;
    gameObject().SetActive(true);  // nothing opened in its place: the home screen stays
    return false;
}

void HomePanelController::OnShopClick() {
    UILinks::PlayClickSound();
    // The parameter names the panel the shop goes back to.
    GoTo(PanelNames::SHOP_PANEL, {std::string(PanelNames::HOME_PANEL)});
}

void HomePanelController::OnQuestClick() {
    UILinks::PlayClickSound();
    GoTo(PanelNames::ACHIEVEMENT_PANEL, {std::string(PanelNames::HOME_PANEL), kDailyQuests});
}

void HomePanelController::OnAchievementClick() {
    UILinks::PlayClickSound();
    GoTo(PanelNames::ACHIEVEMENT_PANEL, {std::string(PanelNames::HOME_PANEL), kAchievementQuests});
}

void HomePanelController::OnHeroClick() {
    UILinks::PlayClickSound();
    GoTo(PanelNames::SELECT_HERO_PANEL, {std::string(PanelNames::HOME_PANEL)});
}

void HomePanelController::OnStoryClick() {
    UILinks::PlayClickSound();
    // Set before the story panel opens. Coming back to the home screen resets it to None in Init.
    GameManager::gameMode = GamePlayMode::Story;
    GoTo(PanelNames::STORY_MODE_PANEL);
}

void HomePanelController::OnVersusClick() {
    UILinks::PlayClickSound();
    // Passes the stored difficulty back in, so opening the versus panel keeps the last choice.
    GameManager::ChooseDifficultyVersus(GameManager::versusDifficulty);
    GoTo(PanelNames::VERSUS_MODE_PANEL);
}

void HomePanelController::OnTrainingClick() {
    GameManager::PlayTrainingMode();
    // The hero panel is given SELECT_MODE_PANEL here, while OnHeroClick gives it HOME_PANEL.
    GoTo(PanelNames::SELECT_HERO_PANEL, {std::string(PanelNames::SELECT_MODE_PANEL)});
}

void HomePanelController::OnSurvivalClick() {
    UILinks::PlayClickSound();
    // The overlay holds the screen while the chain runs; a second tap must not start another.
    if (survivalEntryRunning_)
        return;
    survivalEntryRunning_ = true;
    ShowOverlay(true);
    BackendManager* backend = BackendManager::Ins();
    if (!backend) {
        eng::Log::Error("HomePanel: no online account to reach the survival leaderboard");
        ToSurvivalModeError();
        return;
    }
    const eng::Ref<HomePanelController> self(this);
    // Every way of signing in ends here, at once or after an answer from the backend: success goes
    // on to PostEntryScore, failure to the error exit. If the panel is gone, the chain simply
    // stops.
    const auto signedIn = [self](bool ok) {
        if (HomePanelController* home = self.Get())
            ok ? home->PostEntryScore() : home->ToSurvivalModeError();
    };
    // Runs only the step that is still needed: a login when signed out, the account details when
    // they are missing, otherwise straight on.
    if (!backend->IsLoggedIn())
        backend->AccountLogin(signedIn);
    else if (!backend->CurrentUserInfo())
        backend->GetAccountInfo(signedIn);
    else
        signedIn(true);
}

void HomePanelController::PostEntryScore() {
    // Looked up again at each step instead of being carried along, because time passes between the
    // callbacks.
    BackendManager* backend = BackendManager::Ins();
    if (!backend) {
        ToSurvivalModeError();
        return;
    }
    // A 0 gives a new player a row of their own; the server keeps a better score.
    const eng::Ref<HomePanelController> self(this);
    // Only a successful post starts the wait that leads to the leaderboard read; a failed one ends
    // the chain.
    backend->UpdateSurvivalModeHighscore(0, [self](bool ok) {
        HomePanelController* home = self.Get();
        if (!home)
            return;
        if (!ok) {
            home->ToSurvivalModeError();
            return;
        }
        home->Invoke(std::string(kSurvivalEntryTimer), kSurvivalEntryWait,
                     [home] { home->ReadEntryLeaderboards(); });
    });
}

// The last step of the survival entry. The mode becomes Survival only once both leaderboards are
// in hand, so a failed read leaves it as it was.
void HomePanelController::ReadEntryLeaderboards() {
    BackendManager* backend = BackendManager::Ins();
    if (!backend) {
        ToSurvivalModeError();
        return;
    }
    const eng::Ref<HomePanelController> self(this);
    backend->GetSurvivalLeaderboards([self](bool ok, Leaderboard top, Leaderboard own) {
        HomePanelController* home = self.Get();
        if (!home)
            return;
        if (!ok) {
            home->ToSurvivalModeError();
            return;
        }
        // Released before the panel change, so the survival button works again whether or not the
        // survival panel opens.
        home->survivalEntryRunning_ = false;
        GameManager::gameMode = GamePlayMode::Survival;
        // The survival panel takes the overlay down as it opens.
        if (!home->GoTo(PanelNames::SURVIVAL_PANEL, {std::move(top), std::move(own)}))
            ShowOverlay(false);
    });
}

void HomePanelController::OnSpinClick() {
    UILinks::PlayClickSound();
    if (UICanvasManager* manager = UICanvasManager::Ins())
        PanelOpener::OpenOrTell(*manager, kLuckySpinPanel);  // over the home screen
}

// Tests neither CanClaimDailyReward nor dailyRewardOffered_, so the calendar can be opened from
// its button even after Init has offered it.
void HomePanelController::OnDailyGiftClick() {
    UILinks::PlayClickSound();
    GoTo(PanelNames::DAILY_REWARD_PANEL);
}

void HomePanelController::OnFreeCoinsClick() {
    UILinks::PlayClickSound();
    // The second parameter picks the shop's tab; OnShopClick leaves it out.
    GoTo(PanelNames::SHOP_PANEL, {std::string(PanelNames::HOME_PANEL), ShopType::Free});
}
