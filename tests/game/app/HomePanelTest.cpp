// The home screen: every button reaches its panel (or says the mode is on its way), the hero on
// offer with its tags, the first-visit hints once per installation.
#include <gtest/gtest.h>

#include "ShellRig.h"
#include "game/app/HomePanelController.h"
#include "game/app/PanelOpener.h"
#include "game/match/GamePlayMode.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/RectTransform.h"

namespace {

using shell_test::ShellRig;

// Boots a fresh game for each button, so no panel or mode carries over from the case before. A
// panel that exists on the canvas must open; for one that does not, the button must bring up the
// coming-soon message instead of doing nothing.
TEST(HomePanel, EveryButtonOpensItsPanelOrTellsWhyNot) {
    struct Case {
        const char* button;
        const char* panel;
        // False for what opens on top of home: the message and the lucky spin.
        bool hidesHome;
    };
    const Case cases[] = {
        {"storyModeButton", "StoryModePanel", true},
        {"versusModeButton", "VersusModePanel", true},
        // No game server here: the survival entry's error message over home (SurvivalEntryTest
        // plays it against one).
        {"survivalModeButton", "MessagePopup", false},
        {"trainingModeButton", "SelectHeroPanel", true},
        {"heroButton", "SelectHeroPanel", true},
        {"animButton", "SelectHeroPanel", true},
        {"shopButton", "ShopPanel", true},
        {"questButton", "AchievementPanel", true},
        {"achivementButton", "AchievementPanel", true},
        {"dailyGiftButton", "DailyRewardPanel", true},
        {"freeCoinsButton", "ShopPanel", true},
        {"spinButton", "LuckySpinPanel", false},
    };
    for (const Case& c : cases) {
        // Unlike the quiet captures elsewhere, this one is read at the end of the case, so it has
        // to exist before the game boots.
        eng::LogCapture log;
        ShellRig rig(true);
        ASSERT_TRUE(rig.ReachHome());
        rig.tw.Step(3.2);  // the splash has gone
        // ReachHome clears the claim only if home was not showing yet. Clearing it here as well
        // keeps an open daily reward from taking the place of home.
        if (GameDataManager* data = GameDataManager::Ins())
            data->SetCanClaimDailyReward(false);
        ASSERT_TRUE(rig.ui.Click("HomePanel", c.button)) << c.button;
        rig.tw.Step(0.6);
        const bool exists = PanelOpener::Exists(*UICanvasManager::Ins(), c.panel);
        if (exists) {
            EXPECT_TRUE(rig.ui.IsShown(c.panel, "")) << c.button;
            // Home's visibility is checked both ways: a full panel must hide it, an overlay must
            // leave it showing.
            EXPECT_EQ(rig.ui.IsShown("HomePanel", ""), !c.hidesHome) << c.button;
        } else {
            auto* message =
                UICanvasManager::Ins()->GetPanel<MessagePopup>(PanelNames::MESSAGE_POPUP);
            ASSERT_NE(message, nullptr) << c.button << ": a dead button";
            EXPECT_TRUE(rig.ui.IsShown("MessagePopup", "")) << c.button;
            EXPECT_EQ(message->currentMessageType, MessagePopupType::CommingSoon) << c.button;
            EXPECT_TRUE(rig.ui.IsShown("HomePanel", "")) << c.button << ": home must stay";
        }
        // A failed opening would be logged as an error even if something else happened to be on
        // screen.
        EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "cannot open panel")) << c.button;
    }
}

TEST(HomePanel, ModeButtonsSetTheModeTheyLeadTo) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    ASSERT_TRUE(rig.ReachHome());
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::None) << "opening home clears the mode";
    HomePanelController* home = HomePanelController::Ins();
    ASSERT_NE(home, nullptr);
    // The handlers run back to back without a frame between them, so each must set the mode at
    // once and overwrite the one before. The mode is static, which is why the None above matters
    // as a starting point.
    home->OnStoryClick();
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
    home->OnVersusClick();
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Versus);
    home->OnTrainingClick();
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Trainning);
}

TEST(HomePanel, TheBannerShowsOnHomeAndHeroSelectionAndHidesOnTheStoryAndDailyRewardPanels) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    ASSERT_TRUE(rig.ReachHome());
    rig.tw.Step(3.2);
    if (GameDataManager* data = GameDataManager::Ins())
        data->SetCanClaimDailyReward(false);
    const eng::ScriptedAds& ads = rig.tw.Ads();
    struct Step {
        const char* panel;
        bool banner;
    };
    // The expected values alternate from step to step, so a banner stuck on or off fails at the
    // next one. Story comes twice to check the return to both home and hero selection.
    const Step steps[] = {{"StoryModePanel", false},   {"HomePanel", true},
                          {"StoryModePanel", false},   {"SelectHeroPanel", true},
                          {"DailyRewardPanel", false},  // it would cover the claim button
                          {"HomePanel", true}};
    for (const Step& s : steps) {
        UICanvasManager::Ins()->OpenUI(s.panel);
        rig.tw.StepFrames(2);
        EXPECT_EQ(ads.bannerVisible, s.banner) << s.panel;
    }
}

TEST(HomePanel, TheOfferShowsThePriceTagsOfTheHero) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    ASSERT_TRUE(rig.ReachHome());
    HomePanelController* home = HomePanelController::Ins();
    HeroesData* roster = HeroesData::Ins();
    ASSERT_TRUE(home && roster);
    // A hidden tag reads as -999, which none of the expected positions equals. Each position check
    // therefore also proves that the tag is active.
    const auto x = [](const eng::Ref<eng::ui::RectTransform>& tag) {
        return tag->gameObject().ActiveSelf() ? tag->anchoredPosition.x : -999.0f;
    };
    // Several openings draw several heroes: each one's tags follow its price kind.
    for (int opening = 0; opening < 12; ++opening) {
        // Init draws the offer again, as opening the panel does, and leaves the hero in
        // currentHero for the lookups below.
        home->Init({});
        const Hero hero = home->currentHero;
        const auto price = roster->HeroesPrice().find(hero);
        ASSERT_NE(price, roster->HeroesPrice().end()) << ToString(hero);
        const bool videos = roster->HeroesAds().count(hero) > 0;
        const BuyType kind = price->second.heroBuyType;
        // Any kind but diamond picks the coin tag. For a video-only hero that choice goes unused,
        // since the first branch looks at the video tag alone.
        const auto& tag = kind == BuyType::Diamond ? home->diamondTag : home->coinTag;
        if (kind == BuyType::Video) {
            EXPECT_EQ(x(home->adsTag), 0) << ToString(hero);
            EXPECT_FALSE(home->orText->ActiveSelf());
        } else if (videos) {
            // With two ways to get the hero the tags sit side by side, the price at -130 and the
            // videos at 130, with the "or" text active. A single way is centred at 0 and has no
            // "or".
            EXPECT_EQ(x(home->adsTag), 130) << ToString(hero);
            EXPECT_EQ(x(tag), -130) << ToString(hero);
            EXPECT_TRUE(home->orText->ActiveSelf());
        } else {
            EXPECT_EQ(x(tag), 0) << ToString(hero);
            EXPECT_FALSE(home->adsTag->gameObject().ActiveSelf());
        }
        EXPECT_FALSE(home->blackTag->ActiveSelf());
    }
    // With each hero unlocked the next draw finds nothing to offer, and the black tag replaces the
    // three price tags.
    for (Hero h : AllHeroes())
        roster->UnlockHero(h);
    home->Init({});
    EXPECT_TRUE(home->blackTag->ActiveSelf()) << "nothing left to buy";
    EXPECT_FALSE(home->coinTag->gameObject().ActiveSelf());
    EXPECT_FALSE(home->diamondTag->gameObject().ActiveSelf());
    EXPECT_FALSE(home->adsTag->gameObject().ActiveSelf());
}

TEST(HomePanel, TheFirstVisitHintsShowOncePerInstallation) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    // Waits for the header instead of calling ReachHome, which would take the daily reward off the
    // calendar before it could be checked.
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui.IsShown("GameHeader", ""); }, 5));
    rig.tw.StepFrames(1);
    ASSERT_TRUE(GameDataManager::Ins()->CanClaimDailyReward()) << "a new profile's first day";
    EXPECT_TRUE(rig.ui.IsShown("DailyRewardPanel", "")) << "the day's reward comes first";
    EXPECT_FALSE(rig.ui.IsShown("HomePanel", ""));
    EXPECT_TRUE(GameDataManager::Ins()->IsFirstTimesHome())
        << "the hints wait for the next opening";
    // This closes the reward, clears the claim and opens home, which makes it the first real visit
    // and the one that shows the hints.
    ASSERT_TRUE(rig.ReachHome());
    rig.tw.Step(3.2);
    EXPECT_TRUE(rig.ui.IsShown("HomePanel", "unlockHeroTutorial"));
    // The hints form a chain: dismissing the hero hint brings up the play hint, and dismissing
    // that ends it.
    ASSERT_TRUE(rig.ui.Click("HomePanel", "unlockHeroTutorial"));
    EXPECT_FALSE(rig.ui.IsShown("HomePanel", "unlockHeroTutorial"));
    EXPECT_TRUE(rig.ui.IsShown("HomePanel", "playTutorial"));
    ASSERT_TRUE(rig.ui.Click("HomePanel", "playTutorial"));
    EXPECT_FALSE(rig.ui.IsShown("HomePanel", "playTutorial"));
    // A further Init stands for the next opening of home.
    HomePanelController::Ins()->Init({});
    EXPECT_FALSE(rig.ui.IsShown("HomePanel", "unlockHeroTutorial")) << "only the first visit";
}

}  // namespace

namespace {

// Home normally gives way to a claimable reward. After the back button it has to stay even though
// the claim is still open, or the player would be sent straight back to the calendar.
TEST(HomePanel, LeavingTheDailyRewardUnclaimedComesBackHome) {
    eng::LogCapture quiet;
    shell_test::ShellRig rig(true);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui.IsShown("DailyRewardPanel", ""); }, 5));
    // Lets the splash go before the back button is clicked.
    rig.tw.Step(3.2);
    ASSERT_TRUE(rig.ui.Click("DailyRewardPanel", "backButton"));
    rig.tw.Step(0.6);
    EXPECT_TRUE(rig.ui.IsShown("HomePanel", "")) << "the calendar must not hold the player";
    EXPECT_FALSE(rig.ui.IsShown("DailyRewardPanel", ""));
    EXPECT_TRUE(GameDataManager::Ins()->CanClaimDailyReward()) << "still there to claim";
}

}  // namespace
