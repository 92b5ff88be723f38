// The lucky wheel panel: the free spin's two-hour clock at its edges, across a restart and with
// the clock set back; spins by video; the drawn slot is the one that stops under the pointer and
// the one paid; nothing is pressed while the wheel turns.
#include "game/progress/LuckySpinPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "EconomyRig.h"
#include "game/progress/LuckySpinAnim.h"
#include "game/progress/RewardPopup.h"
#include "game/progress/SpineRewardItem.h"
#include "game/progress/Timer.h"
#include "game/ui/PanelNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace economy_test {
namespace {

constexpr const char* kSpin = "LuckySpinPanel";
// Seconds for the turn, the bounce back and a small margin. If the wheel's times grow, this must
// grow too, or the tests will read a wheel still moving.
constexpr double kWholeSpin = 10 + 3 + 0.2;

class LuckySpinTest : public EconomyFixture {
protected:
    LuckySpinPanel* OpenPanel() {
        auto* panel = Open<LuckySpinPanel>(kSpin, {std::string("HomePanel")});
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    // Ready takes both signs, a pressable button and a hidden countdown. A false result therefore
    // says that at least one is missing, not which.
    bool FreeReady(const LuckySpinPanel& p) const {
        return p.SpinFreeButton->interactable && !p.FreeSpinTimer->gameObject().ActiveSelf();
    }
    std::string TimerShows() const { return ui.TextOf(kSpin, "FreeSpinTimer"); }
    // The slot whose label is nearest the pointer.
    int SlotUnderPointer(const LuckySpinPanel& p) const {
        const eng::Vector2 pointer =
            eng::ui::RectTransform::Of(*ui.Find(kSpin, "Pointer")).CanvasPivot();
        int best = -1;
        float bestDistance = 1e9f;
        for (std::size_t i = 0; i < p.spinRewardItems.size(); ++i) {
            const eng::Vector2 at =
                eng::ui::RectTransform::Of(p.spinRewardItems[i]->gameObject()).CanvasPivot();
            if ((at - pointer).Length() < bestDistance) {
                bestDistance = (at - pointer).Length();
                best = static_cast<int>(i);
            }
        }
        return best;
    }
};

TEST_F(LuckySpinTest, TheFreeSpinLandsOnTheDrawnSlotAndPaysWhatThatSlotShows) {
    LuckySpinPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(FreeReady(*panel));
    ASSERT_TRUE(ui.Click(kSpin, "SpinFreeButton"));
    EXPECT_TRUE(panel->isSpinning);
    EXPECT_FALSE(panel->SpinFreeButton->interactable);
    // The countdown shows one second less than what is left: 7200 s reads 01:59:59, not 02:00:00.
    // It starts as the spin begins, not when the wheel stops.
    EXPECT_EQ(TimerShows(), "01:59:59");
    tw.Step(kWholeSpin);
    EXPECT_FALSE(panel->isSpinning);

    const int slot = panel->LastSlot();
    EXPECT_EQ(SlotUnderPointer(*panel), slot);
    const RewardItem& item = panel->Rewards()->ListReward[static_cast<std::size_t>(slot)];
    const std::string shown =
        panel->spinRewardItems[static_cast<std::size_t>(slot)]->quantitiesText->text;
    auto* popup = manager->GetPanel<RewardPopup>(PanelNames::REWARD_POPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().ActiveSelf());
    EXPECT_EQ(popup->type, item.type);
    // The label on the wheel, the popup's amount and the balance below all have to agree; a label
    // out of step with the reward list fails here.
    EXPECT_EQ(std::to_string(popup->quantities), shown);
    Settle();
    // The decline button appears after a delay, and the reward is paid when it is tapped.
    tw.Step(3.1);
    ASSERT_TRUE(ui.Click(PanelNames::REWARD_POPUP, "NoThanksButton"));
    Settle();
    // The wallet starts empty, so the balance equals the slot's value. Any kind other than gold is
    // looked up in ruby.
    EXPECT_EQ(item.type == ItemRewardType::gold ? data->Gold() : data->Ruby(), item.value);
}

TEST_F(LuckySpinTest, EverySlotOfAManySpinRunStopsUnderThePointerAndTheLastNeverWins) {
    LuckySpinPanel* panel = OpenPanel();
    std::set<int> drawn;
    // Video spins are used because the free one locks for two hours after a single use.
    for (int spin = 0; spin < 40; ++spin) {
        ASSERT_TRUE(ui.Click(kSpin, "WatchToSpinButton"));
        tw.Step(kWholeSpin);
        ASSERT_EQ(SlotUnderPointer(*panel), panel->LastSlot()) << "spin " << spin;
        drawn.insert(panel->LastSlot());
        // The popup of this spin is closed before the next click on the wheel's panel.
        manager->CloseUI(PanelNames::REWARD_POPUP);
    }
    // Slots are 45 degrees apart, which makes eight, numbered 0 to 7; the last is on the wheel but
    // must not be drawn.
    EXPECT_EQ(drawn.count(7), 0u);
    EXPECT_GE(drawn.size(), 5u) << "the draw moves around";
    EXPECT_EQ(videos.placements.front(), "SPIN");
}

TEST_F(LuckySpinTest, NothingIsPressedWhileTheWheelTurns) {
    LuckySpinPanel* panel = OpenPanel();
    ASSERT_TRUE(ui.Click(kSpin, "SpinFreeButton"));
    // Two seconds in, the wheel is still turning. The click results below are dropped because a
    // click may or may not land; what counts is that no video is asked for and the panel stays
    // open.
    tw.Step(2);
    (void)ui.Click(kSpin, "WatchToSpinButton");
    (void)ui.Click(kSpin, "BackButton");
    EXPECT_TRUE(videos.placements.empty());
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    tw.Step(kWholeSpin);
    manager->CloseUI(PanelNames::REWARD_POPUP);
    ASSERT_TRUE(ui.Click(kSpin, "BackButton"));
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
}

TEST_F(LuckySpinTest, AVideoThatDoesNotCompleteSpinsNothingAndWithoutTheServiceNothingHappens) {
    LuckySpinPanel* panel = OpenPanel();
    // The first half has a service that reports failure, the second has no service at all. In both
    // the button still takes the click, so the panel itself must decide not to spin, and must not
    // call an empty function.
    videos.mode = FakeVideos::Mode::Fail;
    ASSERT_TRUE(ui.Click(kSpin, "WatchToSpinButton"));
    EXPECT_FALSE(panel->isSpinning);
    UILinks::Get().watchRewardedVideo = nullptr;
    ASSERT_TRUE(ui.Click(kSpin, "WatchToSpinButton"));
    EXPECT_FALSE(panel->isSpinning);
}

struct ClockCase {
    const char* name;
    std::int64_t secondsLater;  // after the free spin, the app started again
    bool ready;
    const char* shown;  // the countdown, when not ready
};

class FreeSpinClock : public LuckySpinTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(FreeSpinClock, TheCountdownIsRebuiltFromTheSavedClock) {
    const ClockCase& c = GetParam();
    OpenPanel();
    // The spin saves its time here. Stepping frames does not move the wall clock, so the cases
    // count from this moment without the spin's own 13 seconds.
    ASSERT_TRUE(ui.Click(kSpin, "SpinFreeButton"));
    tw.Step(kWholeSpin);
    tw.Clock().Advance(c.secondsLater);  // the wall clock, not the frames
    // The restart replaces the panel, so the one opened above is not kept and a new one is opened.
    Restart();
    LuckySpinPanel* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(FreeReady(*panel), c.ready);
    if (!c.ready) {
        EXPECT_EQ(TimerShows(), c.shown);
        // Either the click is refused or it lands and changes nothing; both are accepted.
        EXPECT_FALSE(ui.Click(kSpin, "SpinFreeButton") && panel->isSpinning);
        EXPECT_FALSE(panel->isSpinning) << "a locked free spin never turns the wheel";
    }
}

// What is left is 7200 minus the seconds passed, shown one lower: after 14 s, 7186 are left and
// 01:59:45 is shown. At 7199 it reads 00:00:00 while still locked, and at exactly 7200 the spin is
// free. With the clock at -3600 the plain sum would be 10800, which is cut down to 7200.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeSpinClock,
    ::testing::Values(ClockCase{"RightAway", 14, false, "01:59:45"},
                      ClockCase{"AnHourLater", 3600, false, "00:59:59"},
                      ClockCase{"OneSecondLeft", 7199, false, "00:00:00"},
                      ClockCase{"AtThePeriod", 7200, true, ""},
                      ClockCase{"PastThePeriod", 7201, true, ""},
                      // The device clock set back an hour: no more than one period to wait.
                      ClockCase{"ClockSetBack", -3600, false, "01:59:59"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuckySpinTest, TheLastSecondRunsOutOnScreen) {
    OpenPanel();
    ASSERT_TRUE(ui.Click(kSpin, "SpinFreeButton"));
    tw.Step(kWholeSpin);
    manager->CloseUI(PanelNames::REWARD_POPUP);
    tw.Clock().Advance(7199);
    Restart();
    LuckySpinPanel* panel = OpenPanel();
    EXPECT_FALSE(FreeReady(*panel));
    // Frames and wall clock are moved separately: the step runs out the countdown on screen, and
    // the clock goes from 7199 to 7200 seconds. The click after it shows that the spin really is
    // free and not just drawn so.
    tw.Step(1.05);
    tw.Clock().Advance(1);
    EXPECT_TRUE(FreeReady(*panel));
    ASSERT_TRUE(ui.Click(kSpin, "SpinFreeButton"));
    EXPECT_TRUE(panel->isSpinning);
}

}  // namespace
}  // namespace economy_test
