// The shop: the tabs, the free and video packs of the gold and ruby pages with their saved
// clocks (at 0, 1 s, the period's edges, across a restart and with the clock set back), and the
// free page's daily combo taken in order once a day.
#include "game/progress/ShopPanel.h"

#include <gtest/gtest.h>

#include "EconomyRig.h"
#include "game/progress/RewardPopup.h"
#include "game/progress/ShopPackParts.h"
#include "game/ui/PanelNames.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace economy_test {
namespace {

constexpr std::string_view kShop = PanelNames::SHOP_PANEL;

// The pack helpers take the path of a pack inside the shop, such as "GoldPage/FreePack", and add
// the button, label or countdown below it.
class ShopTest : public EconomyFixture {
protected:
    // The first argument names the panel to go back to and the second the tab to show.
    ShopPanel* OpenShop(ShopType tab = ShopType::Coin) {
        auto* shop = Open<ShopPanel>(kShop, {std::string("HomePanel"), tab});
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // Ready on its page, whether or not that page is the tab shown.
    bool Ready(const char* pack) const {
        const eng::GameObject* button = ui.Find(kShop, std::string(pack) + "/Button");
        const eng::GameObject* label = ui.Find(kShop, std::string(pack) + "/Button/Label");
        // A pack counts as ready when its button can be pressed and its label is on in place of
        // the countdown. ActiveSelf looks only at the label's own flag, which is why a hidden page
        // does not matter.
        return button && label && button->GetComponent<eng::ui::Button>()->interactable &&
               label->ActiveSelf();
    }
    // Only the "Ruby" prefix is looked at, so "RubyPage/FreePack" gives the gem tab and any other
    // path the coin tab. A pack's tab must be open before its button is tapped.
    static ShopType TabOf(std::string_view pack) {
        return pack.starts_with("Ruby") ? ShopType::Gem : ShopType::Coin;
    }
    std::string Countdown(const char* pack) const {
        return ui.TextOf(kShop, std::string(pack) + "/Button/Countdown");
    }
    // The popup needs to settle before its button can be clicked and again to close. A failed
    // ASSERT_TRUE returns from this helper only, so the calling test carries on with the failure
    // recorded.
    void TakeReward() {
        Settle();
        ASSERT_TRUE(ui.Click(PanelNames::REWARD_POPUP, "ClaimButton"));
        Settle();
    }
    void Tap(const std::string& element) { ASSERT_TRUE(ui.Click(kShop, element)); }
};

TEST_F(ShopTest, FirstVisitEveryPackIsReadyAndEveryTabShowsItsNotice) {
    OpenShop();
    for (const char* pack :
         {"GoldPage/FreePack", "GoldPage/VideoPack", "RubyPage/FreePack", "RubyPage/VideoPack"})
        EXPECT_TRUE(Ready(pack)) << pack;
    for (const char* notice : {"TabCoin/Notice", "TabGem/Notice", "TabFree/Notice"})
        EXPECT_TRUE(ui.IsShown(kShop, notice)) << notice;
}

TEST_F(ShopTest, TheFreeGoldPackPaysOnceThenCountsDownTwoHours) {
    OpenShop();
    Tap("GoldPage/FreePack/Button");
    // The wait of 7200 seconds starts at the tap, before the reward is claimed, and loses its
    // first second at once.
    EXPECT_EQ(Countdown("GoldPage/FreePack"), "01:59:59");
    EXPECT_FALSE(Ready("GoldPage/FreePack"));
    EXPECT_FALSE(ui.IsShown(kShop, "TabCoin/Notice"));
    // A little over one second, so that the tick has surely happened.
    tw.Step(1.05);
    EXPECT_EQ(Countdown("GoldPage/FreePack"), "01:59:58") << "it ticks";
    TakeReward();
    EXPECT_EQ(data->Gold(), 200);
    Tap("GoldPage/FreePack/Button");  // swallowed by the disabled button
    // The popup object remains after it has closed, so it is its inactive state, not its absence,
    // that shows no second reward was opened.
    ASSERT_NE(manager->GetPanel<RewardPopup>(PanelNames::REWARD_POPUP), nullptr);
    EXPECT_FALSE(
        manager->GetPanel<RewardPopup>(PanelNames::REWARD_POPUP)->gameObject().ActiveSelf());
    EXPECT_EQ(data->Gold(), 200);
    EXPECT_TRUE(Ready("GoldPage/VideoPack")) << "the other pack has its own clock";
}

TEST_F(ShopTest, APackClaimedInTheCodeAfterItsButtonWasPressedPaysNothingMore) {
    ShopPanel* shop = OpenShop();
    // Both calls skip the button, so a disabled button cannot be what stops the second one; the
    // page has to refuse it by itself.
    shop->goldPage->OnClaimFree();
    shop->goldPage->OnClaimFree();
    TakeReward();
    EXPECT_EQ(data->Gold(), 200);
}

TEST_F(ShopTest, VideoPacksPayForACompletedVideoOnceWithinTheirThreeMinutes) {
    OpenShop(ShopType::Gem);
    // Hold keeps the video unfinished until Finish is called, which leaves room for a second tap
    // while the first video is pending. Only one video may be held.
    videos.mode = FakeVideos::Mode::Hold;
    Tap("RubyPage/VideoPack/Button");
    Tap("RubyPage/VideoPack/Button");
    EXPECT_EQ(videos.held.size(), 1u);
    videos.Finish(true);
    // The three minutes begin when the video completes, so 180 seconds show as 00:02:59.
    EXPECT_EQ(Countdown("RubyPage/VideoPack"), "00:02:59");
    TakeReward();
    EXPECT_EQ(data->Ruby(), 5);
    EXPECT_EQ(videos.placements, std::vector<std::string>{"free_ads_Gem"});

    videos.mode = FakeVideos::Mode::Fail;
    tw.Clock().Advance(180);
    Restart();
    OpenShop(ShopType::Coin);
    Tap("GoldPage/VideoPack/Button");
    EXPECT_TRUE(Ready("GoldPage/VideoPack")) << "an unfinished video moves no clock";
    EXPECT_EQ(data->Gold(), 0);
}

// `shown` is compared only when the pack is still waiting, so the ready rows leave it empty.
struct ClockCase {
    const char* name;
    const char* pack;
    std::int64_t secondsLater;
    bool ready;
    const char* shown;
};

class PackClock : public ShopTest, public ::testing::WithParamInterface<ClockCase> {};

// Takes the pack, moves the clock, restarts and reopens. The time shown is the period less the
// seconds passed, less the one dropped at the start: 7200 - 1 - 1 = 7198, or 01:59:58.
TEST_P(PackClock, TheCountdownIsRebuiltFromTheSavedClockAtEveryStart) {
    const ClockCase& c = GetParam();
    OpenShop(TabOf(c.pack));
    Tap(std::string(c.pack) + "/Button");
    TakeReward();
    tw.Clock().Advance(c.secondsLater);
    Restart();
    OpenShop(TabOf(c.pack));
    EXPECT_EQ(Ready(c.pack), c.ready);
    if (!c.ready) {
        EXPECT_EQ(Countdown(c.pack), c.shown);
    }
}

// For both periods the last second shows 00:00:00 and is not ready yet; 7200 and 180 are the first
// ready values. With the clock set back, the wait shows as a full period, never longer.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackClock,
    ::testing::Values(ClockCase{"FreeAtOnce", "GoldPage/FreePack", 0, false, "01:59:59"},
                      ClockCase{"FreeOneSecond", "GoldPage/FreePack", 1, false, "01:59:58"},
                      ClockCase{"FreeLastSecond", "RubyPage/FreePack", 7199, false, "00:00:00"},
                      ClockCase{"FreeAtPeriod", "RubyPage/FreePack", 7200, true, ""},
                      ClockCase{"FreePastPeriod", "GoldPage/FreePack", 7201, true, ""},
                      ClockCase{"FreeClockSetBack", "GoldPage/FreePack", -86400, false, "01:59:59"},
                      ClockCase{"VideoOneSecond", "GoldPage/VideoPack", 1, false, "00:02:58"},
                      ClockCase{"VideoLastSecond", "GoldPage/VideoPack", 179, false, "00:00:00"},
                      ClockCase{"VideoAtPeriod", "RubyPage/VideoPack", 180, true, ""},
                      ClockCase{"VideoClockSetBack", "RubyPage/VideoPack", -60, false, "00:02:59"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, ACountdownThatRunsOutOnScreenMakesThePackReadyAgain) {
    OpenShop();
    Tap("GoldPage/VideoPack/Button");
    TakeReward();
    // The saved clock and the time that drives the countdown are moved separately, so both have to
    // pass the 180 seconds.
    tw.Clock().Advance(180);
    tw.Step(180.1);
    EXPECT_TRUE(Ready("GoldPage/VideoPack"));
}

class ComboTest : public ShopTest {
protected:
    // Sums up the three packs in one string: O is open, C is claimed, and a dash is still shut.
    // "CO-" means the first is taken and the second is next.
    std::string Looks() const {
        std::string out;
        for (int i = 0; i < 3; ++i) {
            const std::string pack = "Combo" + std::to_string(i);
            const bool open =
                ui.Find(kShop, pack + "/Button")->GetComponent<eng::ui::Button>()->interactable;
            // The button is asked first, because the label only has to tell a claimed pack from a
            // shut one once the button is off.
            out += open ? 'O' : ui.TextOf(kShop, pack + "/Button/Label") == "Claimed" ? 'C' : '-';
        }
        return out;
    }
};

TEST_F(ComboTest, ThePacksOpenOneAfterAnotherAndStartAgainTheNextDay) {
    OpenShop(ShopType::Free);
    EXPECT_EQ(Looks(), "O--");
    Tap("Combo1/Button");
    EXPECT_TRUE(videos.placements.empty()) << "a later pack is shut";
    Tap("Combo0/Button");
    TakeReward();
    EXPECT_EQ(Looks(), "CO-");
    EXPECT_EQ(data->Gold(), 350);
    Tap("Combo1/Button");
    TakeReward();
    Tap("Combo2/Button");
    TakeReward();
    EXPECT_EQ(Looks(), "CCC");
    // The first pack gave 350 gold, so the second and third together add 500 gold and 10 rubies.
    EXPECT_EQ(data->Gold(), 850);
    EXPECT_EQ(data->Ruby(), 10);
    EXPECT_FALSE(ui.IsShown(kShop, "TabFree/Notice"));
    EXPECT_EQ(videos.placements,
              (std::vector<std::string>{"free_reward_0", "free_reward_1", "free_reward_2"}));

    // A new day puts the combo back to its first pack, and the shop is opened again before its
    // looks are read.
    data->ResetNewDay();
    OpenShop(ShopType::Free);
    EXPECT_EQ(Looks(), "O--");
    EXPECT_TRUE(ui.IsShown(kShop, "TabFree/Notice"));
}

TEST_F(ComboTest, ASecondVideoForThePackJustPaidPaysNothing) {
    ShopPanel* shop = OpenShop(ShopType::Free);
    videos.mode = FakeVideos::Mode::Hold;
    Tap("Combo0/Button");
    videos.Finish(true);
    // Called directly with the old index, since pack 0 is already paid. No new video may start,
    // and the daily position must stay at 1.
    shop->freePage->OnClaim(0);  // a stale press of the pack already taken
    EXPECT_TRUE(videos.held.empty());
    TakeReward();
    EXPECT_EQ(data->Gold(), 350);
    EXPECT_EQ(data->CurrentDailyRewardCombo(), 1);
}

TEST_F(ComboTest, TabsShowTheirPageAndBackReopensThePreviousPanel) {
    ShopPanel* shop = OpenShop(ShopType::Gem);
    EXPECT_TRUE(ui.IsShown(kShop, "RubyPage"));
    EXPECT_FALSE(ui.IsShown(kShop, "GoldPage"));
    Tap("TabFree");
    EXPECT_EQ(shop->ActiveTab(), ShopType::Free);
    EXPECT_TRUE(ui.IsShown(kShop, "FreePage"));
    // Without a tab in the arguments the shop keeps the last one, here the free tab chosen by the
    // tap.
    Open<ShopPanel>(kShop, {std::string("HomePanel")});
    EXPECT_EQ(shop->ActiveTab(), ShopType::Free) << "no tab named: the one shown before";
    Tap("backButton");
    EXPECT_FALSE(shop->gameObject().ActiveSelf());
    // Going back uses up the name of the previous panel.
    EXPECT_TRUE(shop->prevPanelName.empty());
}

}  // namespace
}  // namespace economy_test
