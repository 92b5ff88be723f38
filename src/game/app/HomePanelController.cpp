#include "game/app/HomePanelController.h"

#include "game/app/LoadingController.h"
#include "game/app/PanelOpener.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayMode.h"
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

// The economy's wheel; until it is part of the game the spin button says it is coming soon.
constexpr std::string_view kLuckySpinPanel = "LuckySpinPanel";
// Quest kinds of the achievement panel's second parameter (QuestType).
constexpr int kAchievementQuests = 0;
constexpr int kDailyQuests = 1;

void Listen(const eng::Ref<eng::ui::Button>& button, std::function<void()> fn) {
    if (eng::ui::Button* b = button.Get())
        b->onClick.AddListener(std::move(fn));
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
    Listen(dailyGiftButton, [this] { OnDailyGiftClick(); });
    Listen(freeCoinsButton, [this] { OnFreeCoinsClick(); });
    const eng::Ref<eng::ui::Button> unlockHint = unlockHeroTutorial, playHint = playTutorial;
    Listen(unlockHeroTutorial, [unlockHint, playHint] {
        ShowElement(unlockHint, false);
        ShowElement(playHint, true);
    });
    Listen(playTutorial, [playHint] { ShowElement(playHint, false); });
}

void HomePanelController::Init(const API::UI::UIParams& parameters) {
    UISingleton<HomePanelController>::Init(parameters);
    GameManager::gameMode = GamePlayMode::None;
    Show(dailyQuestNotice, false);
    Show(achivementNotice, false);
    OfferHero();
    ShowFirstVisitHints();
    CheckGameReward();
}

void HomePanelController::OfferHero() {
    ShowElement(coinTag, false);
    ShowElement(diamondTag, false);
    ShowElement(adsTag, false);
    Show(orText, false);
    Show(blackTag, true);
}

void HomePanelController::ShowFirstVisitHints() {
    eng::SaveStore* save = GetWorld().GetServices().save.get();
    if (!save || !save->GetBool(IS_FIRST_TIMES_HOME, true))
        return;
    save->SetBool(IS_FIRST_TIMES_HOME, false);
    ShowElement(playTutorial, false);
    ShowElement(unlockHeroTutorial, true);
}

void HomePanelController::CheckGameReward() {}

void HomePanelController::UnlockHero() {}

void HomePanelController::ToSurvivalModeError() {
    if (LoadingController* loading = LoadingController::Ins()) {
        if (eng::GameObject* overlay = loading->MainLoading())
            overlay->SetActive(false);
    }
    if (UICanvasManager* manager = UICanvasManager::Ins())
        manager->OpenUI(PanelNames::MESSAGE_POPUP, {MessagePopupType::ErrorOccur});
}

void HomePanelController::GoTo(std::string_view name, const API::UI::UIParams& parameters) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        return;
    if (PanelOpener::Exists(*manager, name))
        gameObject().SetActive(false);
    if (!PanelOpener::OpenOrComingSoon(*manager, name, parameters))
        gameObject().SetActive(true);  // nothing opened in its place: the home screen stays
}

void HomePanelController::OnShopClick() {
    UILinks::PlayClickSound();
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
    GameManager::gameMode = GamePlayMode::Story;
    GoTo(PanelNames::STORY_MODE_PANEL);
}

void HomePanelController::OnVersusClick() {
    UILinks::PlayClickSound();
    GameManager::ChooseDifficultyVersus(GameManager::versusDifficulty);
    GoTo(PanelNames::VERSUS_MODE_PANEL);
}

void HomePanelController::OnTrainingClick() {
    GameManager::PlayTrainingMode();
    GoTo(PanelNames::SELECT_HERO_PANEL, {std::string(PanelNames::SELECT_MODE_PANEL)});
}

void HomePanelController::OnSurvivalClick() {
    UILinks::PlayClickSound();
    GoTo(PanelNames::SURVIVAL_PANEL);
}

void HomePanelController::OnSpinClick() {
    UILinks::PlayClickSound();
    if (UICanvasManager* manager = UICanvasManager::Ins())
        PanelOpener::OpenOrComingSoon(*manager, kLuckySpinPanel);  // over the home screen
}

void HomePanelController::OnDailyGiftClick() {
    UILinks::PlayClickSound();
    GoTo(PanelNames::DAILY_REWARD_PANEL);
}

void HomePanelController::OnFreeCoinsClick() {
    UILinks::PlayClickSound();
    GoTo(PanelNames::SHOP_PANEL, {std::string(PanelNames::HOME_PANEL), ShopType::Free});
}
