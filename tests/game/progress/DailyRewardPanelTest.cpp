// The daily login calendar: the cards' looks through the week, one claim a day, the wrap from
// day 7 to day 1, and what each day pays through the reward popup.
#include "game/progress/DailyRewardPanel.h"

#include <gtest/gtest.h>

#include "EconomyRig.h"
#include "game/progress/DailyCard.h"
#include "game/ui/PanelNames.h"
#include "platform/ui/Image.h"

namespace economy_test {
namespace {

// The calendar depends on two saved values: the current reward day and whether today's claim is
// still open. The tests set or advance these, open the panel again, and compare the whole week as
// one string.
class DailyRewardTest : public EconomyFixture {
protected:
    DailyRewardPanel* OpenPanel() {
        auto* panel = Open<DailyRewardPanel>(PanelNames::DAILY_REWARD_PANEL);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // One letter per card: C claimed, A available, N not yet claimable.
    std::string Looks(const DailyRewardPanel& panel) const {
        std::string out;
        // The string follows the order of cardsInfo, so the first letter is day 1 only while that
        // list is in day order.
        for (const auto& info : panel.cardsInfo) {
            const DailyCard& card = *info.cardPanel;
            // Day 7 has its own, larger active sprite, so comparing it with the ordinary one would
            // read an available day 7 as N.
            const bool big = info.cardDay == 7;
            // Tested first, so a claimed card reads C whatever its sprite is. N is simply what
            // remains and does not check for a particular sprite.
            if (card.claimedBox->ActiveSelf())
                out += 'C';
            else if (card.cardImage->sprite == (big ? panel.activeSpriteBig : panel.activeSprite))
                out += 'A';
            else
                out += 'N';
        }
        return out;
    }
    bool ClaimShown() const { return ui.IsShown(PanelNames::DAILY_REWARD_PANEL, "claimButton"); }
    // Claims today's card and takes the reward popup's plain claim.
    void ClaimToday() {
        // A failed ASSERT leaves only this helper; the calling test runs on and fails at its own
        // checks.
        ASSERT_TRUE(ui.Click(PanelNames::DAILY_REWARD_PANEL, "claimButton"));
        // The popup must finish its opening animation before its button is pressed.
        Settle();
        ASSERT_TRUE(ui.Click(PanelNames::REWARD_POPUP, "ClaimButton"));
        Settle();
    }
    // Runs the reset directly and leaves the clock where it is.
    void NextDay() { data->ResetNewDay(); }
};

TEST_F(DailyRewardTest, FirstStartOffersDayOneOnly) {
    DailyRewardPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->cardsInfo.size(), 7u);
    EXPECT_EQ(Looks(*panel), "ANNNNNN");
    EXPECT_TRUE(ClaimShown());
}

TEST_F(DailyRewardTest, AClaimPaysTheDayOnceAndTheWeekMovesOn) {
    DailyRewardPanel* panel = OpenPanel();
    ClaimToday();
    EXPECT_EQ(data->Gold(), 100);
    EXPECT_FALSE(data->CanClaimDailyReward());
    EXPECT_EQ(data->CurrentDailyRewardDay(), 2);
    EXPECT_FALSE(panel->gameObject().ActiveSelf()) << "the popup's finish closed it";

    OpenPanel();
    // The current day is already 2, but today's claim is spent, so day 2 reads N until the reset
    // turns it into A.
    EXPECT_EQ(Looks(*panel), "CNNNNNN");
    EXPECT_FALSE(ClaimShown());
    NextDay();
    OpenPanel();
    EXPECT_EQ(Looks(*panel), "CANNNNN");
}

TEST_F(DailyRewardTest, ASecondTapBeforeThePopupCoversThePanelPaysNothingMore) {
    DailyRewardPanel* panel = OpenPanel();
    // No time passes between the two calls, so the popup cannot yet block the second one.
    panel->OnClickButtonClaim();
    panel->OnClickButtonClaim();
    Settle();
    ASSERT_TRUE(ui.Click(PanelNames::REWARD_POPUP, "ClaimButton"));
    Settle();
    EXPECT_EQ(data->Gold(), 100);
    EXPECT_EQ(data->CurrentDailyRewardDay(), 2);
}

TEST_F(DailyRewardTest, MissedDaysNeitherSkipNorResetTheCycle) {
    // The two resets below reopen the claim but leave the day at 3; only a claim moves it on.
    data->SetCurrentDailyRewardDay(3);
    NextDay();
    NextDay();
    DailyRewardPanel* panel = OpenPanel();
    EXPECT_EQ(Looks(*panel), "CCANNNN");
    ClaimToday();
    EXPECT_EQ(data->Ruby(), 3) << "day 3 pays its ruby";
    OpenPanel();
    EXPECT_EQ(Looks(*panel), "CCCNNNN");
}

TEST_F(DailyRewardTest, DaySevenPaysBothCurrenciesOnceThenTheWeekShowsClaimedUntilTheNextDay) {
    data->SetCurrentDailyRewardDay(7);
    DailyRewardPanel* panel = OpenPanel();
    EXPECT_EQ(Looks(*panel), "CCCCCCA");
    ClaimToday();
    EXPECT_EQ(data->Gold(), 1000);
    EXPECT_EQ(data->Ruby(), 10);
    EXPECT_EQ(data->CurrentDailyRewardDay(), 1) << "wrapped";
    OpenPanel();
    // Day 1 with today's claim spent is a special case: the week just finished must show as
    // claimed, not as seven days still to come.
    EXPECT_EQ(Looks(*panel), "CCCCCCC");
    EXPECT_FALSE(ClaimShown());
    NextDay();
    OpenPanel();
    EXPECT_EQ(Looks(*panel), "ANNNNNN");
    ClaimToday();
    // The 1000 from day 7 plus 100 for the new day 1.
    EXPECT_EQ(data->Gold(), 1100);
}

TEST_F(DailyRewardTest, TheClaimedStateSurvivesARestart) {
    OpenPanel();
    ClaimToday();
    // A new start on the same day: the store still says claimed.
    tw.Clock().Advance(3600);
    // Repeats the start-up step on the living object, which must not reopen the claim an hour
    // later.
    data->InitData();
    DailyRewardPanel* panel = OpenPanel();
    EXPECT_EQ(Looks(*panel), "CNNNNNN");
    EXPECT_FALSE(ClaimShown());
}

}  // namespace
}  // namespace economy_test
