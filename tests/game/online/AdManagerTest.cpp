/*
 * Runs the ad manager against a scripted ad kit whose fill, ending and length each test sets, with
 * time moved by hand. Requests go in through ShowFull or the offer functions, the kit shows or
 * refuses, and the answer comes back through a callback that must run exactly once, whether or not
 * an ad appeared. The tests cover intervals, network rotation, rewards, missing kit or connection,
 * retries and app-open ads on return to the game. Fill settings must be in place before Start(),
 * because the first loads happen there.
 */
#include "game/online/AdManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/AdOffers.h"
#include "platform/app/AppEvents.h"
#include "support/TestWorld.h"

namespace {

using API::Ads::AdManager;
using API::Ads::AdNetworkType;
using API::Ads::AdsSetting;
using eng::AdFormat;
using Ending = eng::ScriptedAds::Ending;

// The key only has to be non-empty for the kit to start. Interstitials are kept 30 seconds apart
// and return-to-game ads 120 seconds.
AdsSetting TestSetting() {
    AdsSetting s;
    s.SDK_KEY_MEDIATION = "house";
    s.TimeBetweenShowFull = 30;
    s.TimeBetweenRefocusShow = 120;
    return s;
}

// A started ad manager over the scripted kit; app-open ads are off unless a test turns them on,
// so the start-up ad does not stand in front of what a test shows.
struct AdsFixture : ::testing::Test {
    // Held by pointer so that Restart() can swap in a whole new world in the middle of a test.
    std::unique_ptr<TestWorld> tw = std::make_unique<TestWorld>();

    AdManager& Start(AdsSetting setting = TestSetting(), bool appOpen = false) {
        // The service is null after RemoveAds(), so the fill is touched only when a kit exists.
        if (tw->World().GetServices().ads)
            tw->Ads().fill[AdFormat::AppOpen] = appOpen;
        // The settings are written while the object is being built, so the manager already has
        // them when it starts in the frames stepped below.
        tw->World().Instantiate(
            [&](eng::GameObject& go) {
                auto& m = go.AddComponent<AdManager>();
                m.curSetting = setting;
                m.needDontDestroy = true;
            },
            "AdManager");
        tw->StepFrames(2);  // the kit starts and the first ads load
        return *AdManager::Ins();
    }
    // A new run of the game on the same profile database is not possible in memory, so a restart
    // is a new world whose preferences are copied over.
    void Restart(std::int64_t secondsLater) {
        // The marker text tells a key that was never saved from a saved one, so a first run stays
        // a first run after the restart.
        const std::string saved =
            tw->Prefs().GetString(AdManager::kLastTimeRefocusShow, "<absent>");
        const eng::DateTime now = tw->Clock().Now();
        tw = std::make_unique<TestWorld>();
        // The new clock carries on from the old one plus the time away. Managers and references
        // taken from the old world are dead by now and must be fetched again.
        tw->Clock().Set(now.AddSeconds(secondsLater));
        if (saved != "<absent>")
            tw->Prefs().SetString(AdManager::kLastTimeRefocusShow, saved);
    }
    std::vector<std::string> Placements(AdFormat format) const {
        std::vector<std::string> out;
        for (const auto& s : tw->Ads().shown)
            if (s.format == format)
                out.push_back(s.placement);
        return out;
    }
};

TEST_F(AdsFixture, InterstitialsKeepTheirIntervalAndEveryCallbackRunsOnceAFrameLater) {
    AdManager& ads = Start();
    struct Step {
        double afterSeconds;  // game time waited before the call
        const char* placement;
        bool shows;
    };
    // The first one of a run is allowed at once; then at most one per 30 s of game time.
    const Step steps[] = {
        {0, "pause", true},    {10, "time_is_up", false}, {15, "end_game", false},
        {6, "end_game", true}, {29, "pause", false},      {2, "time_is_up", true},
    };
    std::vector<std::string> expected;
    // Counting from the last shown ad, the waits add up to 10 and 25 seconds (refused), then 31
    // (shown), then 29 (refused) and 31 (shown). A refused call does not restart the interval.
    for (const Step& s : steps) {
        tw->Step(s.afterSeconds);
        int closed = 0;
        ads.ShowFull(s.placement, [&] { ++closed; });
        EXPECT_EQ(closed, 0) << s.placement << ": never within the call";
        tw->StepFrames(3);
        // The callback runs for refused calls too, since the caller waits for it before going on.
        EXPECT_EQ(closed, 1) << s.placement;
        if (s.shows)
            expected.push_back(s.placement);
        EXPECT_EQ(Placements(AdFormat::Interstitial), expected) << "at " << s.placement;
    }
}

TEST_F(AdsFixture, AnInterstitialOnScreenHoldsItsCallbackUntilItCloses) {
    // With this ending the ad remains on screen until the test calls Finish(), so ten frames pass
    // without an answer.
    tw->Ads().ending = Ending::Stays;
    AdManager& ads = Start();
    int closed = 0;
    ads.ShowFull("end_game", [&] { ++closed; });
    tw->StepFrames(10);
    EXPECT_TRUE(tw->Ads().IsShowing());
    EXPECT_EQ(closed, 0) << "the match flow waits while the ad is up";
    tw->Ads().Finish(false);
    tw->StepFrames(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(tw->Analytics().events, std::vector<std::string>{"Monetize_interstitial_success"});
    // One load at the start and another after the show, so an ad is ready for the next request.
    EXPECT_GE(tw->Ads().loads[AdFormat::Interstitial], 2) << "the next one is requested";
}

TEST_F(AdsFixture, RotationSkipsTheUnservedNetworkAndMovesOnAfterItsCount) {
    AdsSetting s = TestSetting();
    // Without an interval, a missing show can only come from the rotation.
    s.TimeBetweenShowFull = 0;
    s.FullNumShowAds = {{AdNetworkType::MediationNetwork, 2}, {AdNetworkType::SecondNetwork, 1}};
    AdManager& ads = Start(s);
    // The first entry allows two shows. Call 0 uses one and stays on entry 0; call 1 uses the
    // second and moves to entry 1; call 2 meets the network that is not served, shows nothing and
    // stays there.
    const int expectedEntry[] = {0, 1, 1};  // after each call
    for (int i = 0; i < 3; ++i) {
        ads.ShowFull("pause", [] {});
        tw->StepFrames(3);
        EXPECT_EQ(ads.curCallNetworkTypeFull, expectedEntry[i]) << "call " << i;
    }
    EXPECT_EQ(Placements(AdFormat::Interstitial).size(), 2u)
        << "two shows on the served entry, then the unserved one stays current and shows nothing";
}

struct RewardCase {
    const char* name;
    Ending ending;
    bool earned;
    std::vector<std::string> events;
};

// GoogleTest finds this by its name and uses it to print the parameter as its short name.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the ad fixture with GoogleTest's parameter interface, so each RewardCase runs as its own
// test in a fresh world.
class RewardedOutcome : public AdsFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedOutcome, GrantsOnlyWhenTheVideoPlayedToItsEnd) {
    const RewardCase& c = GetParam();
    tw->Ads().ending = c.ending;
    // The video lasts 15 seconds: the first step stops half-way at 7.5, the second reaches 17.5,
    // past its end.
    tw->Ads().showSeconds = 15;
    Start();
    std::vector<bool> answers;
    API::Ads::WatchRewardedVideo(tw->World(), API::Ads::kPlacementRevive,
                                 [&](bool earned) { answers.push_back(earned); });
    tw->Step(7.5);
    if (c.ending == Ending::Abandons)
        tw->Ads().Finish(false);  // closed half-way
    // Only the video that plays through must still be unanswered here; a closed or failed one may
    // already have its answer.
    EXPECT_TRUE(answers.empty() || c.ending != Ending::Completes) << "not before the end";
    tw->Step(10);
    EXPECT_EQ(answers, std::vector<bool>{c.earned});
    // The success event also appears for the video closed half-way, so it does not mean that a
    // reward was given; only the callback's value does.
    EXPECT_EQ(tw->Analytics().events, c.events);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedOutcome,
    ::testing::Values(
        RewardCase{"WatchedToTheEnd", Ending::Completes, true, {"Monetize_reward_success"}},
        RewardCase{"ClosedHalfWay", Ending::Abandons, false, {"Monetize_reward_success"}},
        RewardCase{"FailsToDisplay", Ending::FailDisplay, false, {"Monetize_reward_failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsFixture, AVideoFinishedWhileTheGameIsPausedGrantsOnce) {
    tw->Ads().ending = Ending::Stays;
    AdManager& ads = Start();
    int granted = 0, refused = 0;
    API::Ads::WatchRewardedVideo(tw->World(), "revive", [&](bool e) { ++(e ? granted : refused); });
    tw->StepFrames(2);
    // Stops game time and takes the focus away while the video is up. The answer must still
    // arrive, so it cannot depend on scaled time passing.
    tw->Time().SetTimeScale(0);
    eng::AppEvents::Of(tw->World()).SetFocused(false);
    tw->Step(3);
    eng::AppEvents::Of(tw->World()).SetFocused(true);
    tw->Ads().Finish(true);
    tw->Step(2);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(refused, 0);
    // The request has been answered by now, so neither repeat may reach its callback again.
    ads.OnAdHidden(AdFormat::Rewarded);  // a late, repeated close from the kit
    ads.OnAdRewarded();                  // and a repeated reward
    tw->Step(1);
    EXPECT_EQ(granted + refused, 1) << "one answer per request";
}

TEST_F(AdsFixture, WithoutAnAdKitInterstitialsAreSkippedAndOffersSayUnavailable) {
    // Removed before Start(), so the manager never sees a kit at all.
    tw->RemoveAds();
    AdManager& ads = Start();
    int closed = 0;
    API::Ads::ShowInterstitial("end_game", [&] { ++closed; });
    tw->StepFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads.IsRewardVideoAvailable());
    std::vector<bool> answers;
    API::Ads::WatchRewardedVideo(tw->World(), "SPIN", [&](bool e) { answers.push_back(e); });
    tw->StepFrames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // There is nothing to show or hide; the calls only have to return without a kit.
    ads.ShowBanner();
    ads.HideBanner();
}

TEST_F(AdsFixture, WithoutAnAdManagerInterstitialsCloseAtOnceAndOffersSayUnavailable) {
    int closed = 0;
    API::Ads::ShowInterstitial("pause", [&] { ++closed; });
    // With no manager to defer it, the callback runs inside the call, unlike ShowFull, which waits
    // for a later frame.
    EXPECT_EQ(closed, 1);
    std::vector<bool> answers;
    API::Ads::WatchRewardedVideo(tw->World(), "boosted", [&](bool e) { answers.push_back(e); });
    EXPECT_TRUE(answers.empty()) << "after the network check, not within the call";
    tw->StepFrames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdsFixture, WithoutAKeyTheMediationKitNeverStarts) {
    AdsSetting s = TestSetting();
    s.SDK_KEY_MEDIATION.clear();
    AdManager& ads = Start(s);
    EXPECT_FALSE(ads.IsRewardVideoAvailable());
    // Zero loads shows that the kit was not started, which is stronger than having no ad ready.
    EXPECT_EQ(tw->Ads().loads[AdFormat::Rewarded], 0);
    int closed = 0;
    ads.ShowFull("pause", [&] { ++closed; });
    tw->StepFrames(2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Placements(AdFormat::Interstitial).empty());
}

TEST_F(AdsFixture, OfflineOffersStopAtTheNetworkCheck) {
    Start();
    // The connection is cut after the first loads, so the refusal comes from the network check and
    // not from a lack of ads.
    tw->Network().reachable = false;
    std::vector<bool> answers;
    API::Ads::WatchRewardedVideo(tw->World(), "x2_reward", [&](bool e) { answers.push_back(e); });
    tw->StepFrames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Placements(AdFormat::Rewarded).empty());
}

TEST_F(AdsFixture, NoFillIsReportedAndRetriedThreeTimes) {
    tw->Ads().fill[AdFormat::Rewarded] = false;
    AdManager& ads = Start();
    tw->StepFrames(3);
    // The first attempt plus kMaxRetry more, and each failed load sends its own event. After that
    // the manager stops asking.
    EXPECT_EQ(tw->Ads().loads[AdFormat::Rewarded], 1 + AdManager::kMaxRetry);
    EXPECT_EQ(std::count(tw->Analytics().events.begin(), tw->Analytics().events.end(),
                         "Monetize_no_reward"),
              1 + AdManager::kMaxRetry);
    EXPECT_FALSE(ads.IsRewardVideoAvailable());
}

TEST_F(AdsFixture, ReturnToTheGameShowsAnAppOpenAdOnlyAfterItsTimeAway) {
    // First run: no saved time, so the last return-to-game ad counts as a day ago.
    AdManager* ads = &Start(TestSetting(), true);
    tw->StepFrames(3);
    ASSERT_EQ(Placements(AdFormat::AppOpen).size(), 1u) << "the first loaded one shows at start";
    eng::AppEvents& app = eng::AppEvents::Of(tw->World());
    // Clears the mark of having left for an ad, so that the coming return counts as an ordinary
    // one.
    ads->isAdsLeaveApp = false;
    app.SetFocused(false);
    app.SetFocused(true);
    tw->StepFrames(3);
    EXPECT_EQ(Placements(AdFormat::AppOpen).size(), 2u);
    const std::string saved = tw->Prefs().GetString(AdManager::kLastTimeRefocusShow, "");
    // The saved text has to read back as the moment of the show, because the next run measures its
    // wait from it.
    EXPECT_EQ(AdManager::ParseRoundTripDate(saved), tw->Clock().Now()) << saved;

    // The next run, a minute later: too soon for another one on return.
    Restart(60);
    ads = &Start(TestSetting(), true);
    tw->StepFrames(3);
    // The new run may show its own start-up ad, so later counts are compared with this number and
    // not with a fixed one.
    const std::size_t atStart = Placements(AdFormat::AppOpen).size();
    ads->isAdsLeaveApp = false;
    eng::AppEvents::Of(tw->World()).SetFocused(false);
    eng::AppEvents::Of(tw->World()).SetFocused(true);
    tw->StepFrames(3);
    EXPECT_EQ(Placements(AdFormat::AppOpen).size(), atStart);

    // Three minutes after the saved one: due, but the player had left for an ad, so this return
    // only clears that.
    tw->Clock().Advance(120);
    // 60 seconds at the restart plus 120 now make 180, over the 120 second limit, so only this
    // flag can hold the ad back.
    ads->isAdsLeaveApp = true;
    eng::AppEvents::Of(tw->World()).SetFocused(false);
    eng::AppEvents::Of(tw->World()).SetFocused(true);
    tw->StepFrames(3);
    EXPECT_EQ(Placements(AdFormat::AppOpen).size(), atStart);
    EXPECT_FALSE(ads->IsAdsLeaveApp());
    // The return before used up the flag but left the saved time alone, so this one shows its ad
    // with no further waiting.
    eng::AppEvents::Of(tw->World()).SetFocused(false);
    eng::AppEvents::Of(tw->World()).SetFocused(true);
    tw->StepFrames(3);
    EXPECT_EQ(Placements(AdFormat::AppOpen).size(), atStart + 1);
}

TEST_F(AdsFixture, AppOpenTiersFallThroughAndStartOverAfterTheLast) {
    AdsSetting s = TestSetting();
    s.ID_TIER_1 = "t1";
    s.ID_TIER_2 = "t2";
    s.ID_TIER_3 = "t3";
    AdManager& ads = Start(s, false);
    // Nothing fills, so each of the three tiers is tried once. After the last the index goes back
    // to 1, and no fourth load follows at once.
    EXPECT_EQ(tw->Ads().loads[AdFormat::AppOpen], 3);
    EXPECT_EQ(ads.tierIndex, 1);
    EXPECT_FALSE(ads.appOpenLoaded);
}

TEST(AdManagerDates, RoundTripFormReadsBackAndOddTextIsRefused) {
    const eng::DateTime t = *eng::DateTime::FromCivil(2026, 12, 24, 15, 4, 5);
    EXPECT_EQ(AdManager::ParseRoundTripDate(AdManager::RoundTripDate(t)), t);
    // The fraction of a second is ignored, and the text may end in a zone mark or have none.
    EXPECT_EQ(AdManager::ParseRoundTripDate("2026-12-24T15:04:05.1234567Z"), t);
    EXPECT_EQ(AdManager::ParseRoundTripDate("2026-12-24T15:04:05"), t);
    // Among the refused are a space in place of the T, month 13, a point with no digits after it
    // and a zone offset cut short. Each gives no value instead of a guessed date.
    for (const char* bad : {"O", "", "2026-12-24 15:04:05", "2026-13-01T00:00:00",
                            "2026-12-24T15:04:05.+01:00", "2026-12-24T15:04:05+1"})
        EXPECT_EQ(AdManager::ParseRoundTripDate(bad), std::nullopt) << bad;
}

}  // namespace
