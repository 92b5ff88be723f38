// The match from its end to what follows: the KO sequence, time-up, the story revive offer, the
// survival result, the end popups with their payouts, the pause popup and the ways out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudTestKit.h"
#include "game/match/StoryModeData.h"
#include "game/match/WinPopup.h"
#include "game/online/AdManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/ProgressBoot.h"
#include "platform/log/Log.h"

namespace hud_test {
namespace {

using Ending = GameUIController::Ending;

// Every scene move a test can cause ends up in one list, by two routes: the UI link notes the
// scene name it was asked for, and the registered game scene notes "Game" when it is really
// loaded. Tests compare the whole list, so an extra or missing move fails as surely as a wrong
// one.
class MatchFlowTest : public HudFixture {
protected:
    MatchFlowTest() {
        // This route records at once, inside the call that asks to leave. The scene registered on
        // the next line records only when a frame runs, so tests that expect "Game" step one frame
        // before they look.
        UILinks::Get().loadScene = [this](std::string_view scene) { loaded.emplace_back(scene); };
        tw.World().RegisterScene("GameScene", [this](eng::World&) { loaded.emplace_back("Game"); });
        dead = &tw.World().CreateGameObject("Dead").transform();
        // The knock-back is measured from this x of 5: ten units to the left ends at -5.
        dead->SetPosition({5, -6, 0});
        fighters.playerTransform = &tw.World().CreateGameObject("Player").transform();
    }

    // The saved data, the roster and the story and survival data, as the start-up makes them.
    GameDataManager& Boot() {
        // Tests that need saved data call this before they open the HUD. The reference is to the
        // game's single data manager, the one the win popup pays into, so balances read through it
        // are the live ones.
        EXPECT_TRUE(BootProgress(tw.World()));
        return *GameDataManager::Ins();
    }
    // The game's ad manager over the test world's scripted kit.
    void StartAds() {
        tw.World().Instantiate(
            [](eng::GameObject& go) {
                auto& ads = go.AddComponent<API::Ads::AdManager>();
                ads.curSetting.SDK_KEY_MEDIATION = "test";
                ads.curSetting.IsRefocusShowAds = false;
                ads.needDontDestroy = true;
            },
            "AdManager");
        // The manager gets two frames to come up before a test asks it for anything.
        tw.StepFrames(2);
    }
    bool Shown(std::string_view popup) const {
        // A popup that has no object yet counts as not shown, and so does one whose object exists
        // but is inactive.
        const eng::GameObject* o = ui.Panel(popup);
        return o && o->ActiveInHierarchy();
    }
    // The match as far as its win popup, the player alive.
    WinPopup& Win() {
        // A full match start on each call, so a test may win several times in a row and keep the
        // saved data and counts between the wins.
        OpenHud();
        StepToGameStart();
        fighters.enemyDead = true;
        // Goes straight to the result. CheckEndGame would play the KO sequence first and need
        // almost three seconds more before the popup.
        hud->CheckWinOrLose();
        tw.Step(0.6);  // the popup's opening animation
        auto* win = manager->GetPanel<WinPopup>(PanelNames::WIN_POPUP);
        EXPECT_TRUE(win && Shown(PanelNames::WIN_POPUP));
        return *win;
    }
    std::string Text(std::string_view element) const {
        return ui.TextOf(PanelNames::WIN_POPUP, element);
    }
    bool WinShows(std::string_view element) const {
        return ui.IsShown(PanelNames::WIN_POPUP, element);
    }

    std::vector<std::string> loaded;  // scene moves: "HomeScene" through the loading screen, "Game"
    eng::Transform* dead = nullptr;
};

// --- endings ---

TEST_F(MatchFlowTest, AKnockoutPlaysItsSequenceThenTheWinPopupAndPauseIsRefused) {
    OpenHud();
    StepToGameStart();
    fighters.enemyDead = true;
    // The clock is stopped before the knockout is reported, so the steps below measure the KO
    // sequence alone.
    hud->StopDecreaseTime();
    hud->CheckEndGame(*dead, /*isRight=*/true);
    EXPECT_EQ(hud->MatchEnding(), Ending::Knockout);
    tw.Step(1.1);
    EXPECT_TRUE(ui.IsShown(kPanel, "endgameHolder"));
    // Time since the knockout is now 1.5 seconds: the sign was up at 1.1, the body has finished
    // sliding, and by 2.8 the sign is gone and the popup open.
    tw.Step(0.4);
    EXPECT_NEAR(dead->Position().x, -5, 0.01) << "ten units back from its facing";
    // The click has to land, which shows that the pause itself is refused and not that the button
    // was out of reach.
    EXPECT_TRUE(ui.Click(kPanel, "pauseButton"));
    EXPECT_FALSE(hud->IsPaused());
    tw.Step(1.3);
    EXPECT_FALSE(ui.IsShown(kPanel, "endgameHolder"));
    EXPECT_TRUE(Shown(PanelNames::WIN_POPUP));
    EXPECT_EQ(hud->EndPopup(), PanelNames::WIN_POPUP);
    EXPECT_TRUE(hud->PlayerWon());
}

TEST_F(MatchFlowTest, TimeUpLosesWhateverTheHealthAndOpensTheLosePopupOnAFrozenStage) {
    OpenHud();
    StepToGameStart();
    // Health is a fraction, so 1 is a full bar.
    fighters.playerHealth = 1;  // the opponent is all but down: still a loss
    // One second is left, so the single step below runs the clock out.
    hud->time_ = 1;
    tw.Step(1.0);
    EXPECT_EQ(hud->MatchEnding(), Ending::TimeUp);
    EXPECT_EQ(tw.Time().TimeScale(), 0);
    EXPECT_TRUE(ui.IsShown(kPanel, "timesUp"));
    // Losing the window normally opens the pause popup, by a route that does not pass through the
    // pause button. It has to respect the ended match as well.
    hud->OnApplicationPause(true);
    EXPECT_FALSE(Shown(PanelNames::PAUSE_POPUP)) << "no pause after time-up";
    tw.Step(1.3);  // the sign and the second after it run in real time
    EXPECT_TRUE(Shown(PanelNames::LOSE_POPUP));
    EXPECT_EQ(tw.Time().TimeScale(), 0) << "the stage stays frozen under the popup";
    EXPECT_FALSE(hud->PlayerWon());

    EXPECT_TRUE(ui.Click(PanelNames::LOSE_POPUP, "replayButton"));
    // The replay restores the time scale in the click itself, before the scene loads. Otherwise
    // the new match would start on a frozen stage.
    EXPECT_EQ(tw.Time().TimeScale(), 1);
    tw.StepFrames(1);  // scenes load between frames
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

TEST_F(MatchFlowTest, AStoryDeathIsOfferedOneReviveAndTheSecondDeathEndsTheMatch) {
    GameManager::gameMode = GamePlayMode::Story;
    OpenHud();
    StepToGameStart();
    fighters.playerDead = true;
    hud->CheckEndGame(*dead, false);
    // The offer comes between 1.4 and 1.6 seconds after the death, so the two steps check both
    // that it waits and that it arrives.
    tw.Step(1.4);
    EXPECT_FALSE(Shown(PanelNames::REVIVAL_POPUP));
    tw.Step(0.2);
    ASSERT_TRUE(Shown(PanelNames::REVIVAL_POPUP));
    // While the offer is open the match has no ending yet, which is what lets a revive carry on
    // with the same match.
    EXPECT_EQ(hud->MatchEnding(), Ending::None);

    hud->AcceptRevive();  // what a watched video does
    EXPECT_EQ(fighters.Count("revive"), 1);
    // Accepting only asks the fighters to revive. The test then plays their part: it clears the
    // death and calls CharacterRevive, and that call has to leave pausing allowed and the clock
    // running.
    fighters.playerDead = false;
    hud->CharacterRevive();
    EXPECT_TRUE(hud->isAbleToPause);
    EXPECT_TRUE(hud->IsClockRunning());

    fighters.playerDead = true;
    hud->StopDecreaseTime();
    hud->CheckEndGame(*dead, false);
    // The ending is set at once this time. On the first death it was still None even after the
    // offer had opened.
    EXPECT_EQ(hud->MatchEnding(), Ending::Knockout) << "no second offer";
    tw.Step(3.0);
    EXPECT_TRUE(Shown(PanelNames::LOSE_POPUP));
}

TEST_F(MatchFlowTest, RefusingTheReviveEndsTheMatchOnce) {
    GameManager::gameMode = GamePlayMode::Story;
    OpenHud();
    StepToGameStart();
    fighters.playerDead = true;
    hud->CheckEndGame(*dead, false);
    tw.Step(2.2);
    ASSERT_TRUE(ui.Click(PanelNames::REVIVAL_POPUP, "nothanksButton"));
    // The refusal settles the ending in the click, before the popup has closed, so the late tap on
    // the other button finds the match already over.
    EXPECT_EQ(hud->MatchEnding(), Ending::Knockout);
    // The result of the click is left unchecked on purpose: whether or not it lands, the count of
    // revives below must stay at zero.
    ui.Click(PanelNames::REVIVAL_POPUP, "reviveButton");  // while it closes: too late
    tw.Step(3.0);
    EXPECT_TRUE(Shown(PanelNames::LOSE_POPUP));
    EXPECT_EQ(fighters.Count("revive"), 0);
}

TEST_F(MatchFlowTest, SurvivalPointsCountTheBeatenOpponentsAndTheHealthLeft) {
    const struct {
        int stage;
        float health;
        int kill, healthPoints;
    } cases[] = {
        {1, 0.0f, 0, 0},    {1, 1.0f, 0, 0},  {2, 1.0f, 10, 100}, {3, 0.5f, 30, 100},
        {4, 0.5f, 60, 150}, {4, 0.0f, 60, 0}, {4, 0.013f, 60, 6},  // ceil of 1.3 is 2, for three
                                                                   // beaten opponents
    };
    // Beaten opponents are the stage less one, and each is worth ten points more than the one
    // before: stage 4 gives 10 + 20 + 30 = 60. Health points are the health percentage, rounded
    // up, times the beaten opponents: 0.5 at stage 4 gives 50 * 3 = 150. At stage 1 nobody is
    // beaten, so even full health gives nothing.
    for (const auto& c : cases) {
        const auto points = GameUIController::SurvivalResult(c.stage, c.health);
        EXPECT_EQ(points.kill, c.kill) << "stage " << c.stage << " health " << c.health;
        EXPECT_EQ(points.health, c.healthPoints) << "stage " << c.stage << " health " << c.health;
    }
}

TEST_F(MatchFlowTest, StarsRewardHealthLeftAndAQuickWin) {
    OpenHud();
    const struct {
        float health;
        int timeLeft;
        int stars;
    } cases[] = {
        {1.0f, 210, 3}, {0.3f, 31, 3}, {0.29f, 31, 2}, {0.3f, 30, 2}, {0.29f, 30, 1}, {0, 0, 1},
    };
    // One star is certain, one more comes for health of at least 0.3 and one for more than 30
    // seconds left. The rows sit on both edges: 0.3 counts but 0.29 does not, 31 counts but 30
    // does not.
    for (const auto& c : cases) {
        fighters.playerHealth = c.health;
        hud->time_ = c.timeLeft;
        EXPECT_EQ(hud->CheckStar(), c.stars) << c.health << " health, " << c.timeLeft << " s left";
    }
}

// --- leaving ---

TEST_F(MatchFlowTest, NextLevelPlaysTheNextStoryLevelAndGoesHomeAfterTheLast) {
    Boot();
    StoryModeData& story = *StoryModeData::Ins();
    OpenHud();
    story.PlayLevel(1, 3);
    // The last level of the last map has no successor, so home is the only way on.
    story.PlayLevel(story.MapCount(), story.LevelPerMapCount());
    hud->NextLevel();
    EXPECT_EQ(loaded, (std::vector<std::string>{"HomeScene"}));

    loaded.clear();
    story.PlayLevel(1, 3);
    hud->NextLevel();
    // The current level moves from 3 to 4 inside NextLevel, ahead of the scene load, so the match
    // that loads already finds the new one.
    EXPECT_EQ(StoryModeData::CurrentStoryLevel().level, 4);
    tw.StepFrames(1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Game"}));
}

TEST_F(MatchFlowTest, ThePausePopupResumesReplaysOrGoesHomeAsTheModeAllows) {
    const struct {
        GamePlayMode mode;
        bool replay;
        bool asks;  // home asks first
    } cases[] = {
        {GamePlayMode::Versus, true, true},
        {GamePlayMode::Survival, false, true},
        {GamePlayMode::Trainning, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.mode));
        GameManager::gameMode = c.mode;
        loaded.clear();
        OpenHud();
        StepToGameStart();
        EXPECT_TRUE(ui.Click(kPanel, "pauseButton"));
        tw.Step(0.6);
        EXPECT_EQ(ui.IsShown(PanelNames::PAUSE_POPUP, "replayButton"), c.replay);
        EXPECT_TRUE(ui.Click(PanelNames::PAUSE_POPUP, "backToHomeButton"));
        tw.Step(0.6);
        EXPECT_EQ(Shown(PanelNames::YES_OR_NO_POPUP), c.asks);
        // Where home asks first, nothing may have loaded yet. Where it does not, the move must
        // already be recorded, so an empty list has to match the asks column in both cases.
        EXPECT_EQ(loaded.empty(), c.asks);
        if (c.asks) {
            // Answering no closes only the question. The pause popup is still there underneath and
            // can resume the match.
            EXPECT_TRUE(ui.Click(PanelNames::YES_OR_NO_POPUP, "noButton"));
            tw.Step(0.6);
            EXPECT_TRUE(ui.Click(PanelNames::PAUSE_POPUP, "resumeButton"));
            tw.Step(0.6);
            EXPECT_EQ(tw.Time().TimeScale(), 1);
            EXPECT_FALSE(hud->IsPaused());
        }
        // A case that goes home without asking never presses resume, so the time scale is put back
        // by hand for whatever follows.
        tw.Time().SetTimeScale(1);
    }
}

TEST_F(MatchFlowTest, LeavingTheWindowWhileAnAdHasThePlayerOutDoesNotPause) {
    StartAds();
    OpenHud();
    StepToGameStart();
    // The same call is made twice with only this flag changed, so the flag alone decides whether
    // leaving the window pauses.
    API::Ads::AdManager::Ins()->SetIsAdsLeaveApp(true);
    hud->OnApplicationPause(true);
    EXPECT_FALSE(hud->IsPaused());
    API::Ads::AdManager::Ins()->SetIsAdsLeaveApp(false);
    hud->OnApplicationPause(true);
    EXPECT_TRUE(hud->IsPaused());
    EXPECT_TRUE(Shown(PanelNames::PAUSE_POPUP));
}

TEST_F(MatchFlowTest, TheFirstBattleLoseOffersOnlyHome) {
    GameManager::gameMode = GamePlayMode::FirstBattle;
    OpenHud();
    fighters.playerDead = true;
    hud->CheckWinOrLose();
    tw.Step(0.6);
    EXPECT_FALSE(ui.IsShown(PanelNames::LOSE_POPUP, "replayButton"));
    EXPECT_TRUE(ui.Click(PanelNames::LOSE_POPUP, "backToHomeButton"));
    // Home is reached by the one click, with no question between, unlike leaving from the pause
    // popup in Versus.
    EXPECT_EQ(loaded, (std::vector<std::string>{"HomeScene"}));
}

// --- the win popup's payouts ---

TEST_F(MatchFlowTest, AVersusWinPaysWhileTheDailyCountLastsAndNoThanksPaysItOnce) {
    GameDataManager& data = Boot();
    GameManager::ChooseDifficultyVersus(VersusDifficult::Hard);
    // Exactly one paid Hard win is left today, so the first win pays and the second finds the
    // count used up.
    data.SetVersusHardRewardTimes(1);
    const int gold = data.Gold(), ruby = data.Ruby();
    WinPopup& win = Win();
    EXPECT_EQ(Text("goldRewardAmount"), "350");
    EXPECT_EQ(Text("gemRewardAmount"), "3");
    EXPECT_FALSE(WinShows("normalButtonsHolder")) << "leaving waits for a claim";
    // The count drops when the popup opens, not when the reward is claimed, so leaving without a
    // claim does not save the paid win for later.
    EXPECT_EQ(data.GetVersusModeTimesRemain(VersusDifficult::Hard), 0);
    EXPECT_TRUE(ui.Click(PanelNames::WIN_POPUP, "noThanksButton"));
    EXPECT_EQ(data.Gold(), gold + 350);
    EXPECT_EQ(data.Ruby(), ruby + 3);
    EXPECT_TRUE(WinShows("normalButtonsHolder"));
    win.OnNoThanksClick();  // a late second tap
    EXPECT_EQ(data.Gold(), gold + 350);

    // The next Hard win of the day has nothing left to pay.
    WinPopup& next = Win();
    EXPECT_EQ(Text("goldRewardAmount"), "0");
    EXPECT_EQ(Text("gemRewardAmount"), "0");
    // With nothing to claim, the leave buttons do not wait, and there is no doubling to offer.
    EXPECT_TRUE(WinShows("normalButtonsHolder"));
    EXPECT_FALSE(WinShows("claimX2Button"));
    // Claiming directly, past the hidden buttons, must not pay either.
    next.Claim(1);
    EXPECT_EQ(data.Gold(), gold + 350);
}

TEST_F(MatchFlowTest, AWatchedVideoDoublesTheRewardExactlyOnce) {
    GameDataManager& data = Boot();
    StartAds();
    GameManager::ChooseDifficultyVersus(VersusDifficult::Hard);
    const int gold = data.Gold(), ruby = data.Ruby();
    WinPopup& win = Win();
    EXPECT_TRUE(ui.Click(PanelNames::WIN_POPUP, "claimX2Button"));
    tw.StepFrames(5);  // the network check, the video, its answer
    // Both parts are doubled: 2 * 350 gold and 2 * 3 ruby.
    EXPECT_EQ(data.Gold(), gold + 700);
    EXPECT_EQ(data.Ruby(), ruby + 6);
    EXPECT_TRUE(win.isWatchAds);
    EXPECT_EQ(Text("goldRewardAmount"), "700");
    win.OnClaimX2Click();  // a second video after the claim pays nothing
    tw.StepFrames(5);
    win.OnNoThanksClick();
    EXPECT_EQ(data.Gold(), gold + 700);
    EXPECT_EQ(data.Ruby(), ruby + 6);
}

TEST_F(MatchFlowTest, WithoutAWatchedVideoTheDoublingPaysNothingAndTheButtonsStay) {
    const struct {
        const char* why;
        bool ads;
        bool online;
        eng::ScriptedAds::Ending ending;
    } cases[] = {
        {"no advertising", false, true, eng::ScriptedAds::Ending::Completes},
        {"offline", true, false, eng::ScriptedAds::Ending::Completes},
        {"closed early", true, true, eng::ScriptedAds::Ending::Abandons},
    };
    GameDataManager& data = Boot();
    bool adsStarted = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The row without advertising has to come first: once started, the manager stays for the
        // rest of the test. It is started only once, however many rows need it.
        if (c.ads && !adsStarted) {
            StartAds();
            adsStarted = true;
        }
        tw.Network().reachable = c.online;
        tw.Ads().ending = c.ending;
        const int gold = data.Gold();
        WinPopup& win = Win();
        EXPECT_TRUE(ui.Click(PanelNames::WIN_POPUP, "claimX2Button"));
        tw.StepFrames(5);
        EXPECT_EQ(data.Gold(), gold);
        EXPECT_FALSE(win.isWatchAds);
        // The reward is still open after a failed try, so the player can try the video again or
        // take the plain amount.
        EXPECT_TRUE(WinShows("claimX2Button"));
        EXPECT_TRUE(WinShows("noThanksButton"));
        if (!c.online || !c.ads) {
            EXPECT_TRUE(Shown(PanelNames::MESSAGE_POPUP)) << "the player is told why";
        }
        // Closed so that the next row sees only a message of its own.
        manager->CloseUI(PanelNames::MESSAGE_POPUP);
    }
}

TEST_F(MatchFlowTest, StoryWinsPayByTheLevelAndTheFirstShowsItsHintOnce) {
    GameDataManager& data = Boot();
    const struct {
        int level;
        const char* gold;
        const char* ruby;
        bool rubyShown;
        bool hint;
    } cases[] = {
        {9, "500", "5", true, true},
        {6, "350", "2", true, false},
        {4, "200", "0", false, false},
    };
    // The order of the rows matters for the hint: only the first win of the save shows it,
    // whichever level that is. The amounts follow the level: most at 9, less at 6, and at 4 gold
    // alone, with the ruby part hidden instead of showing a zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        StoryModeData::Play(2, c.level);
        Win();
        EXPECT_EQ(Text("goldRewardAmount"), c.gold);
        EXPECT_EQ(WinShows("gemReward"), c.rubyShown);
        if (c.rubyShown) {
            EXPECT_EQ(Text("gemRewardAmount"), c.ruby);
        }
        // The next button belongs to the leave buttons, which appear only after a claim.
        EXPECT_TRUE(ui.Click(PanelNames::WIN_POPUP, "noThanksButton"));
        EXPECT_TRUE(WinShows("nextButton"));
        EXPECT_EQ(WinShows("tutorialButton"), c.hint);
    }
    EXPECT_FALSE(data.IsFirstTimesWin());
}

TEST_F(MatchFlowTest, TheFirstBattlePaysAtOnceWithoutDoubling) {
    GameDataManager& data = Boot();
    GameManager::gameMode = GamePlayMode::FirstBattle;
    const int gold = data.Gold();
    Win();
    // The gold is in the balance before any button is pressed. The claim button below only leaves
    // for home, so the balance must be the same after it.
    EXPECT_EQ(data.Gold(), gold + 250);
    EXPECT_FALSE(data.IsFirstTimesPlayed());
    EXPECT_TRUE(WinShows("normalClaimButton"));
    EXPECT_FALSE(WinShows("claimX2Button"));
    EXPECT_FALSE(WinShows("nextButton"));
    EXPECT_TRUE(ui.Click(PanelNames::WIN_POPUP, "normalClaimButton"));
    EXPECT_EQ(data.Gold(), gold + 250);
    EXPECT_EQ(loaded, (std::vector<std::string>{"HomeScene"}));
}

TEST_F(MatchFlowTest, TheFourthWinAsksForARatingUnlessThePlayerRated) {
    Boot();
    std::vector<bool> asked;
    for (int win = 1; win <= 5; ++win) {
        Win();
        asked.push_back(Shown(PanelNames::MESSAGE_POPUP));
        // Without this the question from the fourth win could still be open and be counted for the
        // fifth.
        manager->CloseUI(PanelNames::MESSAGE_POPUP);
    }
    EXPECT_EQ(asked, (std::vector<bool>{false, false, false, true, false}));
    tw.Prefs().SetInt("IsRate", 1);
    // Wins six to eight reach the next time the question would be due, four wins after the last.
    for (int win = 6; win <= 8; ++win)
        Win();
    EXPECT_FALSE(Shown(PanelNames::MESSAGE_POPUP)) << "the eighth win, but already rated";
}

TEST_F(MatchFlowTest, AWinReportsItsQuests) {
    GameDataManager& data = Boot();
    GameManager::ChooseDifficultyVersus(VersusDifficult::Extreme);
    Win();
    // One win moves all of these by one step, whether the quest needs one win, five or twenty. The
    // quest for another difficulty must not move.
    for (QuestID quest : {QuestID::DAILY_WIN_ONE_GAME, QuestID::DAILY_WIN_FIVE_GAMES,
                          QuestID::DAILY_PLAY_VERSUS_EXTREME_ONE_TIMES,
                          QuestID::ACHIEVEMENT_WIN_20_VERSUS_EXTREME}) {
        EXPECT_EQ(data.GetQuestProgress(quest), 1) << ToString(quest);
    }
    EXPECT_EQ(data.GetQuestProgress(QuestID::DAILY_PLAY_VERSUS_EASY_ONE_TIMES), 0);
}

}  // namespace
}  // namespace hud_test
