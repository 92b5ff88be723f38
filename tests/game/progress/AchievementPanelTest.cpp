// The quest panel: cards built from the two lists, progress shown up to the target, a claim paid
// once and at once, counting between openings, the daily reset, and the two tabs.
#include "game/progress/AchievementPanel.h"

#include <gtest/gtest.h>

#include "EconomyRig.h"
#include "game/progress/QuestCard.h"
#include "game/ui/PanelNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace economy_test {
namespace {

// Every test writes quest counts straight into the saved data, opens the panel through the canvas
// manager, and then reads the cards. Quest data is not pushed to the tests in any other way, so a
// test that changes it opens the panel again before it looks at the cards.
class QuestPanelTest : public EconomyFixture {
protected:
    // May be called repeatedly in one test. The tests go on using the pointer and card references
    // from the first opening, so they rely on the panel and its cards being kept, not rebuilt,
    // when it opens again. EXPECT_NE does not stop the test, so a null still reaches the caller.
    AchievementPanel* OpenQuests(QuestType tab = QuestType::DailyQuest) {
        auto* panel =
            Open<AchievementPanel>(PanelNames::ACHIEVEMENT_PANEL, {std::string("HomePanel"), tab});
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Looks through both sections, so the caller need not know which list a quest belongs to or
    // which tab is open.
    QuestCard& CardOf(AchievementPanel& panel, QuestID id) {
        for (MainQuest* section : {panel.dailyQuest.Get(), panel.achievementQuest.Get()}) {
            for (const auto& card : section->currentQuestCards) {
                if (card->data.id == id)
                    return *card;
            }
        }
        // The function must return a reference, so after recording the failure it hands back the
        // first daily card. That fallback needs at least one daily card to exist.
        ADD_FAILURE() << "no card for " << ToString(id);
        return *panel.dailyQuest->currentQuestCards.front();
    }
    // Both conditions count: a hidden button or a shown one that cannot be pressed gives false.
    bool Claimable(const QuestCard& card) const {
        return card.RewardButton->gameObject().ActiveSelf() && card.RewardButton->interactable;
    }
};

TEST_F(QuestPanelTest, CardsFollowTheListsAndShowProgressUpToTheTarget) {
    // Seven wins overshoot the target of five, so the card has to cap both its text, 5/5, and its
    // fill, 1.0.
    data->CompleteQuest(QuestID::DAILY_WIN_FIVE_GAMES, 7);
    data->CompleteQuest(QuestID::DAILY_PLAY_STORYMODE_THREE_TIMES, 1);
    AchievementPanel* panel = OpenQuests();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->dailyQuest->Quests(), nullptr);
    EXPECT_EQ(panel->dailyQuest->currentQuestCards.size(),
              panel->dailyQuest->Quests()->questItems.size());
    EXPECT_EQ(panel->dailyQuest->currentQuestCards.front()->data.id, QuestID::DAILY_WIN_ONE_GAME);

    QuestCard& five = CardOf(*panel, QuestID::DAILY_WIN_FIVE_GAMES);
    EXPECT_EQ(five.ProgressText->text, "5/5");
    EXPECT_FLOAT_EQ(five.ProgressImage->fillAmount, 1.0f);
    EXPECT_TRUE(Claimable(five));
    QuestCard& story = CardOf(*panel, QuestID::DAILY_PLAY_STORYMODE_THREE_TIMES);
    EXPECT_EQ(story.ProgressText->text, "1/3");
    // One third has no exact float value, hence the tolerance.
    EXPECT_NEAR(story.ProgressImage->fillAmount, 1.0f / 3, 1e-5);
    EXPECT_FALSE(Claimable(story));
    EXPECT_TRUE(ui.IsShown(PanelNames::ACHIEVEMENT_PANEL, "DailySection"));
    EXPECT_FALSE(ui.IsShown(PanelNames::ACHIEVEMENT_PANEL, "AchievementSection"));
}

TEST_F(QuestPanelTest, AClaimPaysOnceAndAtOnceAndTheCardShowsItsTick) {
    SpawnHeaderEffect();
    data->CompleteQuest(QuestID::DAILY_WIN_ONE_GAME, 1);
    AchievementPanel* panel = OpenQuests();
    QuestCard& card = CardOf(*panel, QuestID::DAILY_WIN_ONE_GAME);
    // Read before the claim, so the expected payout does not depend on what the claim does to the
    // card.
    const int reward = card.data.rewardItem.value;
    ASSERT_TRUE(ui.Click(card.RewardButton->gameObject()));
    EXPECT_TRUE(data->GetQuestClaimStatus(QuestID::DAILY_WIN_ONE_GAME));
    EXPECT_EQ(data->Gold(), reward) << "the header shows the payout at once";
    EXPECT_TRUE(card.Tick->ActiveSelf());
    EXPECT_FALSE(card.RewardButton->gameObject().ActiveSelf());

    // The button is hidden by now, so the press is made by calling the section's handler directly.
    panel->dailyQuest->ClaimQuestReward(card);  // a stale second press
    // Two seconds give a delayed second payout time to arrive before the balance is compared.
    tw.Step(2);
    EXPECT_EQ(data->Gold(), reward);
    OpenQuests();
    EXPECT_TRUE(card.Tick->ActiveSelf()) << "still claimed when opened again";
}

TEST_F(QuestPanelTest, AQuestShortOfItsTargetPaysNothing) {
    AchievementPanel* panel = OpenQuests();
    QuestCard& card = CardOf(*panel, QuestID::DAILY_WIN_FIVE_GAMES);
    // Bypasses the button, so the handler itself has to refuse a quest at 0 of 5.
    panel->dailyQuest->ClaimQuestReward(card);
    EXPECT_FALSE(data->GetQuestClaimStatus(QuestID::DAILY_WIN_FIVE_GAMES));
    EXPECT_EQ(data->Ruby(), 0);
}

TEST_F(QuestPanelTest,
       CountsMadeBetweenOpeningsShowWhenOpenedAgainAndTheDailyResetClearsOnlyDailies) {
    AchievementPanel* panel = OpenQuests(QuestType::Achievement);
    EXPECT_TRUE(ui.IsShown(PanelNames::ACHIEVEMENT_PANEL, "AchievementSection"));
    // Closed so that the counts below are made while no quest panel is open to follow them.
    manager->CloseUI(*panel);
    // Two versus wins at Hard, as the win popup counts them.
    for (int win = 0; win < 2; ++win) {
        data->CompleteQuest(QuestID::DAILY_WIN_ONE_GAME, 1);
        data->CompleteQuest(QuestID::DAILY_PLAY_VERSUS_HARD_ONE_TIMES, 1);
        data->CompleteQuest(QuestID::ACHIEVEMENT_WIN_20_VERSUS_HARD, 1);
    }
    data->CompleteQuest(QuestID::ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE, 1);
    OpenQuests();
    // The quest was counted twice against a target of one, so the text stops at 1/1, while the
    // achievement below shows both wins as 2/20.
    EXPECT_EQ(CardOf(*panel, QuestID::DAILY_PLAY_VERSUS_HARD_ONE_TIMES).ProgressText->text, "1/1");
    EXPECT_EQ(CardOf(*panel, QuestID::ACHIEVEMENT_WIN_20_VERSUS_HARD).ProgressText->text, "2/20");
    ASSERT_TRUE(ui.Click(CardOf(*panel, QuestID::DAILY_WIN_ONE_GAME).RewardButton->gameObject()));
    // The panel was opened on the daily tab, so the achievement's button is out of sight and the
    // claim goes through the handler.
    panel->achievementQuest->ClaimQuestReward(
        CardOf(*panel, QuestID::ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE));

    // This resets the data only; the opening that follows is what brings the cards up to date.
    data->ResetNewDay();
    OpenQuests();
    QuestCard& daily = CardOf(*panel, QuestID::DAILY_WIN_ONE_GAME);
    EXPECT_EQ(daily.ProgressText->text, "0/1");
    EXPECT_FALSE(daily.Tick->ActiveSelf());
    // The claim was undone together with the progress, so the quest must be earned again before it
    // can pay.
    EXPECT_FALSE(Claimable(daily));
    EXPECT_EQ(CardOf(*panel, QuestID::ACHIEVEMENT_WIN_20_VERSUS_HARD).ProgressText->text, "2/20");
    EXPECT_TRUE(CardOf(*panel, QuestID::ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE).Tick->ActiveSelf());
}

TEST_F(QuestPanelTest, TabsSwitchSectionsAndBackClosesThePanel) {
    AchievementPanel* panel = OpenQuests();
    ASSERT_TRUE(ui.Click(PanelNames::ACHIEVEMENT_PANEL, "TabAchievement"));
    EXPECT_TRUE(ui.IsShown(PanelNames::ACHIEVEMENT_PANEL, "AchievementSection"));
    EXPECT_FALSE(ui.IsShown(PanelNames::ACHIEVEMENT_PANEL, "DailySection"));
    ASSERT_TRUE(ui.Click(PanelNames::ACHIEVEMENT_PANEL, "BackButton"));
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
}

TEST_F(QuestPanelTest, TheHomeNoticesFollowClaimableQuestsOfTheirList) {
    // Asks afresh on each call; the first value is for the daily list and the second for the
    // achievements.
    const auto notices = [this] {
        return std::pair{AnyQuestClaimable(tw.World(), QuestType::DailyQuest),
                         AnyQuestClaimable(tw.World(), QuestType::Achievement)};
    };
    EXPECT_EQ(notices(), std::pair(false, false));
    data->CompleteQuest(QuestID::DAILY_WIN_ONE_GAME, 1);
    EXPECT_EQ(notices(), std::pair(true, false));
    // Progress stays at 1 of 1 after the claim, so the daily notice must go out because of the
    // claimed mark, not the count.
    data->ClaimQuest(QuestID::DAILY_WIN_ONE_GAME);
    data->CompleteQuest(QuestID::ACHIEVEMENT_CLEAR_MAP_2_STORY_MODE, 1);
    EXPECT_EQ(notices(), std::pair(false, true));
}

}  // namespace
}  // namespace economy_test
