/*
 * Steps a test world and checks where the camera ends up as it follows two fighters. The follower
 * turns its targets' positions into a weighted centre and, when asked, a view size that fits them,
 * with bounds, a floor line and smoothing shaping the result. SetFollowing turns it off so that
 * tweens can move the same camera, and a tween's completion turns it on again.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/camera/CameraTweens.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

namespace {

constexpr float kWide = 16.0f / 9.0f;

// Members are built in the order they are declared, so the world must come first and the rig
// before its components. With both smoothness values at 0 the camera reaches its goal in a single
// step, which lets tests check exact positions after one frame.
struct FollowFixture : ::testing::Test {
    TestWorld tw;
    eng::GameObject& rig = tw.World().CreateGameObject("Main Camera");
    eng::Camera& cam = rig.AddComponent<eng::Camera>();
    eng::CameraFollow& follow = rig.AddComponent<eng::CameraFollow>();
    eng::Transform& left = tw.World().CreateGameObject("player").transform();
    eng::Transform& right = tw.World().CreateGameObject("enemy").transform();

    FollowFixture() {
        cam.SetOrthographicSize(8);
        follow.smoothness = 0;
        follow.zoomSmoothness = 0;
        follow.AddTarget(left);
        follow.AddTarget(right);
    }
    void Place(eng::Vector2 a, eng::Vector2 b) {
        left.localPosition = a;
        right.localPosition = b;
    }
};

struct FitCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and contain no
    // spaces.
    const char* name;
    float aspect;
    eng::Vector2 a, b;
    float size;
};

class ZoomToFit : public FollowFixture, public ::testing::WithParamInterface<FitCase> {};

// The orthographic size is half the height of the view. For FarWide, half the gap of 30 plus the
// margin 2 is 17, and 17 / (16/9) = 9.56. For Jump the width needs only 4 / (16/9) = 2.25 but the
// height needs 7 + 2 = 9, and the larger one wins. TooFar would need 42 / (16/9) = 23.6 and is
// capped at 16.
TEST_P(ZoomToFit, ShowsBothFightersAndNeverZoomsInPastTheLimit) {
    const FitCase& c = GetParam();
    cam.SetAspect(c.aspect);
    follow.zoomToFit = true;
    follow.zoomMargin = 2;
    // The fight camera's rule: the closest view is as wide on every screen shape.
    follow.maxZoomInAmount = c.aspect / kWide * 1.3f;
    follow.maxZoomOutAmount = 2;
    Place(c.a, c.b);
    tw.StepFrames(1);
    EXPECT_NEAR(cam.OrthographicSize(), c.size, 1e-3);
    EXPECT_FLOAT_EQ(cam.Position().x, (c.a.x + c.b.x) / 2);
    EXPECT_FLOAT_EQ(cam.Position().y, (c.a.y + c.b.y) / 2);
    EXPECT_FLOAT_EQ(follow.ReferenceSize(), 8) << "taken from the camera at the first step";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ZoomToFit,
    ::testing::Values(
        // Far apart: half the gap plus the margin, over the aspect.
        FitCase{"FarWide", kWide, {-15, 0}, {15, 0}, 17 / kWide},
        FitCase{"FarTwoToOne", 2, {-15, 0}, {15, 0}, 8.5f},
        FitCase{"FarFourToThree", 4.0f / 3, {-15, 0}, {15, 0}, 12.75f},
        // Close together: the largest zoom-in, 8 / amount, about 21.9 units wide everywhere.
        FitCase{"CloseWide", kWide, {-1, 0}, {1, 0}, 8 / 1.3f},
        FitCase{"CloseTwoToOne", 2, {-1, 0}, {1, 0}, 8 / 1.4625f},
        FitCase{"CloseFourToThree", 4.0f / 3, {-1, 0}, {1, 0}, 8 / 0.975f},
        // One fighter high in the air: the height decides.
        FitCase{"Jump", kWide, {0, 0}, {4, 14}, 9},
        // Beyond the largest zoom-out (8 × 2).
        FitCase{"TooFar", kWide, {-40, 0}, {40, 0}, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowFixture, FollowsTheWeightedCentreOnTheChosenAxesOnly) {
    eng::Transform& third = tw.World().CreateGameObject("third").transform();
    // Horizontal weight 2 and vertical weight 0: this target pulls the centre sideways twice as
    // hard as the others, and its height of 100 must have no effect.
    follow.AddTarget(third, 2, 0, {0, 1});
    follow.AddTarget(left, 1, 1);  // already a target: no duplicate
    EXPECT_EQ(follow.TargetCount(), 3);
    Place({0, 0}, {4, 2});
    third.localPosition = {8, 100};
    follow.offset = {0, 1};
    tw.StepFrames(1);
    // x: (0 + 4 + 2 × 8) / 4; y: third has no vertical weight.
    EXPECT_FLOAT_EQ(cam.Position().x, 5);
    // y is (0 + 2) / 2 = 1 from the two fighters, plus the follower's offset of 1.
    EXPECT_FLOAT_EQ(cam.Position().y, 2);

    follow.followVertical = false;
    // With vertical following on, this would lift the camera to (0 + 10) / 2 + 1 = 6.
    right.localPosition = {4, 10};
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(cam.Position().y, 2);
}

TEST_F(FollowFixture, SmoothFollowingClosesTheGapWithoutOvershoot) {
    follow.smoothness = 0.2f;
    // Both targets stand on one spot, so the goal is 10. Checking x against the last frame and
    // against 10 catches a swing back as well as an overshoot.
    Place({10, 0}, {10, 0});
    float last = 0;
    for (int i = 0; i < 120; ++i) {
        tw.StepFrames(1);
        const float x = cam.Position().x;
        ASSERT_GE(x, last);
        ASSERT_LE(x, 10);
        last = x;
    }
    EXPECT_NEAR(last, 10, 1e-2);
    EXPECT_GT(cam.Position().x, 0);
}

TEST_F(FollowFixture, TheFloorLineStaysAtItsShareOfTheViewAtEveryZoom) {
    cam.SetAspect(kWide);
    follow.followVertical = false;
    follow.zoomToFit = true;
    follow.floorY = -6;
    follow.floorFraction = 0.2f;
    for (const float gap : {2.0f, 30.0f}) {  // the closest view, then a wide one
        SCOPED_TRACE(gap);
        Place({-gap / 2, -6}, {gap / 2, -6});
        tw.StepFrames(1);
        const float size = cam.OrthographicSize();
        // The bottom of the view is the centre minus the size, and the view is twice the size
        // high. At size 10 the floor at -6 must be 0.2 × 20 = 4 above the bottom, which puts the
        // bottom at -10 and the centre at 0.
        const float bottom = cam.Position().y - size;
        EXPECT_NEAR((-6 - bottom) / (2 * size), 0.2f, 1e-5);
    }
    follow.followVertical = true;  // following the targets' height wins
    tw.StepFrames(1);
    // -6 is the height of both targets, so the floor line no longer has a say.
    EXPECT_FLOAT_EQ(cam.Position().y, -6);
}

TEST_F(FollowFixture, BoundsKeepTheViewOnTheStage) {
    follow.bounds = eng::CameraBounds{-30, 30, -2, 20};
    Place({40, 0}, {44, 0});
    tw.StepFrames(1);
    // The targets' centre is at 42, but half the view is 8 × 16/9 = 14.2 wide, so the camera stops
    // at 15.8 with its right edge on the bound. Below, the bottom edge rests on -2 in the same
    // way.
    EXPECT_FLOAT_EQ(cam.Position().x, 30 - 8 * kWide);
    EXPECT_FLOAT_EQ(cam.Position().y, -2 + 8);

    follow.bounds = eng::CameraBounds{-5, 5, -2, 20};  // narrower than the view
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(cam.Position().x, 0);
    // A stage 10 wide allows a half-width of 5, so the size becomes 5 / (16/9) = 2.81 and the
    // camera sits in the middle.
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 5 / kWide) << "shrunk to fit the stage";
}

TEST_F(FollowFixture, ADestroyedTargetDropsOut) {
    Place({-4, 0}, {6, 0});
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(cam.Position().x, 1);
    // Nothing calls RemoveTarget here: the follower has to notice by itself that the object is
    // gone. The centre then moves from (-4 + 6) / 2 = 1 to the remaining target at -4.
    tw.World().Destroy(right.gameObject());
    tw.StepFrames(2);
    EXPECT_EQ(follow.TargetCount(), 1);
    EXPECT_FLOAT_EQ(cam.Position().x, -4);
    EXPECT_TRUE(follow.RemoveTarget(left));
    EXPECT_FALSE(follow.RemoveTarget(left));
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(cam.Position().x, -4) << "no targets: the camera stays";
}

TEST_F(FollowFixture, ACloseUpTakesTheCameraOverAndHandsItBack) {
    follow.zoomToFit = true;
    follow.maxZoomInAmount = 1.3f;
    Place({-6, 0}, {6, 0});
    tw.StepFrames(1);
    const float followedSize = cam.OrthographicSize();

    // Skill view: following off, any return still running killed, camera tweened in.
    follow.SetFollowing(false);
    auto& tweens = eng::Tweens(tw.World());
    tweens.Kill(0);
    // The place and zoom to go back to, read before the tweens change them. Reusing z keeps the
    // camera at its depth.
    const eng::Vector3 before = cam.Position();
    const float sizeBefore = cam.OrthographicSize();
    eng::CameraTweens::Move(cam, {6, 3, before.z}, 0.15f);
    eng::CameraTweens::Size(cam, 4, 0.15f);
    tw.Step(0.15);
    EXPECT_EQ(cam.Position(), (eng::Vector3{6, 3, before.z}));
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 4);
    // The fighters move during the close-up, so a follower that was still active would pull the
    // camera away. The wider gap also gives the last check its larger size.
    Place({-10, 0}, {10, 0});
    tw.Step(0.5);
    EXPECT_EQ(cam.Position(), (eng::Vector3{6, 3, before.z})) << "following keeps its hands off";

    // Return: both tweens tagged 0; the size tween gives control back when it completes.
    eng::CameraTweens::Move(cam, before, 0.15f).SetId(0);
    // Only this tween hands control back. It runs as long as the move, so the follower doesn't
    // take over while the camera is still travelling.
    eng::CameraTweens::Size(cam, sizeBefore, 0.15f).SetId(0).OnComplete([&] {
        follow.SetFollowing(true);
    });
    // Three frames are less than the 0.15 s of the tweens, so the return is still under way.
    tw.StepFrames(3);
    EXPECT_TRUE(tweens.IsPlaying(0));
    EXPECT_FALSE(follow.IsFollowing());
    tw.Step(0.15);
    EXPECT_TRUE(follow.IsFollowing());
    EXPECT_FALSE(tweens.IsPlaying(0));
    // Following is on again, but it needs a frame to place the camera.
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(cam.Position().x, 0) << "following again, on the fighters' new centre";
    EXPECT_GT(cam.OrthographicSize(), followedSize) << "and zooming out to fit the wider gap";
}

TEST_F(FollowFixture, ACloseUpDuringTheReturnStopsTheReturn) {
    Place({0, 0}, {0, 0});
    tw.StepFrames(1);
    follow.SetFollowing(false);
    bool handedBack = false;
    eng::CameraTweens::MoveX(cam, 10, 0.15f).SetId(0);
    eng::CameraTweens::Size(cam, 9, 0.15f).SetId(0).OnComplete([&] { handedBack = true; });
    tw.StepFrames(4);
    // Kill returns how many tweens it stopped, here the move and the size change that share the
    // id.
    EXPECT_EQ(eng::Tweens(tw.World()).Kill(0), 2);
    const float x = cam.Position().x;
    // Far longer than the tweens had left. A killed tween must neither move the camera any more
    // nor run its completion callback, which would hand control back in the middle of the new
    // close-up.
    tw.Step(1);
    EXPECT_FLOAT_EQ(cam.Position().x, x);
    EXPECT_FALSE(handedBack);
}

TEST(CameraFollowAlone, WithoutACameraItLogsOnceAndDoesNothing) {
    TestWorld tw;
    eng::LogCapture log;
    // This object has no Camera component, which is the condition under test.
    auto& follow = tw.World().CreateGameObject("rig").AddComponent<eng::CameraFollow>();
    follow.AddTarget(tw.World().CreateGameObject("t").transform());
    tw.StepFrames(3);
    int errors = 0;
    // Counts error entries over the three frames; an error logged per frame would give 3.
    for (const auto& e : log.Entries())
        errors += e.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no Camera"));
}

}  // namespace
