/*
 * Plays survival mode through its panels: the main panel with leaderboard and chances, the boost
 * and purchase popups, the reward table and the result of a run. The panels draw on the survival
 * data and GameManager, so the tests change those by clicking and read the effect both on screen
 * and in the data. Videos and score posts are answered by the test, which lets it play their
 * failure too. Opening a panel again is what refreshes it after a change made behind its back.
 */
#include <gtest/gtest.h>

#include "ModePanelKit.h"
#include "game/match/LeaderboardEntry.h"
#include "game/match/ModePanelParts.h"
#include "game/match/SurvivalPanel.h"
#include "game/match/SurvivalPopups.h"
#include "game/match/SurvivalResultPopup.h"
#include "game/ui/MessagePopup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// Positions count from 0 and scores fall by one, so the list is already in order: P0 with 1000, P1
// with 999 and so on.
Leaderboard Entries(int n) {
    Leaderboard out;
    for (int i = 0; i < n; ++i)
        out.push_back({i, "P" + std::to_string(i), 1000 - i});
    return out;
}

class SurvivalPanelTest : public ModePanelFixture {
public:
    std::string Text(std::string_view panel, std::string_view element) {
        return ui.TextOf(panel, element);
    }
    // A failed ASSERT only leaves this helper and not the test that called it, so the message
    // names the element for the failures that follow.
    void Tap(std::string_view panel, std::string_view element) {
        ASSERT_TRUE(ui.Click(panel, element)) << panel << "/" << element;
        Settle();
    }
};

TEST_F(SurvivalPanelTest, ChancesRunOutThenPurchasesAddThemAtTheShownPrices) {
    // The first list is the leaderboard and the second holds the player's own entry.
    Open("SurvivalPanel", {Entries(3), Entries(1)});
    EXPECT_EQ(Text("SurvivalPanel", "chanceRemainText"), "REMAIN CHANCES: 3");
    EXPECT_EQ(Text("SurvivalPanel", "fightText"), "FIGHT");
    for (int run = 0; run < 3; ++run) {
        Tap("SurvivalPanel", "fightButton");
        ASSERT_TRUE(ui.IsShown("SurvivalBoostPopup", "")) << run;
        // The run starts here and not with the tap on the panel, which only opens the boost popup.
        // Closing that popup without fighting would spend no chance.
        Tap("SurvivalBoostPopup", "fightButton");
        manager->CloseUI("SurvivalBoostPopup");
        Settle();
    }
    EXPECT_EQ(scenes, (std::vector<std::string>(3, "SurvivalScene")));
    EXPECT_EQ(quests, (std::vector<std::string>(3, "DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES")));
    EXPECT_EQ(Survival().SurvivalChanceUseRemain(), 0);
    // Opened without new lists, only to draw the chances again. With none left, the fight button
    // changes into the way to buy more.
    Open("SurvivalPanel");
    EXPECT_EQ(Text("SurvivalPanel", "fightText"), "BUY MORE");
    EXPECT_EQ(Text("SurvivalPanel", "chanceRemainText"), "REMAIN CHANCES: 0");

    // One row for each visit to the popup. A null price marks the last, where no purchase is left:
    // the holder with the price gives way to the other one, and the button only closes the popup.
    const struct {
        const char* remain;
        const char* price;
        const char* button;
    } steps[] = {{"REMAINING PURCHASE: 2/2", "10", "Purchase"},
                 {"REMAINING PURCHASE: 1/2", "20", "Purchase"},
                 {"REMAINING PURCHASE: 0/2", nullptr, "Close"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.remain);
        Tap("SurvivalPanel", "fightButton");
        ASSERT_TRUE(ui.IsShown("SurvivalBuyMoreChancePopup", ""));
        EXPECT_EQ(Text("SurvivalBuyMoreChancePopup", "chanceRemainText"), s.remain);
        EXPECT_EQ(Text("SurvivalBuyMoreChancePopup", "purchaseButtonText"), s.button);
        EXPECT_EQ(ui.IsShown("SurvivalBuyMoreChancePopup", "haveChanceHolder"), s.price != nullptr);
        EXPECT_EQ(ui.IsShown("SurvivalBuyMoreChancePopup", "noChanceHolder"), s.price == nullptr);
        if (s.price) {
            EXPECT_EQ(Text("SurvivalBuyMoreChancePopup", "valueText"), s.price);
        }
        Tap("SurvivalBuyMoreChancePopup", "purchaseButton");
        EXPECT_FALSE(ui.IsShown("SurvivalBuyMoreChancePopup", ""));
        // The panel below has to show the new count at once, without being opened again. In the
        // last round nothing was bought, so it stays at 0.
        EXPECT_EQ(Text("SurvivalPanel", "chanceRemainText"),
                  s.price ? "REMAIN CHANCES: 1" : "REMAIN CHANCES: 0");
        // Spend it, so the next tap asks to buy again.
        if (s.price)
            GameManager::BeginSurvivalMode();
        // The chance was spent directly in GameManager, so the panel is opened again to pick up
        // the count and offer buying once more.
        Open("SurvivalPanel");
    }
    EXPECT_EQ(Survival().SurvivalChanceBuyRemain(), 0);
}

TEST_F(SurvivalPanelTest, RowsAreBuiltOnceForTheFirstListAtMostAHundred) {
    auto& panel = *Open<SurvivalPanel>("SurvivalPanel", {Entries(150), Entries(1)});
    ASSERT_EQ(panel.rankingRowList.size(), 100u);
    // The content is as high as its rows: 100 rows of 55 make 5500. Row i sits at -55 * i, so the
    // last one is at -5445.
    EXPECT_FLOAT_EQ(panel.contentView->sizeDelta.y, 5500);
    for (int i : {0, 1, 99}) {
        EXPECT_FLOAT_EQ(eng::ui::RectTransform::Of(*panel.rankingRowList[i]).anchoredPosition.y,
                        -55.0f * static_cast<float>(i));
    }
    EXPECT_EQ(panel.PlayerEntry()->displayName, "P0");
    // The podium's rank backgrounds, then the list's near-black and the own row's grey.
    const auto rankColor = [](eng::GameObject& row) {
        return ModePanelParts::Find<eng::ui::Image>(row, "indexBackground")->color;
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rankColor(*panel.rankingRowList[i]), SurvivalPanel::kPodiumColors[i]) << i;
    EXPECT_EQ(rankColor(*panel.rankingRowList[3]), SurvivalPanel::listRankColor);
    // The own row is coloured by rank as well. P0 is first and gets the first podium colour; the
    // entry at position 40 below gets the plain one.
    EXPECT_EQ(rankColor(*panel.playerRow), SurvivalPanel::kPodiumColors[0]);
    Open("SurvivalPanel", {Entries(150), Leaderboard{{40, "P40", 960}}});
    EXPECT_EQ(rankColor(*panel.playerRow), SurvivalPanel::playerRankColor);
    // The position counts from 0 and the rank on screen from 1, so 40 becomes #41.
    EXPECT_EQ(Text("SurvivalPanel", "playerRow/rankText"), "#41");

    // A shorter list later shows only its own rows; no parameters keep the list shown.
    Open("SurvivalPanel", {Entries(7)});
    // The rows are kept for reuse and not destroyed: all 100 remain, and those from index 7 on are
    // only hidden.
    EXPECT_EQ(panel.rankingRowList.size(), 100u);
    EXPECT_TRUE(panel.rankingRowList[6]->ActiveInHierarchy());
    EXPECT_FALSE(panel.rankingRowList[7]->ActiveInHierarchy());
    Open("SurvivalPanel");
    EXPECT_EQ(panel.leaderBoard.size(), 7u);
    EXPECT_FALSE(ui.IsShown("SurvivalPanel", "emptyText"));
}

TEST_F(SurvivalPanelTest, AnEmptyLeaderboardSaysSoAndTheRestWorks) {
    // Set beforehand, so that the check below can tell a flag cleared on opening from one that was
    // never set.
    Survival().IsSyncDataComplete = true;
    // Has to exist before the panel opens, because the missing own entry is logged during the
    // opening.
    eng::LogCapture log;
    Open("SurvivalPanel", {Leaderboard{}, Leaderboard{}});
    EXPECT_TRUE(ui.IsShown("SurvivalPanel", "emptyText"));
    EXPECT_FALSE(Survival().IsSyncDataComplete) << "cleared when the panel opens";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NULL USER INFO"));
    EXPECT_EQ(Text("SurvivalPanel", "logginText"), "LOGGIN");
    Tap("SurvivalPanel", "rewardButton");
    ASSERT_TRUE(ui.IsShown("SurvivalRewardPopup", ""));
    auto* rewards = manager->GetPanel<SurvivalRewardPopup>("SurvivalRewardPopup");
    // One row for each reward tier, filled from the survival data and so present without any
    // leaderboard entries.
    ASSERT_EQ(rewards->rows.size(), 6u);
    EXPECT_EQ(rewards->rows[3].ranking->text, "TOP 4 - 10");
    EXPECT_EQ(rewards->rows[0].goldReward->text, "30000");
    EXPECT_EQ(rewards->rows[0].gemReward->text, "50");
}

TEST_F(SurvivalPanelTest, TheResultCountsUpThenOffersHomeAndAFailedPostSaysSo) {
    // The successful post comes first, while no message popup has been needed yet. The failing
    // round then has to bring it up.
    for (const bool posted : {true, false}) {
        SCOPED_TRACE(posted);
        LinkScorePosts(posted);
        postedScores.clear();
        Open("Gameplay/SurvivalResultPopup", {100, 160});
        // The sum of 100 and 160 is posted on opening, before the counting ends, so leaving early
        // cannot lose the score. The list was emptied for this round, so it also shows a single
        // post.
        EXPECT_EQ(postedScores, (std::vector<int>{260}));
        EXPECT_EQ(Survival().IsSyncDataComplete, posted);
        auto* message = manager->GetPanel<MessagePopup>("MessagePopup");
        // The popup may not have been created yet, and a null pointer counts as not shown.
        EXPECT_EQ(message && ui.IsShown("MessagePopup", ""), !posted);
        if (message && !posted) {
            EXPECT_EQ(message->currentMessageType, MessagePopupType::SurvivalError);
        }
        // The three counts take 6 s together. The extra second lets the last one finish and the
        // back button appear.
        tw.Step(7);  // three counts of 2 s of real time
        EXPECT_EQ(Text("Gameplay/SurvivalResultPopup", "killPointText"), "100");
        EXPECT_EQ(Text("Gameplay/SurvivalResultPopup", "hpRemainPointText"), "160");
        EXPECT_EQ(Text("Gameplay/SurvivalResultPopup", "totalPointText"), "260");
        EXPECT_TRUE(ui.IsShown("Gameplay/SurvivalResultPopup", "backButton"));
        if (message)
            manager->CloseUI("MessagePopup");
        manager->CloseUI("Gameplay/SurvivalResultPopup");
        Settle();
    }
}

TEST_F(SurvivalPanelTest, BoostsWaitForTheNextRunOfTheirOwnMode) {
    Open("SurvivalBoostPopup");
    Tap("SurvivalBoostPopup", "boostAttack");
    EXPECT_EQ(placements, (std::vector<std::string>{""}));
    FinishVideo(true);
    EXPECT_TRUE(ui.IsShown("SurvivalBoostPopup", "doneTickAttack"));
    // The boost is held in GameManager under its mode and not in the popup, which is why it
    // outlasts the popup being closed below.
    EXPECT_TRUE(GameManager::IsBoostBought(GamePlayMode::Survival, BoostType::Attack));
    EXPECT_FALSE(GameManager::IsBoostBought(GamePlayMode::Versus, BoostType::Attack));

    Open("VersusBoostPopup");
    EXPECT_FALSE(ui.IsShown("VersusBoostPopup", "doneTickAttack")) << "separate fields";
    Tap("VersusBoostPopup", "boostHealth");
    FinishVideo(false);
    EXPECT_FALSE(GameManager::IsBoostBought(GamePlayMode::Versus, BoostType::Health));

    // Reopened: still ticked; the player fighter's start takes it, once.
    manager->CloseUI("SurvivalBoostPopup");
    Settle();
    Open("SurvivalBoostPopup");
    EXPECT_TRUE(ui.IsShown("SurvivalBoostPopup", "doneTickAttack"));
    // Taking returns the boosts and clears them in one go. The first call yields the attack
    // fraction and the second 0, so one video cannot serve two runs.
    const GameManager::ModeBoosts taken = GameManager::TakeBoosts(GamePlayMode::Survival);
    EXPECT_FLOAT_EQ(taken.attack, GameManager::boostFraction);
    EXPECT_FLOAT_EQ(GameManager::TakeBoosts(GamePlayMode::Survival).attack, 0);
}

}  // namespace
