/*
 * Drives the house ad kit through stepped frames and checks the order of its reports, the
 * countdown on its card and what it does to the game's time scale. The fixture hands the kit to
 * the world's services, so stepping the world polls it, while a Recorder listens and the card's
 * parts are found by object name. The last test goes through AdManager and WatchRewardedVideo
 * instead of calling the kit directly, and reads the outcome from the answer callback.
 */
#include "platform/services/HouseAds.h"

#include "game/online/AdManager.h"
#include "game/online/AdOffers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UI.h"
#include "support/TestWorld.h"
#include "support/UITestDriver.h"

namespace {

using eng::AdFormat;

// Writes down what the kit reports, in order.
struct Recorder final : eng::AdListener {
    std::vector<std::string> events;
    void Add(const char* what, AdFormat f) {
        events.push_back(std::string(what) + " " + std::string(eng::AdFormatName(f)));
    }
    void OnAdLoaded(AdFormat f) override { Add("loaded", f); }
    void OnAdLoadFailed(AdFormat f, int code) override {
        // The recorded text leaves the code out, so it is checked here: a failure for a reason
        // other than kNoFill fails the test.
        Add("load-failed", f);
        EXPECT_EQ(code, eng::AdError::kNoFill);
    }
    void OnAdDisplayed(AdFormat f) override { Add("displayed", f); }
    void OnAdDisplayFailed(AdFormat f, int) override { Add("display-failed", f); }
    void OnAdClicked(AdFormat f) override { Add("clicked", f); }
    void OnAdHidden(AdFormat f) override { Add("hidden", f); }
    void OnAdRewarded() override { events.push_back("rewarded"); }
};

struct HouseFixture : ::testing::Test {
    TestWorld tw;
    Recorder rec;
    // Borrowed: the world's services own the kit after SetUp.
    eng::HouseAds* kit = nullptr;

    void SetUp() override {
        eng::HouseAds::Config config;
        // The countdown texts expected below follow from these lengths, so changing one means
        // changing those texts and the steps between them.
        config.videoSeconds = 10;
        config.interstitialMinSeconds = 3;
        config.interstitialSeconds = 8;
        // The world's kit is the house one, so the frame pump polls it.
        auto owned = std::make_unique<eng::HouseAds>(config);
        kit = owned.get();
        tw.RemoveAds();
        tw.World().GetServices().ads = std::move(owned);
        kit->Attach(tw.World());
        kit->SetListener(&rec);
        eng::ui::UISystem::Of(tw.World()).SetScreenSize({1280, 720});
    }
    // Members are destroyed in reverse order, so rec goes before tw and the kit inside it.
    // Clearing the listener keeps the kit from reporting to a dead recorder during that time.
    void TearDown() override { kit->SetListener(nullptr); }

    // Each call is followed by one frame, so the kit has been polled before the next call or
    // before the test looks at events and card.
    void ShowLoaded(AdFormat f, const char* placement) {
        kit->Load(f, "unit");
        tw.StepFrames(1);
        kit->Show(f, placement);
        tw.StepFrames(1);
    }
    eng::GameObject* CloseButton() { return tw.World().Find("Close"); }
    std::string Countdown() {
        eng::GameObject* c = tw.World().Find("Countdown");
        // Without a countdown object the result is an empty string, so a missing card shows up as
        // a text mismatch and not as a null access.
        return c ? c->GetComponent<eng::ui::Text>()->text : "";
    }
};

TEST_F(HouseFixture, AVideoClosedEarlyReportsNoRewardAndOnePlayedToTheEndDoes) {
    ShowLoaded(AdFormat::Rewarded, "revive");
    ASSERT_TRUE(kit->Card());
    EXPECT_EQ(tw.Time().TimeScale(), 0) << "the game stands still behind the card";
    // 4 of the 10 seconds leave 6. The time scale is 0 meanwhile, so the countdown cannot depend
    // on scaled game time.
    tw.Step(4);
    EXPECT_EQ(Countdown(), "Reward in 6 s");
    ASSERT_TRUE(CloseButton()) << "a video may be closed at any time";
    EXPECT_TRUE(UITestDriver(tw.World()).Click(*CloseButton()));
    tw.StepFrames(2);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded rewarded", "displayed rewarded",
                                                    "hidden rewarded"}));
    EXPECT_FALSE(kit->Card());
    EXPECT_EQ(tw.Time().TimeScale(), 1);

    rec.events.clear();
    ShowLoaded(AdFormat::Rewarded, "x2_reward");
    // Just past the 10 seconds: the reward is earned but the card is still up. The list below
    // fixes the order, with the reward reported before the card is hidden.
    tw.Step(10.1);
    EXPECT_EQ(Countdown(), "Reward earned! Close to collect it.");
    tw.Step(3);  // it closes by itself shortly after
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded rewarded", "displayed rewarded",
                                                    "rewarded", "hidden rewarded"}));
}

TEST_F(HouseFixture, AnInterstitialCanBeClosedOnlyAfterItsMinimumTime) {
    ShowLoaded(AdFormat::Interstitial, "end_game");
    EXPECT_FALSE(CloseButton());
    // 1 second into a minimum of 3 leaves 2.
    tw.Step(1);
    EXPECT_EQ(Countdown(), "You can close this in 2 s");
    // 3.1 seconds in all, past the minimum of 3. Of the full 8 seconds 4.9 remain, which the text
    // rounds up to 5; the next step of 5 reaches 8.1 and passes the end.
    tw.Step(2.1);
    ASSERT_TRUE(CloseButton());
    EXPECT_EQ(Countdown(), "Closes in 5 s");
    tw.Step(5);
    EXPECT_FALSE(kit->Card()) << "it closes by itself at its end";
    EXPECT_EQ(rec.events.back(), "hidden interstitial");
}

TEST_F(HouseFixture, TheGameKeepsATimeScaleItSetWhileTheCardWasUp) {
    // A value other than 1 tells putting back the earlier scale apart from simply resetting it to
    // normal.
    tw.Time().SetTimeScale(0.7f);
    ShowLoaded(AdFormat::AppOpen, "app_open");
    EXPECT_EQ(tw.Time().TimeScale(), 0);
    tw.Step(6);
    EXPECT_FLOAT_EQ(tw.Time().TimeScale(), 0.7f);

    ShowLoaded(AdFormat::AppOpen, "app_open");
    // The scale is no longer the 0 the card set, so closing must leave it alone. Putting back the
    // 0.7 from before the card would undo the game's own change.
    tw.Time().SetTimeScale(1);  // a way out of a match during the ad
    tw.Step(6);
    EXPECT_EQ(tw.Time().TimeScale(), 1);
}

TEST_F(HouseFixture, FillDecidesWhetherLoadsSucceedAndNothingShowsUnloaded) {
    kit->SetFillPercent(0);
    kit->Load(AdFormat::Interstitial, "unit");
    // Nothing was loaded, so Show reports a failure instead of raising a card.
    kit->Show(AdFormat::Interstitial, "pause");
    tw.StepFrames(1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"load-failed interstitial",
                                                    "display-failed interstitial"}));
    EXPECT_FALSE(kit->Card());

    kit->SetFillPercent(50);
    int filled = 0;
    // About 100 of 200 loads should succeed. For independent draws the standard deviation is near
    // 7, so limits 40 away practically never fail by chance. If a ready ad from an earlier round
    // survived a failed load, the count would climb towards 200 and break the upper limit.
    for (int i = 0; i < 200; ++i) {
        kit->Load(AdFormat::Rewarded, "unit");
        filled += kit->IsReady(AdFormat::Rewarded) ? 1 : 0;
    }
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

TEST_F(HouseFixture, TheBannerStripSitsAtItsPlaceAndReportsClicks) {
    // Unlike the card formats in ShowLoaded, the banner is shown here without a Load before it.
    kit->Show(AdFormat::Banner, "banner");
    tw.StepFrames(1);
    eng::GameObject* strip = tw.World().Find("Strip");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->GetComponent<eng::ui::RectTransform>()->anchorMin.y, 0) << "bottom edge";
    EXPECT_TRUE(UITestDriver(tw.World()).Click(*strip));
    tw.StepFrames(1);
    EXPECT_EQ(rec.events.back(), "clicked banner");
    // The strip must be gone when the call returns, as no frame is stepped before the next check.
    kit->HideBanner();
    EXPECT_FALSE(tw.World().Find("Strip"));
}

// The whole road of an offer on the desktop: the manager, the one rewarded-video call and the
// house kit.
TEST_F(HouseFixture, ARewardedOfferShowsTheHouseVideoCountsDownAndPaysAtTheEnd) {
    kit->SetListener(nullptr);
    tw.World().Instantiate(
        [](eng::GameObject& go) {
            auto& m = go.AddComponent<API::Ads::AdManager>();
            m.curSetting.SDK_KEY_MEDIATION = "house";
        },
        "AdManager");
    tw.Step(6);  // the start-up app-open card closes by itself
    ASSERT_FALSE(kit->Card());
    std::vector<bool> answers;
    API::Ads::WatchRewardedVideo(tw.World(), "watch_video_ads",
                                 [&](bool e) { answers.push_back(e); });
    // 1.5 seconds into the 10 leave 8.5, shown as 9.
    tw.Step(1.5);
    ASSERT_TRUE(kit->Card());
    EXPECT_EQ(Countdown(), "Reward in 9 s");
    // 10.2 seconds in all: the video has ended, but the card has not yet closed by itself. The 3
    // seconds after the check cover that closing.
    tw.Step(8.7);
    EXPECT_TRUE(answers.empty()) << "paid when the card closes, not before";
    tw.Step(3);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(kit->Card());
}

}  // namespace
