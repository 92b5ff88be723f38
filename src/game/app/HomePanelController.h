// HomePanelController: the home screen "HomePanel" — the buttons to every mode and panel, the
// hero on offer with its price tags, the notice dots, the first-visit hints and the ranking
// reward payout.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

#include "game/combat/Hero.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

// Opened by name with no parameters. Every button plays the click (training excepted), hides the
// home panel and opens its panel; a panel whose layout is missing or broken is reported through
// the message popup and the home panel stays. Main loop only.
class HomePanelController : public UISingleton<HomePanelController> {
public:
    static constexpr std::string_view kPanelClass = "HomePanelController";
    // Saved: the first-visit hints have been shown (true when absent).
    static constexpr std::string_view IS_FIRST_TIMES_HOME = "IS_FIRST_TIMES_HOME";

    eng::Ref<eng::ui::Button> shopButton, questButton, achivementButton, heroButton, animButton;
    eng::Ref<eng::ui::Button> survivalModeButton, storyModeButton, versusModeButton,
        trainingModeButton;
    eng::Ref<eng::ui::Button> spinButton, dailyGiftButton, freeCoinsButton;
    eng::Ref<eng::GameObject> dailyQuestNotice, achivementNotice;
    eng::Ref<eng::ui::Image> heroAnim;
    eng::Ref<eng::ui::Text> heroName;
    eng::Ref<eng::ui::RectTransform> coinTag, diamondTag, adsTag;
    eng::Ref<eng::ui::Text> coinText, diamondText, adsText;
    eng::Ref<eng::GameObject> orText, blackTag;
    eng::Ref<eng::ui::Button> unlockHeroTutorial, playTutorial;

    Hero currentHero = Hero::Gomu;
    float yPosOffSet = 130;

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // Unlocks the hero on offer and shows it as a reward (the purchase question's confirm).
    void UnlockHero();
    // Pays out the ranking reward the backend left, if any.
    void CheckGameReward();
    // Hides the loading overlay and says an error occurred; the survival button works again.
    void ToSurvivalModeError();

    // The ranking reward the backend saved (gold, ruby) and its reset; absent: none.
    static inline std::function<std::pair<int, int>()> rankingReward;
    static inline std::function<void()> clearRankingReward;

    // The price tags: gold (or ruby) asks through the message popup; the video tag counts a
    // watched video and unlocks once enough are watched.
    void OnBuyWithGold(bool ruby);
    void OnBuyWithVideo();
    // The button handlers.
    void OnShopClick();
    void OnQuestClick();
    void OnAchievementClick();
    void OnHeroClick();
    void OnStoryClick();
    void OnVersusClick();
    void OnTrainingClick();
    // The survival entry: behind the loading overlay, logs in (or reads the account when logged
    // in without it), posts a 0 so the player has a row, waits 2 s of game time, reads the top
    // entries and then the player's own, and opens "SurvivalPanel" with both. Any step failing:
    // ToSurvivalModeError. A tap while it runs is ignored.
    void OnSurvivalClick();
    void OnSpinClick();
    void OnDailyGiftClick();
    void OnFreeCoinsClick();

protected:
    void SingletonAwake() override;

private:
    // Hides this panel and opens `name`; see PanelOpener for a panel that cannot open (false,
    // and the home panel stays).
    bool GoTo(std::string_view name, const API::UI::UIParams& parameters = {});
    void PostEntryScore();
    void ReadEntryLeaderboards();
    void OfferHero();
    void ShowFirstVisitHints();

    bool dailyRewardOffered_ = false;
    bool survivalEntryRunning_ = false;
};
