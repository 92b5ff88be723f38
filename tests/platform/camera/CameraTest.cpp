/*
 * Checks how a Camera converts between viewport and world coordinates, and which screen and size
 * values it accepts. Each test gets a new world with one camera at its defaults, changes a few
 * settings and reads the results back directly, so no frames are stepped.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/camera/Camera.h"
#include "support/TestWorld.h"

namespace {

struct CameraFixture : ::testing::Test {
    TestWorld tw;
    eng::Camera& cam = tw.World().CreateGameObject("Main Camera").AddComponent<eng::Camera>();
};

TEST_F(CameraFixture, ViewportCornersMapToTheViewAroundTheCamera) {
    cam.transform().localPosition = {2, 1, -10};
    ASSERT_TRUE(cam.SetOrthographicSize(4.5f));
    EXPECT_FLOAT_EQ(cam.Aspect(), 16.0f / 9.0f) << "default until the app sets the screen";
    // The size is half the view height, so the half width is 4.5 * 16 / 9 = 8. Around (2, 1) the
    // corners are therefore (-6, -3.5) and (10, 5.5).
    const eng::Vector3 low = cam.ViewportToWorld({0, 0});
    const eng::Vector3 high = cam.ViewportToWorld({1, 1});
    EXPECT_FLOAT_EQ(low.x, 2 - 8);
    EXPECT_FLOAT_EQ(low.y, 1 - 4.5f);
    EXPECT_FLOAT_EQ(high.x, 2 + 8);
    EXPECT_FLOAT_EQ(high.y, 1 + 4.5f);
    EXPECT_FLOAT_EQ(low.z, -10);

    const eng::Vector2 back = cam.WorldToViewport({5, 2, 0});
    const eng::Vector3 again = cam.ViewportToWorld(back);
    EXPECT_FLOAT_EQ(again.x, 5);
    EXPECT_FLOAT_EQ(again.y, 2);
}

TEST_F(CameraFixture, TheViewOffsetMovesWhatIsSeenButNotTheCamera) {
    cam.SetViewOffset({0.5f, -0.25f});
    EXPECT_EQ(cam.Position(), (eng::Vector3{0, 0, 0}));
    EXPECT_EQ(cam.ViewPosition(), (eng::Vector3{0.5f, -0.25f, 0}));
    // The point lies exactly at the shifted view centre, which is 0.5 in viewport terms.
    EXPECT_FLOAT_EQ(cam.WorldToViewport({0.5f, -0.25f, 0}).x, 0.5f);
}

TEST_F(CameraFixture, ScreenShapeAndSizeRefuseNonsense) {
    ASSERT_TRUE(cam.SetScreenSize(2400, 1080));
    EXPECT_FLOAT_EQ(cam.Aspect(), 2400.0f / 1080.0f);
    eng::LogCapture log;
    EXPECT_FALSE(cam.SetScreenSize(0, 1080));
    EXPECT_FALSE(cam.SetAspect(-1));
    EXPECT_FALSE(cam.SetOrthographicSize(0));
    // NaN compares false with everything, so a plain "size <= 0" test would let it through.
    EXPECT_FALSE(cam.SetOrthographicSize(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "orthographic size"));
    EXPECT_FLOAT_EQ(cam.Aspect(), 2400.0f / 1080.0f);
    // Both refused sizes must leave the default of 5 in place.
    EXPECT_FLOAT_EQ(cam.OrthographicSize(), 5);
}

}  // namespace
