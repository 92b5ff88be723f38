/*
 * Checks how a backdrop picks its sprite and fits itself to the screen in its first frame. The
 * tests create a world and backdrops in it, step one frame, then read the sprite name or scale.
 * Camera and random state have to be settled before that step, because both results depend on
 * them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/combat/FightCameraRig.h"
#include "game/combat/GamePlayBackground.h"
#include "game/match/GameManager.h"
#include "platform/random/Random.h"
#include "platform/sprite/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace {

const std::vector<std::string> kBackdrops{"Forest", "Desert", "Night"};

// The callback sets `made`, so Instantiate has to run it before returning. "placeholder" is not in
// kBackdrops, which lets a test tell an untouched backdrop from one that has picked.
GamePlayBackground& MakeBackdrop(eng::World& world, eng::Vector3 scale = {2, 3, 5}) {
    GamePlayBackground* made = nullptr;
    world.Instantiate(
        [&](eng::GameObject& go) {
            go.transform().localScale = scale;
            go.AddComponent<eng::SpriteRenderer>().spriteId = "placeholder";
            made = &go.AddComponent<GamePlayBackground>();
            made->backGround = kBackdrops;
        },
        "Background");
    return *made;
}

// `factor` is 16:9 divided by `aspect`: a 4:3 screen gives 4/3, a 2:1 screen 8/9.
struct ScreenCase {
    const char* name;
    float aspect;
    float factor;
};

class BackdropOnScreen : public ::testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override { GameManager::camera.Reset(); }
};

TEST_P(BackdropOnScreen, ShowsThePickedSpriteScaledToTheScreen) {
    const ScreenCase& c = GetParam();
    TestWorld tw(99);
    FightCameraRig::Build(tw.World(), c.aspect);
    GamePlayBackground& bg = MakeBackdrop(tw.World());

    // Copying the shared generator's state before the frame lets the probe predict the backdrop's
    // draw; another draw in between would break the match.
    eng::RandomGenerator probe;
    probe.SetState(eng::Random::State());
    const std::string expected = kBackdrops[static_cast<std::size_t>(probe.Range(0, 3))];
    tw.StepFrames(1);

    EXPECT_EQ(bg.gameBackground->spriteId, expected);
    const eng::Vector3 s = bg.transform().localScale;
    EXPECT_NEAR(s.x, 2 * c.factor, 1e-5);
    EXPECT_NEAR(s.y, 3 * c.factor, 1e-5);
    EXPECT_EQ(s.z, 1);
    // A scale applied again in later frames would compound: at 4:3, x would go from 2.67 to 3.56.
    tw.StepFrames(5);
    EXPECT_NEAR(bg.transform().localScale.x, 2 * c.factor, 1e-5) << "once, before the fight";
}

INSTANTIATE_TEST_SUITE_P(Screens, BackdropOnScreen,
                         ::testing::Values(ScreenCase{"Wide", 16.0f / 9, 1},
                                           ScreenCase{"TwoToOne", 2, 8.0f / 9},
                                           ScreenCase{"FourToThree", 4.0f / 3, 4.0f / 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BackdropPick, EverySpriteCanBeDrawn) {
    TestWorld tw(5);
    std::vector<GamePlayBackground*> all;
    for (int i = 0; i < 60; ++i)
        all.push_back(&MakeBackdrop(tw.World()));
    tw.StepFrames(1);
    std::map<std::string, int> seen;
    for (GamePlayBackground* bg : all)
        ++seen[bg->gameBackground->spriteId];
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.count("placeholder"), 0u);
}

TEST(BackdropPick, WithoutSpritesOrCameraItKeepsWhatItHas) {
    eng::LogCapture log;
    TestWorld tw;
    GameManager::camera.Reset();
    GamePlayBackground& bg = MakeBackdrop(tw.World());
    // Clearing after creation still takes effect, since the pick waits for the first frame.
    bg.backGround.clear();
    tw.StepFrames(1);
    EXPECT_EQ(bg.gameBackground->spriteId, "placeholder");
    EXPECT_EQ(bg.transform().localScale, (eng::Vector3{2, 3, 5}));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no backdrop sprites"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no fight camera"));
}

}  // namespace
