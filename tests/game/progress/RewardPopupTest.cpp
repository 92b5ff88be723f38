// The reward popup: what each kind shows and pays, doubling by video exactly once whatever is
// tapped twice, the decline button's delay, the completion action, and the flying pieces that
// reuse the pool.
#include "game/progress/RewardPopup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "EconomyRig.h"
#include "game/progress/DictionaryPool.h"
#include "game/ui/PanelNames.h"

namespace economy_test {
namespace {

class RewardPopupTest : public EconomyFixture {
protected:
    // The amounts go to the app before the popup opens, because the popup takes them from there as
    // it opens. The kind is the first parameter, and the finish action follows it only when there
    // is one. Settle then lets the opening end, so the caller can tap at once.
    RewardPopup* OpenWith(ItemRewardType kind, int gold, int ruby,
                          std::function<void()> finish = {}) {
        app->SetReward(gold, ruby);
        API::UI::UIParams params{kind};
        if (finish)
            params.emplace_back(std::move(finish));
        auto* popup = Open<RewardPopup>(PanelNames::REWARD_POPUP, params);
        EXPECT_NE(popup, nullptr);
        Settle();
        return popup;
    }
    bool Shown(const char* element) const { return ui.IsShown(PanelNames::REWARD_POPUP, element); }
    std::string TextOf(const char* element) const {
        return ui.TextOf(PanelNames::REWARD_POPUP, element);
    }
    ::testing::AssertionResult Tap(const char* element) {
        // Success says that the tap landed, not that the popup acted on it. The doubling test
        // relies on this difference.
        return ui.Click(PanelNames::REWARD_POPUP, element);
    }
};

struct KindCase {
    const char* name;
    ItemRewardType kind;
    int gold, ruby;
    const char* shownText;  // DescriptionText, or GoldText+RubyText for the two-currency kinds
    const char* button;
    int goldAfterClaim, rubyAfterClaim;
};

class RewardKinds : public RewardPopupTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RewardKinds, ShowsTheKindAndPaysWhatItOwnsOnClaim) {
    const KindCase& c = GetParam();
    RewardPopup* popup = OpenWith(c.kind, c.gold, c.ruby);
    ASSERT_NE(popup, nullptr);
    // Taking the amount out of the app is what keeps a later opening from paying the same reward
    // again.
    EXPECT_EQ(app->GoldReward, 0) << "taken as it opens";
    if (c.kind == ItemRewardType::ruby_gold || c.kind == ItemRewardType::ruby_gold_free) {
        EXPECT_TRUE(Shown("RubyGoldIcon"));
        EXPECT_EQ(TextOf("GoldText") + " " + TextOf("RubyText"), c.shownText);
    } else {
        EXPECT_EQ(TextOf("DescriptionText"), c.shownText);
    }
    EXPECT_TRUE(Shown(c.button));
    // The button decides the route. A kind that can be doubled is claimed through the decline
    // button, which stays hidden at first; a free kind has a claim button from the start and no
    // offer to double.
    if (std::string(c.button) == "GetX2Button") {
        EXPECT_FALSE(Shown("ClaimButton"));
        EXPECT_FALSE(Shown("NoThanksButton")) << "the decline waits";
        // Long enough for the delayed decline button to appear.
        tw.Step(3.6);
        ASSERT_TRUE(Shown("NoThanksButton"));
        ASSERT_TRUE(Tap("NoThanksButton"));
    } else {
        EXPECT_FALSE(Shown("GetX2Button"));
        ASSERT_TRUE(Tap("ClaimButton"));
    }
    Settle();
    EXPECT_EQ(data->Gold(), c.goldAfterClaim);
    EXPECT_EQ(data->Ruby(), c.rubyAfterClaim);
    EXPECT_FALSE(popup->gameObject().ActiveSelf());
}

// Ruby amounts carry a plus sign and a lone gold amount does not, while the two-currency kinds put
// it on both. The wallet starts at zero, so the last two numbers of a row are what the popup
// itself paid.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardKinds,
    ::testing::Values(
        KindCase{"GoldFree", ItemRewardType::gold_free, 200, 0, "200", "ClaimButton", 200, 0},
        KindCase{"RubyFree", ItemRewardType::ruby_free, 0, 5, "+5", "ClaimButton", 0, 5},
        KindCase{"Gold", ItemRewardType::gold, 300, 0, "300", "GetX2Button", 300, 0},
        KindCase{"Ruby", ItemRewardType::ruby, 0, 5, "+5", "GetX2Button", 0, 5},
        KindCase{"RubyGold", ItemRewardType::ruby_gold, 100, 1, "+100 +1", "GetX2Button", 100, 1},
        // The opener of this kind has paid already: the popup only shows it.
        KindCase{"RubyGoldFree", ItemRewardType::ruby_gold_free, 100, 1, "+100 +1", "ClaimButton",
                 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the text is put in capitals: the portrait's path keeps the name as it was given, so
// "GomuSSJ4" gives Avatars/GomuSSJ4/Unlock. The check on gold confirms that claiming a hero adds
// none.
TEST_F(RewardPopupTest, AHeroRewardShowsTheNameInCapitalsAndItsPortraitAndPaysNothing) {
    app->SetHeroReward("GomuSSJ4");
    auto* popup = Open<RewardPopup>(PanelNames::REWARD_POPUP, {ItemRewardType::character});
    ASSERT_NE(popup, nullptr);
    Settle();
    EXPECT_EQ(TextOf("DescriptionText"), "GOMUSSJ4");
    ASSERT_TRUE(popup->CharacterIcon);
    EXPECT_EQ(popup->CharacterIcon->sprite, "Avatars/GomuSSJ4/Unlock");
    ASSERT_TRUE(Tap("ClaimButton"));
    Settle();
    EXPECT_EQ(data->Gold(), 0);
}

// The paid columns are the final balances, twice the reward: 5 ruby become 10, and 100 gold with 1
// ruby become 200 and 2.
struct DoubleCase {
    const char* name;
    ItemRewardType kind;
    int gold, ruby, goldPaid, rubyPaid;
};

class RewardDoubling : public RewardPopupTest, public ::testing::WithParamInterface<DoubleCase> {};

TEST_P(RewardDoubling, ACompletedVideoDoublesOnceEvenWhenEveryButtonIsTappedTwice) {
    const DoubleCase& c = GetParam();
    // Hold keeps a video open until Finish is called, which leaves room for the second tap while
    // the first video is still playing.
    videos.mode = FakeVideos::Mode::Hold;
    int finished = 0;
    OpenWith(c.kind, c.gold, c.ruby, [&] { ++finished; });
    tw.Step(3.6);
    ASSERT_TRUE(Tap("GetX2Button"));
    ASSERT_TRUE(Tap("GetX2Button"));
    EXPECT_EQ(videos.held.size(), 1u) << "one video at a time";
    videos.Finish(true);
    // A second end of the same video must not double again or run the finish action twice.
    videos.Finish(true);
    // The popup can still be tapped while it closes, so closing alone does not guard against a
    // second payment. The single placement checked below shows that this tap asked for no new
    // video.
    EXPECT_TRUE(Tap("GetX2Button")) << "still on screen while it closes";
    (void)Tap("NoThanksButton");
    Settle();
    videos.mode = FakeVideos::Mode::Complete;
    EXPECT_EQ(data->Gold(), c.goldPaid);
    EXPECT_EQ(data->Ruby(), c.rubyPaid);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(videos.placements, std::vector<std::string>{"x2_reward"});
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardDoubling,
                         ::testing::Values(DoubleCase{"Ruby", ItemRewardType::ruby, 0, 5, 0, 10},
                                           DoubleCase{"Gold", ItemRewardType::gold, 150, 0, 300, 0},
                                           DoubleCase{"RubyGold", ItemRewardType::ruby_gold, 100, 1,
                                                      200, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The decline is open to the player while a video is still pending, and taking it settles the
// reward at its plain amount. The late completion must then add nothing: 100 stays 100.
TEST_F(RewardPopupTest, AClaimTappedTwiceOrAVideoEndingAfterTheClaimPaysOnce) {
    videos.mode = FakeVideos::Mode::Hold;
    OpenWith(ItemRewardType::gold, 100, 0);
    ASSERT_TRUE(Tap("GetX2Button"));
    tw.Step(3.6);
    ASSERT_TRUE(Tap("NoThanksButton"));
    (void)Tap("NoThanksButton");
    Settle();
    videos.Finish(true);  // the video the player walked away from ends after the claim
    Settle();
    EXPECT_EQ(data->Gold(), 100);
}

// A failed video has to release the one-video-at-a-time guard, or the second tap would be ignored
// and the reward stuck. The retry pays 4 * 2 = 8.
TEST_F(RewardPopupTest, AVideoThatDoesNotCompleteLeavesThePopupAsItWas) {
    videos.mode = FakeVideos::Mode::Fail;
    RewardPopup* popup = OpenWith(ItemRewardType::ruby, 0, 4);
    ASSERT_TRUE(Tap("GetX2Button"));
    Settle();
    EXPECT_TRUE(popup->gameObject().ActiveSelf());
    EXPECT_EQ(data->Ruby(), 0);
    videos.mode = FakeVideos::Mode::Complete;
    ASSERT_TRUE(Tap("GetX2Button"));
    Settle();
    EXPECT_EQ(data->Ruby(), 8) << "a later video may still double it";
}

TEST_F(RewardPopupTest, WithoutTheVideoServiceDoublingDoesNothing) {
    // Removed before the popup opens. The tap on the double button still lands, but it must
    // neither close the popup nor call the empty function, and the plain 50 can still be claimed.
    UILinks::Get().watchRewardedVideo = nullptr;
    RewardPopup* popup = OpenWith(ItemRewardType::gold, 50, 0);
    ASSERT_TRUE(Tap("GetX2Button"));
    Settle();
    EXPECT_TRUE(popup->gameObject().ActiveSelf());
    tw.Step(3);
    ASSERT_TRUE(Tap("NoThanksButton"));
    Settle();
    EXPECT_EQ(data->Gold(), 50);
}

TEST_F(RewardPopupTest, AReopeningWithoutANewRewardPaysNothingAndRunsNoOldFinish) {
    int finished = 0;
    OpenWith(ItemRewardType::gold_free, 200, 0, [&] { ++finished; });
    ASSERT_TRUE(Tap("ClaimButton"));
    Settle();
    // No SetReward comes before this opening and no finish action is passed, so both must be
    // empty: the text reads 0, the balance stays at 200 and the first opening's action is not run
    // again.
    Open<RewardPopup>(PanelNames::REWARD_POPUP, {ItemRewardType::gold_free});
    Settle();
    EXPECT_EQ(TextOf("DescriptionText"), "0");
    ASSERT_TRUE(Tap("ClaimButton"));
    Settle();
    EXPECT_EQ(data->Gold(), 200);
    EXPECT_EQ(finished, 1);
}

// The payment does not wait for the flight: the 200 gold are in the balance while 20 coins are
// still on their way. Landed coins go back to the pool as idle, and the second burst draws from
// those, which is why the created count stays at 20.
TEST_F(RewardPopupTest, CoinsFlyIntoTheCounterAndTheNextBurstReusesThem) {
    RewardEffect& effect = SpawnHeaderEffect();
    OpenWith(ItemRewardType::gold_free, 200, 0);
    ASSERT_TRUE(Tap("ClaimButton"));
    Settle();
    EXPECT_EQ(data->Gold(), 200) << "the balance shows at once, before the coins land";
    EXPECT_EQ(effect.InFlight(), 20);
    tw.Step(2);
    EXPECT_EQ(effect.InFlight(), 0);
    DictionaryPool& pool = DictionaryPool::In(tw.World());
    EXPECT_EQ(pool.CreatedCount(), 20);
    EXPECT_EQ(pool.IdleCount(ObjectPoolType::Gold), 20u);

    // The action belongs to the burst and not to the coin: many pieces land and it runs once.
    int landed = 0;
    effect.PlayRewardEffect(ObjectPoolType::Gold, [&] { ++landed; });
    tw.Step(2);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(pool.CreatedCount(), 20) << "the first burst's coins flew again";
}

TEST_F(RewardPopupTest, EachPieceScattersThenEndsItsFlightOnItsCounter) {
    RewardEffect& effect = SpawnHeaderEffect();
    effect.rangeMin = 40;
    effect.rangeMax = 80;
    // Three pieces are asked for and no action is given; an empty function must be accepted.
    effect.PlayRewardEffect(ObjectPoolType::Ruby, 3, {});
    tw.Step(0.25);
    // The pointers stay good after landing because the pool switches its pieces off and keeps
    // them.
    std::vector<eng::GameObject*> pieces;
    for (int i = 0; i < effect.transform().ChildCount(); ++i) {
        eng::GameObject& child = effect.transform().GetChild(i)->gameObject();
        if (child.name == "PoolPiece")
            pieces.push_back(&child);
    }
    ASSERT_EQ(pieces.size(), 3u);
    const eng::Vector2 centre = eng::ui::RectTransform::Of(effect.gameObject()).CanvasPivot();
    const eng::Vector2 counter = effect.RubyPosition->CanvasPivot();
    std::vector<eng::Vector2> lastSeen(pieces.size());
    float widest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // A piece that is switched off is skipped, so lastSeen holds the last place where it
            // was in flight, not wherever the pool leaves it.
            if (!pieces[i]->ActiveSelf())
                continue;
            lastSeen[i] = eng::ui::RectTransform::Of(*pieces[i]).CanvasPivot();
            widest = std::max(widest, (lastSeen[i] - centre).Length());
        }
        tw.StepFrames(1);
    }
    EXPECT_GT(widest, 20.0f) << "they scatter first";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_FALSE(pieces[i]->ActiveSelf()) << "landed and back in the pool";
        // The last sample is taken before the piece is switched off, so it may fall a little short
        // of the counter; the limit leaves room for that.
        EXPECT_LT((lastSeen[i] - counter).Length(), 60.0f) << i;
    }
    EXPECT_EQ(effect.InFlight(), 0);
}

}  // namespace
}  // namespace economy_test
