/*
 * Exercises the small online services around the menus: the network check, rewarded video offers,
 * the more-games link, sharing, and the store review. Most tests run in a UI world whose network,
 * ads, clipboard and review service are test doubles, so a test sets the outcome it wants, makes
 * the call, and then looks at the popup, the toast or what the double recorded. Answers that
 * arrive on a later frame need the world to be stepped first. The last test uses the review
 * service alone, without a world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/online/AdManager.h"
#include "game/online/AdOffers.h"
#include "game/online/OnlineBoot.h"
#include "game/online/RequestHelper.h"
#include "game/online/ReviewController.h"
#include "game/online/StaticClass.h"
#include "game/online/Toast.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UITestRig.h"

namespace {

const StoreSettings kStore{"https://play.google.com", "com.clashline.game"};
// Written out in full instead of being joined from kStore, so that a change in how the address is
// built shows up as a failure.
constexpr const char* kPage = "https://play.google.com/store/apps/details?id=com.clashline.game";

// StaticClass keeps its opener and settings statically, so they are bound for each test and
// released afterwards. The test shares ownership of the opener to read what was opened.
struct OnlineFixture : ui_test::UIFixture {
    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();

    OnlineFixture() { StaticClass::Bind(opener, kStore); }
    ~OnlineFixture() override { StaticClass::Unbind(); }

    // The panel object can exist while it is closed and still hold its last type, so the type
    // counts only while the popup is shown.
    std::optional<MessagePopupType> Message() {
        auto* popup = manager->GetPanel<MessagePopup>(PanelNames::MESSAGE_POPUP);
        if (!popup || !ui.IsShown(PanelNames::MESSAGE_POPUP, ""))
            return std::nullopt;
        return popup->currentMessageType;
    }
};

TEST_F(OnlineFixture, TheNetworkCheckAnswersBeforeTheNoInternetMessageOpens) {
    tw.Network().reachable = false;
    std::vector<std::string> order;
    RequestHelper::CheckNetworkReachability(tw.World(), [&](bool online) {
        order.push_back(online ? "online" : "offline");
        // Sampled inside the callback, because the order is the point: the caller hears the answer
        // first, and the popup opens after it.
        order.push_back(Message() ? "message already open" : "no message yet");
    });
    EXPECT_TRUE(order.empty()) << "answered on a later frame";
    tw.StepFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"offline", "no message yet"}));
    EXPECT_EQ(Message(), MessagePopupType::NoInternet);

    tw.Network().reachable = true;
    bool online = false;
    RequestHelper::CheckNetworkReachability(tw.World(), [&](bool ok) { online = ok; });
    tw.StepFrames(2);
    EXPECT_TRUE(online);
}

TEST_F(OnlineFixture, ASlowNetworkHoldsTheAnswerWithoutHoldingFrames) {
    tw.Network().hold = true;
    int answers = 0;
    RequestHelper::CheckNetworkReachability(tw.World(), [&](bool) { ++answers; });
    // Two seconds at 60 frames each make the 120 frames expected below.
    tw.Step(2);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(tw.Time().FrameCount(), 120) << "frames go on while the check waits";
    tw.Network().Release();
    // No frame is stepped after Release, so the answer has to come from within that call, and
    // exactly once.
    EXPECT_EQ(answers, 1);
}

TEST_F(OnlineFixture, ARewardedOfferWithoutAVideoSaysPreparingVideo) {
    // No ad manager at all.
    std::vector<bool> answers;
    API::Ads::WatchRewardedVideo(tw.World(), "x2_reward_win",
                                 [&](bool e) { answers.push_back(e); });
    tw.StepFrames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(Message(), MessagePopupType::VideoUnavailable);

    // The panels' offers reach the same flow through their link; this world's assets have no ad
    // settings, so the manager runs without a mediation key and nothing is ever ready.
    manager->CloseUI(PanelNames::MESSAGE_POPUP);
    // The first popup has to be fully closed, or the check below would find the old message and
    // pass without a new one.
    FinishAnimations();
    BootOnline(tw.World());
    ASSERT_TRUE(API::Ads::AdManager::Ins());
    ASSERT_TRUE(UILinks::Get().watchRewardedVideo);
    UILinks::Get().watchRewardedVideo("SPIN", [&](bool e) { answers.push_back(e); });
    tw.StepFrames(3);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(Message(), MessagePopupType::VideoUnavailable);
    // Ads of other formats may have been shown by the manager; only a rewarded one would
    // contradict the answers.
    for (const auto& shown : tw.Ads().shown)
        EXPECT_NE(shown.format, eng::AdFormat::Rewarded);
}

TEST_F(OnlineFixture, MoreGamesOpensItsLinkOrRatesAndRefusesOddLinks) {
    EXPECT_TRUE(StaticClass::MoreGame(tw.Prefs())) << "no link: the store page, as rating";
    // Without a link the call goes the way of rating, so it also sets the rated flag checked next.
    EXPECT_EQ(opener->opened.back(), kPage);
    EXPECT_TRUE(StaticClass::IsRated(tw.Prefs()));

    StaticClass::SetMoreGameLink(tw.Prefs(), "https://games.example.org/clashline?from=menu");
    EXPECT_TRUE(StaticClass::MoreGame(tw.Prefs()));
    EXPECT_EQ(opener->opened.back(), "https://games.example.org/clashline?from=menu");
    // Refused in turn: two schemes that are not web addresses, a space in the host, a user name
    // before the host, and plain http.
    for (const char* odd : {"file:///etc/passwd", "javascript:alert(1)", "https://a b.org",
                            "https://user@evil.example/", "http://games.example.org"}) {
        StaticClass::SetMoreGameLink(tw.Prefs(), odd);
        // The count is compared because the valid links opened earlier are still in the list.
        const std::size_t before = opener->opened.size();
        EXPECT_FALSE(StaticClass::MoreGame(tw.Prefs())) << odd;
        EXPECT_EQ(opener->opened.size(), before) << odd;
    }
}

TEST_F(OnlineFixture, SharingCopiesTheStorePageAndConfirmsIt) {
    EXPECT_TRUE(StaticClass::ShareApp(tw.World()));
    EXPECT_EQ(tw.Clipboard().copied, std::vector<std::string>{kPage});
    ASSERT_TRUE(Toast::Current());
    EXPECT_EQ(Toast::Current()->Message(), StaticClass::kShareConfirmation);
    // Steps just past the toast's lifetime. It must be gone before the refused copy, since a
    // leftover toast would look like a false confirmation.
    tw.Step(Toast::kSeconds + 0.1);
    EXPECT_FALSE(Toast::Current()) << "the confirmation goes by itself";

    tw.Clipboard().refuse = true;
    EXPECT_FALSE(StaticClass::ShareApp(tw.World()));
    EXPECT_FALSE(Toast::Current()) << "nothing is confirmed that did not happen";
}

// A review has two steps, request and launch, and the rated flag needs both. A refused request
// ends before the launch, so 0 launches are recorded; a failed launch is recorded as 1 but leaves
// the flag unset.
TEST_F(OnlineFixture, AReviewCountsOnlyWhenItsLaunchSucceeds) {
    struct Case {
        const char* name;
        eng::ReviewError request;
        eng::ReviewError launch;
        bool rated;
        int launches;
    };
    const Case cases[] = {
        {"both steps succeed", eng::ReviewError::NoError, eng::ReviewError::NoError, true, 1},
        {"the flow is refused", eng::ReviewError::PlayStoreNotFound, eng::ReviewError::NoError,
         false, 0},
        {"the launch fails", eng::ReviewError::NoError, eng::ReviewError::InvalidRequest, false, 1},
    };
    BootOnline(tw.World());
    ASSERT_TRUE(ReviewController::Ins());
    for (const Case& c : cases) {
        // The first case sets the flag and records a launch, so both are cleared before each case.
        tw.Prefs().DeleteKey(StaticClass::RATE);
        tw.Review().launched.clear();
        tw.Review().requestError = c.request;
        tw.Review().launchError = c.launch;
        ReviewController::Ins()->RequestRate();
        EXPECT_EQ(StaticClass::IsRated(tw.Prefs()), c.rated) << c.name;
        EXPECT_EQ(static_cast<int>(tw.Review().launched.size()), c.launches) << c.name;
        if (c.launches) {
            EXPECT_EQ(tw.Review().launched.back(), kPage) << c.name;
        }
        // Each way out has to clear the busy state, the two failures included.
        EXPECT_FALSE(ReviewController::Ins()->Busy()) << c.name;
    }
}

TEST(StorePageReview, OpensTheStorePageAndReportsARefusal) {
    auto opener = std::make_shared<eng::RecordingUrlOpener>();
    eng::StorePageReview review(opener);
    std::vector<eng::ReviewError> got;
    review.RequestReviewFlow([&](eng::ReviewError e) { got.push_back(e); });
    review.LaunchReviewFlow(kPage, [&](eng::ReviewError e) { got.push_back(e); });
    opener->refuse = true;
    review.LaunchReviewFlow(kPage, [&](eng::ReviewError e) { got.push_back(e); });
    review.LaunchReviewFlow("", [&](eng::ReviewError e) { got.push_back(e); });
    EXPECT_EQ(got, (std::vector<eng::ReviewError>{
                       eng::ReviewError::NoError, eng::ReviewError::NoError,
                       eng::ReviewError::InvalidRequest, eng::ReviewError::InvalidRequest}));
    // The opener notes the accepted and the refused address, which makes 2; the empty one is
    // turned down before it gets there.
    EXPECT_EQ(opener->opened.size(), 2u);
}

}  // namespace
