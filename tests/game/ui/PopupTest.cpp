/*
 * Checks the open and close life of a popup: its body scales up on opening, scales down on
 * closing, and then the object is hidden and the caller's follow-up runs. The isAnimating flag
 * ties these together, because a close asked for during either animation is dropped along with its
 * follow-up. Tests step real frames at 60 per second against a half-second animation, so the frame
 * counts place each check just before or just after its end. Two of them also stop game time, to
 * show that the animation does not depend on it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "UITestRig.h"

namespace ui_test {
namespace {

class PopupTest : public UIFixture {
protected:
    Popup& OpenDialog(const char* name = "TestDialog") {
        Popup* p = Open<Popup>(name);
        EXPECT_NE(p, nullptr);
        return *p;
    }
    static float BodyScale(const Popup& p) { return p.MainPopup->transform().localScale.x; }
};

TEST_F(PopupTest, OpensOnRealTimeWithAnOutBackScaleWhileTheGameIsPaused) {
    tw.Time().SetTimeScale(0);
    Popup& p = OpenDialog();
    ASSERT_TRUE(p.MainPopup);
    EXPECT_FLOAT_EQ(p.time, 0.5f);
    EXPECT_EQ(p.originalScale, (eng::Vector3{1.2f, 1.2f, 1}));
    EXPECT_TRUE(p.isAnimating);
    EXPECT_EQ(p.MainPopup->transform().localScale, eng::Vector3::Zero());

    float peak = 0;
    // 29 frames are about 0.483 s, just short of the end. The two frames stepped after the loop
    // bring it to about 0.517 s, just past it.
    for (int frame = 0; frame < 29; ++frame) {
        tw.StepFrames(1);
        peak = std::max(peak, BodyScale(p));
    }
    EXPECT_TRUE(p.isAnimating) << "still animating just before 0.5 s";
    EXPECT_GT(peak, 1.2f * 1.05f) << "out-back overshoots the resting scale";
    tw.StepFrames(2);
    EXPECT_FALSE(p.isAnimating);
    // An exact comparison, so the last step must set the resting scale itself and not stop near
    // it.
    EXPECT_EQ(p.MainPopup->transform().localScale, (eng::Vector3{1.2f, 1.2f, 1}));
    EXPECT_EQ(tw.Time().GameTime(), 0.0) << "the game itself never moved";
}

TEST_F(PopupTest, ClosesAfterItsAnimationThenRunsTheFollowUpOnceAndDropsRequestsMeanwhile) {
    tw.Time().SetTimeScale(0);
    Popup& p = OpenDialog();
    int early = 0;
    p.ClosePopup([&] { ++early; });  // while opening: dropped
    FinishAnimations();
    EXPECT_EQ(early, 0);
    EXPECT_TRUE(p.gameObject().ActiveSelf());

    int finished = 0;
    bool hiddenWhenFinished = false;
    int second = 0;
    p.ClosePopup([&] {
        ++finished;
        hiddenWhenFinished = !p.gameObject().ActiveSelf();
    });
    EXPECT_TRUE(p.isAnimating);
    // Three frames are 0.05 s into the close, early enough to catch the small swell of the in-back
    // ease before the body shrinks.
    tw.StepFrames(3);
    EXPECT_GT(BodyScale(p), 1.2f) << "in-back first swells a little";
    p.ClosePopup([&] { ++second; });  // while closing: dropped
    p.ClosePopup();
    // The close has now run for 0.25 s of its 0.5 s. The next step takes it to 0.55 s.
    tw.Step(0.2);
    EXPECT_TRUE(p.gameObject().ActiveSelf()) << "hidden only at the end of the animation";
    EXPECT_EQ(finished, 0);
    tw.Step(0.3);
    EXPECT_FALSE(p.gameObject().ActiveSelf());
    EXPECT_EQ(p.MainPopup->transform().localScale, eng::Vector3::Zero());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(hiddenWhenFinished) << "the follow-up runs after the popup is hidden";
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(p.isAnimating);
    FinishAnimations();
    EXPECT_EQ(finished, 1);
}

TEST_F(PopupTest, PopupWithoutABodyOpensAndClosesAtOnce) {
    Popup& p = OpenDialog("TestDialogNoBody");
    EXPECT_FALSE(p.MainPopup);
    EXPECT_FALSE(p.isAnimating);
    int finished = 0;
    p.ClosePopup([&] { ++finished; });
    // No frame is stepped, so without a body the follow-up has to run inside ClosePopup itself.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(p.gameObject().ActiveSelf());
}

TEST_F(PopupTest, ReopenedWhileClosingItStaysOnScreenAndTheAbandonedCloseNeverFinishes) {
    Popup& p = OpenDialog();
    FinishAnimations();
    int finished = 0;
    p.ClosePopup([&] { ++finished; });
    tw.Step(0.2);
    // Opening again returns the same cached object, in the middle of its close.
    ASSERT_EQ(Open<Popup>("TestDialog"), &p);
    EXPECT_TRUE(p.isAnimating);
    EXPECT_EQ(p.MainPopup->transform().localScale, eng::Vector3::Zero()) << "opens from zero";
    FinishAnimations();
    EXPECT_TRUE(p.gameObject().ActiveSelf());
    EXPECT_FALSE(p.isAnimating);
    // The body had partly shrunk when it was reopened. Returning to 1.2 shows that the resting
    // scale was not picked up again from the shrunken body.
    EXPECT_EQ(p.MainPopup->transform().localScale, (eng::Vector3{1.2f, 1.2f, 1}));
    EXPECT_EQ(finished, 0);

    p.ClosePopup([&] { ++finished; });  // and it closes normally afterwards
    FinishAnimations();
    EXPECT_FALSE(p.gameObject().ActiveSelf());
    // Both closes add to the same counter, so a late finish of the abandoned one would make this
    // 2.
    EXPECT_EQ(finished, 1);
}

// The object goes away with its animation still running, so the animation must end without calling
// back into it.
TEST_F(PopupTest, PopupDestroyedWhileClosingRunsNoFollowUp) {
    Popup& p = OpenDialog();
    FinishAnimations();
    int finished = 0;
    p.ClosePopup([&] { ++finished; });
    tw.World().Destroy(p.gameObject());
    FinishAnimations();
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(manager->GetPanel<Popup>("TestDialog"), nullptr);
}

}  // namespace
}  // namespace ui_test
