/*
 * Runs shakes on a camera in a stepped test world and checks that they show only in the view
 * offset, leaving the transform and the path produced by CameraFollow untouched. The fixture puts
 * a Camera and a CameraShake on one object; its tests start shakes, step frames and read the
 * offset back. The follow test builds a separate world per run, because it compares a shaken rig
 * with an unshaken one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/camera/CameraShake.h"
#include "support/TestWorld.h"

namespace {

// Members initialise in declaration order: rig is made from tw, and cam and shake from rig, so
// reordering them would use objects that do not exist yet.
struct ShakeFixture : ::testing::Test {
    TestWorld tw;
    eng::GameObject& rig = tw.World().CreateGameObject("Main Camera");
    eng::Camera& cam = rig.AddComponent<eng::Camera>();
    eng::CameraShake& shake = rig.AddComponent<eng::CameraShake>();
};

TEST_F(ShakeFixture, ShakesTheViewAndEndsExactlyOnTheBasePosition) {
    rig.transform().localPosition = {3, 4, -10};
    const eng::ShakePreset* preset = shake.FindPreset("LargeExplosion");
    ASSERT_NE(preset, nullptr);
    ASSERT_TRUE(shake.Shake("LargeExplosion"));
    float largest = 0;
    int frames = 0;
    // The 600 frame cap turns a shake that does not end into a failed check instead of a hang.
    while (shake.IsShaking() && frames < 600) {
        tw.StepFrames(1);
        ++frames;
        ASSERT_EQ(cam.Position(), (eng::Vector3{3, 4, -10})) << "the transform never moves";
        const eng::Vector2 o = cam.ViewOffset();
        ASSERT_LE(std::abs(o.x), preset->strength.x + 1e-6f);
        ASSERT_LE(std::abs(o.y), preset->strength.y + 1e-6f);
        largest = std::max(largest, o.Length());
    }
    EXPECT_GT(largest, 0.1f);
    // At 60 frames per second a 0.5 second preset should take 30 frames; the tolerance accepts 29
    // to 31, since summed frame times may round across the end.
    EXPECT_NEAR(frames, preset->duration * 60, 1.01);
    EXPECT_EQ(cam.ViewOffset(), (eng::Vector2{0, 0}));
    EXPECT_EQ(cam.ViewPosition(), cam.Position());
}

TEST_F(ShakeFixture, StopShakingStopsEveryShakeAtOnce) {
    shake.Shake("SmallExplosion");
    shake.Shake(eng::ShakePreset{5, {1, 1}, 20, 0});
    // Ten frames are a small part of the second shake's 5 seconds, so the zero offset further down
    // comes from StopShaking and not from a shake running out.
    tw.StepFrames(10);
    ASSERT_NE(cam.ViewOffset(), (eng::Vector2{0, 0}));
    shake.StopShaking();
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(cam.ViewOffset(), (eng::Vector2{0, 0}));
    tw.StepFrames(10);
    EXPECT_EQ(cam.ViewOffset(), (eng::Vector2{0, 0}));
}

TEST_F(ShakeFixture, NeverTouchesTheMatchRandomStreamAndRepeatsWithItsSeed) {
    auto record = [&] {
        std::vector<eng::Vector2> offsets;
        // Reseeding on each call is what makes two recordings comparable, and looping until the
        // shake ends means the second one starts with nothing left over from the first.
        shake.SetSeed(99);
        shake.Shake("LastHit");
        while (shake.IsShaking()) {
            tw.StepFrames(1);
            offsets.push_back(cam.ViewOffset());
        }
        return offsets;
    };
    const auto stateBefore = eng::Random::State();
    const auto first = record();
    EXPECT_EQ(eng::Random::State(), stateBefore);
    EXPECT_EQ(record(), first);
}

TEST_F(ShakeFixture, UnknownPresetsAreRefusedAndTheGamePresetsAreThere) {
    for (const char* name : {"LastHit", "SmallExplosion", "LargeExplosion"})
        EXPECT_NE(shake.FindPreset(name), nullptr) << name;
    eng::LogCapture log;
    EXPECT_FALSE(shake.Shake("Earthquake"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Earthquake"));
    EXPECT_FALSE(shake.IsShaking());
    // A duration of 0 is refused, and the refused preset must not be stored under its name either.
    EXPECT_FALSE(shake.RegisterPreset("Broken", {0, {1, 1}, 20, 1}));
    EXPECT_EQ(shake.FindPreset("Broken"), nullptr);
    ASSERT_TRUE(shake.RegisterPreset("LastHit", {1, {2, 2}, 10, 1}));
    EXPECT_FLOAT_EQ(shake.FindPreset("LastHit")->duration, 1) << "replaced";
}

TEST(CameraShakeOnFollow, TheFollowedPathIsTheSameWithOrWithoutShaking) {
    // Two identical rigs following the same motion; only one shakes.
    auto run = [](bool shaking) {
        // Each run gets a fresh world, so both start from the same state and the paths can be
        // compared for exact equality.
        TestWorld tw;
        auto& rig = tw.World().CreateGameObject("Main Camera");
        auto& cam = rig.AddComponent<eng::Camera>();
        auto& follow = rig.AddComponent<eng::CameraFollow>();
        auto& shake = rig.AddComponent<eng::CameraShake>();
        auto& fighter = tw.World().CreateGameObject("fighter").transform();
        follow.smoothness = 0.2f;
        follow.AddTarget(fighter);
        std::vector<eng::Vector3> path;
        for (int i = 0; i < 90; ++i) {
            fighter.localPosition.x = 0.1f * i;
            if (shaking && i % 20 == 0)
                shake.Shake("LargeExplosion");
            tw.StepFrames(1);
            // Position leaves the view offset out; recording ViewPosition would make the two runs
            // differ by the shake itself.
            path.push_back(cam.Position());
        }
        return path;
    };
    EXPECT_EQ(run(true), run(false));
}

}  // namespace
