// Start-up and scene moves: the first launch plays the tutorial, later launches go home behind
// the splash; moves between scenes keep the long-lived managers and drop the scene's objects.
#include <gtest/gtest.h>

#include "ShellRig.h"
#include "game/app/AppManager.h"
#include "game/app/GameHeader.h"
#include "game/app/HomeManager.h"
#include "game/app/HomePanelController.h"
#include "game/app/LoadingController.h"
#include "game/app/PanelOpener.h"
#include "game/app/SceneNames.h"
#include "game/audio/AudioController.h"
#include "game/match/GamePlayMode.h"
#include "game/match/GameUIController.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/UICanvasManager.h"
#include "platform/app/AppEvents.h"
#include "platform/log/Log.h"

namespace {

using shell_test::ShellRig;

// Asks the platform's audio whether the sound's source is playing, not the controller. A missing
// controller or sound also gives false.
bool MusicPlaying(ShellRig& rig, SoundName name) {
    AudioController* audio = AudioController::Ins();
    const Sound* s = audio ? audio->GetSound(name) : nullptr;
    return s && rig.tw.Audio().IsPlaying(s->source);
}

TEST(StartUp, TheFirstLaunchPlaysTheTutorialAndNeverShowsHome) {
    eng::LogCapture quiet;
    // False leaves the first-play flag untouched in the save, which is what sends start-up down
    // the tutorial path.
    ShellRig rig(false);
    rig.tw.StepFrames(2);
    LoadingController* loading = LoadingController::Ins();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->StartPath(), LoadingController::Path::FirstTime);
    EXPECT_TRUE(loading->IsSplashShown());
    EXPECT_FALSE(loading->IsOverlayShown());
    // Together with the two frames above this stays short of 2.5 s, so the scene must not have
    // changed yet; the wait below then allows one more second for it.
    rig.tw.Step(2.3);
    EXPECT_NE(rig.Scene(), SceneNames::GAME_SCENE) << "the splash fills for 2.5 s first";
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Scene() == SceneNames::GAME_SCENE; }, 1));
    rig.tw.StepFrames(2);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Tutorial);
    ASSERT_NE(GameManager::playerCharacter, nullptr);
    EXPECT_EQ(GameManager::playerCharacter->charName, "GOMUSS");
    EXPECT_FALSE(loading->IsSplashShown());
    // Home must not be built even for a moment behind the splash, since its start would run the
    // home logic for a player who has not finished the tutorial.
    EXPECT_EQ(HomePanelController::Ins(), nullptr) << "the home scene is never built";
    EXPECT_NE(GameUIController::Ins(), nullptr);
}

TEST(StartUp, ALaterLaunchLoadsHomeAtOnceAndTheMusicStartsWithTheFullBar) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    // Four frames are far less than the splash lasts, so home being active already shows that
    // loading does not wait for the bar.
    rig.tw.StepFrames(4);
    LoadingController* loading = LoadingController::Ins();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->StartPath(), LoadingController::Path::Normal);
    EXPECT_EQ(rig.Scene(), SceneNames::HOME_SCENE) << "home loads at once behind the splash";
    // The home panel, or the day's reward it hands over to at once.
    EXPECT_TRUE(rig.ui.IsShown("HomePanel", "") || rig.ui.IsShown("DailyRewardPanel", ""));
    EXPECT_TRUE(rig.ui.IsShown("GameHeader", "")) << "the header opens with the home scene";
    EXPECT_TRUE(loading->IsSplashShown());
    // The menu music is held back while the splash covers home, and is checked again once the
    // splash has gone.
    EXPECT_FALSE(MusicPlaying(rig, SoundName::MenuMusic));
    AppManager* app = AppManager::Ins();
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->isFirstLoad) << "the first home start clears it";
    // 3.1 s outlasts the 2.5 s fill and the splash's departure.
    rig.tw.Step(3.1);
    EXPECT_FALSE(loading->IsSplashShown());
    EXPECT_TRUE(MusicPlaying(rig, SoundName::MenuMusic));
}

TEST(StartUp, SceneMovesKeepTheManagersAndDropWhatBelongsToTheScene) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    ASSERT_TRUE(rig.ReachHome());
    // The references turn false when their object is destroyed, so they can be tested after the
    // move, where raw pointers would dangle. Those to the managers must stay true, and those to
    // the home panel and its canvas must turn false.
    const eng::Ref<AppManager> app(AppManager::Ins());
    const eng::Ref<GameDataManager> data(GameDataManager::Ins());
    const eng::Ref<HeroesData> roster(HeroesData::Ins());
    const eng::Ref<AudioController> audio(AudioController::Ins());
    const eng::Ref<LoadingController> loading(LoadingController::Ins());
    const eng::Ref<HomePanelController> home(HomePanelController::Ins());
    const eng::Ref<UICanvasManager> homeCanvas(UICanvasManager::Ins());
    ASSERT_TRUE(app && data && roster && audio && loading && home && homeCanvas);

    // The versus match takes its difficulty and opponent from these static settings, so they are
    // made before the game scene loads.
    GameManager::ChooseDifficultyVersus(VersusDifficult::Easy);
    GameManager::SetEnemyHeroVersusMode(Hero::Geta);
    UILinks::Get().loadScene(SceneNames::GAME_SCENE);
    rig.tw.StepFrames(1);
    EXPECT_TRUE(loading->IsOverlayShown());
    // With the frame above this comes to just under 2.5 s, so the old scene must still be active
    // under the overlay.
    rig.tw.Step(2.4);
    EXPECT_EQ(rig.Scene(), SceneNames::HOME_SCENE) << "the overlay shows 2.5 s before the move";
    ASSERT_TRUE(rig.StepUntil([&] { return rig.Scene() == SceneNames::GAME_SCENE; }, 1));
    rig.tw.StepFrames(2);
    EXPECT_FALSE(home) << "the home panel goes with its scene";
    EXPECT_FALSE(homeCanvas);
    EXPECT_NE(GameUIController::Ins(), nullptr);
    EXPECT_FALSE(loading->IsOverlayShown());
    for (bool kept : {bool(app), bool(data), bool(roster), bool(audio), bool(loading)})
        EXPECT_TRUE(kept) << "a long-lived manager went with the scene";

    // Home from a paused game: the time scale comes back to 1 and the menu music plays.
    rig.tw.World().GetTime().SetTimeScale(0);
    // The time scale is 0 at this point, so a wait counted in game time would never end.
    UILinks::Get().loadScene(SceneNames::HOME_SCENE);
    ASSERT_TRUE(rig.StepUntil([&] { return rig.ui.IsShown("HomePanel", ""); }, 4))
        << "a paused game still goes home: the overlay waits in real time";
    EXPECT_EQ(rig.tw.World().GetTime().TimeScale(), 1);
    EXPECT_TRUE(MusicPlaying(rig, SoundName::MenuMusic));
    // Loading home a second time must find the existing managers and not put new ones in their
    // place; the pointers are compared for that reason.
    EXPECT_EQ(AppManager::Ins(), app.Get());
    EXPECT_EQ(LoadingController::Ins(), loading.Get()) << "no second loading screen";
}

TEST(StartUp, HomeOpensThePanelThatFitsTheModeJustPlayed) {
    struct Case {
        GamePlayMode mode;
        const char* panel;  // the first panel when it exists
    };
    // The story panel comes with the story mode; until then home stands in for it.
    const Case cases[] = {
        {GamePlayMode::Versus, "HomePanel"},     {GamePlayMode::Trainning, "HomePanel"},
        {GamePlayMode::Tutorial, "HomePanel"},   {GamePlayMode::Survival, "HomePanel"},
        {GamePlayMode::Story, "StoryModePanel"},
    };
    for (const Case& c : cases) {
        eng::LogCapture quiet;
        ShellRig rig(true);
        ASSERT_TRUE(rig.ReachHome());
        // Set by hand in place of a finished match: the home scene reads the mode to choose its
        // first panel.
        GameManager::gameMode = c.mode;
        UILinks::Get().loadScene(SceneNames::HOME_SCENE);
        // Covers the 2.5 s of overlay and leaves time for the home scene to start.
        rig.tw.Step(3);
        UICanvasManager* manager = UICanvasManager::Ins();
        ASSERT_NE(manager, nullptr);
        // Only the story case names a panel of its own, with home as the fallback. Survival also
        // ends at home here, because no posted run is marked as it is in the survival return test.
        const bool exists = PanelOpener::Exists(*manager, c.panel);
        EXPECT_TRUE(rig.ui.IsShown(exists ? c.panel : "HomePanel", "")) << ToString(c.mode);
        EXPECT_TRUE(rig.ui.IsShown("GameHeader", "")) << ToString(c.mode);
    }
}

TEST(StartUp, TheHeaderFollowsTheBalances) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    ASSERT_TRUE(rig.ReachHome());
    GameDataManager* data = GameDataManager::Ins();
    ASSERT_NE(data, nullptr);
    // The texts are read with no frame stepped in between, so the header has to update within the
    // balance change itself: 120 - 20 gives 100 and 7 + 5 gives 12.
    data->SetGold(120);
    data->SetRuby(7);
    EXPECT_EQ(rig.ui.TextOf("GameHeader", "GoldText"), "120");
    EXPECT_EQ(rig.ui.TextOf("GameHeader", "RubyText"), "7");
    data->AddGold(-20);
    data->AddRuby(5);
    EXPECT_EQ(rig.ui.TextOf("GameHeader", "GoldText"), "100");
    EXPECT_EQ(rig.ui.TextOf("GameHeader", "RubyText"), "12");

    // Gone with its scene, the header no longer listens (a change must not reach a dead one).
    const std::size_t listeners = data->OnGoldChange.Count();
    GameManager::gameMode = GamePlayMode::Versus;
    GameManager::ChooseDifficultyVersus(VersusDifficult::Easy);
    GameManager::SetEnemyHeroVersusMode(Hero::Geta);
    UILinks::Get().loadScene(SceneNames::GAME_SCENE);
    rig.tw.Step(3);
    EXPECT_LT(data->OnGoldChange.Count(), listeners);
    // Raises the event once more with the header destroyed; a listener left behind would be called
    // here.
    data->AddGold(1);
}

TEST(StartUp, BackOnTheHomeScreenAsksBeforeQuitting) {
    eng::LogCapture quiet;
    ShellRig rig(true);
    ASSERT_TRUE(rig.ReachHome());
    rig.tw.Step(3.2);
    // True means the press was handled. The same call opens the question on home and, while the
    // question is open, answers it with no.
    ASSERT_TRUE(HomeManager::OnBackPressed(rig.tw.World()));
    rig.tw.Step(0.6);
    ASSERT_TRUE(rig.ui.IsShown("YesOrNoPopup", ""));
    EXPECT_EQ(rig.ui.TextOf("YesOrNoPopup", "mainText"), "DO YOU REALLY WANT TO QUIT THE GAME?");
    // Back again answers no.
    ASSERT_TRUE(HomeManager::OnBackPressed(rig.tw.World()));
    rig.tw.Step(0.6);
    EXPECT_FALSE(rig.ui.IsShown("YesOrNoPopup", ""));
    EXPECT_FALSE(eng::AppEvents::Of(rig.tw.World()).QuitRequested());

    // Asks a second time after the no, which shows that declining leaves the question usable. The
    // yes then requests the quit within the click, without a frame in between.
    ASSERT_TRUE(HomeManager::OnBackPressed(rig.tw.World()));
    rig.tw.Step(0.6);
    ASSERT_TRUE(rig.ui.Click("YesOrNoPopup", "yesButton"));
    EXPECT_TRUE(eng::AppEvents::Of(rig.tw.World()).QuitRequested());
}

TEST(StartUp, AProfileThatCouldNotBeUsedIsToldAtHome) {
    // The untroubled profile is the control: the same 6 s must pass with no message, so the popup
    // in the other run can be put down to the reported problem.
    for (const bool troubled : {false, true}) {
        SCOPED_TRACE(troubled);
        ShellRig rig(true, troubled ? "cannot use 'profile.db' (disk I/O error)" : "");
        ASSERT_TRUE(rig.ReachHome());
        // StepUntil returns whether the popup came, which must match whether a problem was passed
        // in.
        EXPECT_EQ(rig.StepUntil([&] { return rig.ui.IsShown("MessagePopup", ""); }, 6), troubled);
        if (!troubled)
            continue;
        auto* popup = UICanvasManager::Ins()->GetPanel<MessagePopup>(PanelNames::MESSAGE_POPUP);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->currentMessageType, MessagePopupType::ErrorOccur);
    }
}

}  // namespace
