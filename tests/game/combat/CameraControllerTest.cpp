/*
 * Checks how the fight camera changes between following its targets and holding a skill view. The
 * tests step a small world and compare the camera's position and orthographic size with values
 * worked out from the fighters' places, the screen shape and the shares covered by the HUD and
 * controls. StartCameraSkill stops following and remembers the current view; StopCameraSkill
 * tweens back to it, and following resumes when that tween completes. GameManager::camera is
 * static, so it is reset after each world, and tests with registered fighters reset the rest of
 * GameManager too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/combat/CameraController.h"
#include "game/combat/CharacterControls.h"
#include "game/combat/FightCameraRig.h"
#include "game/match/GameManager.h"
#include "platform/camera/CameraTweens.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

namespace {

// The reference shape: zoomInAspect is the aspect divided by this ratio, so it is 1 here, 1.125 at
// 2:1 and 0.75 at 4:3.
constexpr float kWide = 16.0f / 9.0f;

// One view, for comparing before and after. The size is orthographic, half the view's height, so
// half the width is size times aspect.
struct CameraState {
    eng::Vector3 position;
    float size;
};

struct FightCameraFixture : ::testing::Test {
    // Members are initialised in this order, and the rig and both fighters are created in tw's
    // world, so tw must stay first.
    TestWorld tw;
    FightCameraRig rig = FightCameraRig::Build(tw.World(), kWide);
    eng::Transform& player = Fighter("player", {-12, -6});
    eng::Transform& enemy = Fighter("enemy", {12, -6});

    // The rig's controller puts itself into this static, which would otherwise carry over into the
    // next test.
    void TearDown() override { GameManager::camera.Reset(); }

    eng::Transform& Fighter(const char* name, eng::Vector2 at) {
        eng::Transform& t = tw.World().CreateGameObject(name).transform();
        t.localPosition = at;
        return t;
    }
    CameraController& cc() { return *rig.controller; }
    CameraState Now() const { return {rig.camera->Position(), rig.camera->OrthographicSize()}; }
    // Both fighters followed, the view settled on them.
    CameraState Follow() {
        tw.StepFrames(1);
        cc().AddCameraTarget(player);
        cc().AddCameraTarget(enemy);
        tw.StepFrames(2);
        return Now();
    }
    // Steps until following is back on; the frame count, or -1 after `limit` frames.
    int StepUntilFollowing(int limit = 60) {
        // Counting from 1 keeps a success positive, so callers can simply test for more than 0.
        for (int i = 1; i <= limit; ++i) {
            tw.StepFrames(1);
            if (rig.follow->IsFollowing())
                return i;
        }
        return -1;
    }
};

// Uses EXPECT throughout, so one failure reports every component that differs.
void ExpectState(const CameraState& got, const CameraState& want) {
    EXPECT_NEAR(got.position.x, want.position.x, 1e-4);
    EXPECT_NEAR(got.position.y, want.position.y, 1e-4);
    EXPECT_NEAR(got.position.z, want.position.z, 1e-4);
    EXPECT_NEAR(got.size, want.size, 1e-4);
}

// The two sizes are the expected results for this aspect, written out as numbers and not computed
// from the controller's constants.
struct ScreenCase {
    const char* name;
    float aspect;
    float closeUpSize;
    float wideSize;
};

// The world depends on the parameter and is built in the test body, which leaves just the static
// to clear here.
class SkillViewOnScreen : public ::testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override { GameManager::camera.Reset(); }
};

TEST_P(SkillViewOnScreen, SetsUpAndSizesViewsToTheSameWidthOnEveryScreen) {
    const ScreenCase& c = GetParam();
    TestWorld tw;
    // An off-centre start position, so that a wide view going to the origin would not pass for one
    // going back to the start.
    FightCameraRig rig = FightCameraRig::Build(tw.World(), c.aspect, {1, 2, -10});
    CameraController& cc = *rig.controller;
    EXPECT_EQ(GameManager::camera.Get(), &cc);
    EXPECT_EQ(cc.mainCamera.Get(), rig.camera);
    EXPECT_EQ(cc.cameraScript.Get(), rig.follow);
    EXPECT_NEAR(cc.zoomInAspect, c.aspect / 1.7777778f, 1e-6);
    EXPECT_NEAR(rig.follow->maxZoomInAmount, cc.zoomInAspect * 1.3f, 1e-6);
    EXPECT_EQ(cc.originalCamPos, (eng::Vector3{1, 2, -10}));

    eng::Transform& fighter = tw.World().CreateGameObject("fighter").transform();
    fighter.localPosition = {-8, -6, 0};
    cc.StartCameraSkill(fighter, true);
    EXPECT_FALSE(rig.follow->IsFollowing());
    // The camera move takes 0.15 s, so after 0.2 s the view is final.
    tw.Step(0.2);
    const float size = rig.camera->OrthographicSize();
    EXPECT_NEAR(size, c.closeUpSize, 1e-3);
    const eng::Vector3 at = rig.camera->Position();
    EXPECT_EQ(at.x, -8);
    // The whole fighter stands in the band the HUD leaves free, and the view is never narrower
    // than the 16:9 close-up.
    EXPECT_GE(-6.0f, at.y - size);
    // kHudTopFraction is a share of the full height, 2 * size, measured down from the top edge;
    // the head must stay below that line.
    EXPECT_LE(-6.0f + CameraController::kFighterHeight,
              at.y + size - 2 * size * CameraController::kHudTopFraction);
    // At 4:3 the limit is met exactly: 2 * 5.333 * 4/3 is 14.22, the same as 2 * 4 * 16/9. The
    // margin covers rounding.
    EXPECT_GE(2 * rig.camera->HalfWidth(), 2 * 4 * kWide - 1e-3);

    cc.StartCameraSkill(fighter, false);
    tw.Step(0.2);
    EXPECT_NEAR(rig.camera->OrthographicSize(), c.wideSize, 1e-3);
    EXPECT_EQ(rig.camera->Position(), cc.originalCamPos) << "the wide view is the start view";
    // The width stays at about 62.2 units while the height changes: at 4:3 the size is 23.33, and
    // 2 * 23.33 * 4/3 gives the same width.
    EXPECT_NEAR(2 * rig.camera->HalfWidth(), 2 * 17.5f * kWide, 1e-3);
}

// The close-up size is the larger of 6.5 / 1.5, about 4.33, and 4 / zoomInAspect. At 16:9 the
// second is 4 and at 2:1 about 3.56, so 4.33 holds; at 4:3 it is 5.33 and wins. The wide size is
// 17.5 / zoomInAspect.
INSTANTIATE_TEST_SUITE_P(Screens, SkillViewOnScreen,
                         ::testing::Values(ScreenCase{"Wide", kWide, 6.5f / 1.5f, 17.5f},
                                           ScreenCase{"TwoToOne", 2, 6.5f / 1.5f, 17.5f / 1.125f},
                                           ScreenCase{"FourToThree", 4.0f / 3, 4 / 0.75f,
                                                      17.5f / 0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the on-screen controls covering the bottom of the screen, every view keeps the fighters'
// feet above them and their heads below the HUD: the follow camera, the close-up and the wide
// skill view, on every screen shape.
TEST(FightCameraInsets, ViewsKeepTheFightersBetweenTheHudAndTheControls) {
    // The last two rows are the extremes: no controls at the bottom, and insets that leave just
    // 0.3 of the height for the fighters.
    const struct {
        float aspect;
        float top, bottom;
    } cases[] = {
        {kWide, 0.26f, 0.25f}, {2.0f, 0.26f, 0.25f}, {4.0f / 3, 0.19f, 0.19f},
        {kWide, 0.25f, 0.0f},  {kWide, 0.3f, 0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aspect << " top " << c.top << " bottom " << c.bottom);
        TestWorld tw;
        FightCameraRig rig = FightCameraRig::Build(tw.World(), c.aspect, {0, 1.2f, -10}, 12);
        rig.follow->followVertical = false;
        // The same height as the feet of the fighters below, so FloorFraction can be compared with
        // where the feet really fall.
        rig.follow->floorY = -6.0f;
        rig.controller->SetScreenInsets(c.top, c.bottom);
        // Where the feet and the head fall, as shares of the view's height from its bottom.
        const auto shares = [&](float feetY) {
            // With the camera at y 0 and a size of 10 the bottom is at -10, so feet at -6 fall at
            // 4 / 20 = 0.2 of the height.
            const float size = rig.camera->OrthographicSize();
            const float bottom = rig.camera->Position().y - size;
            return std::pair{(feetY - bottom) / (2 * size),
                             (feetY + CameraController::kFighterHeight - bottom) / (2 * size)};
        };
        eng::Transform& a = tw.World().CreateGameObject("a").transform();
        eng::Transform& b = tw.World().CreateGameObject("b").transform();
        a.localPosition = {-4, -6, 0};
        b.localPosition = {4, -6, 0};
        rig.controller->AddCameraTarget(a);
        rig.controller->AddCameraTarget(b);
        tw.StepFrames(2);
        const auto [feet, head] = shares(-6);
        // Following must keep the feet a little above the controls, while the skill views below
        // may touch the edge within rounding.
        EXPECT_GE(feet, c.bottom + 1e-3) << "following";
        EXPECT_NEAR(feet, rig.controller->FloorFraction(), 1e-3);
        EXPECT_LE(head, 1 - c.top) << "following";

        for (const bool zoomIn : {true, false}) {
            rig.controller->StartCameraSkill(a, zoomIn);
            tw.Step(0.2);
            const auto [f, h] = shares(-6);
            EXPECT_GE(f, c.bottom - 1e-3) << (zoomIn ? "close-up" : "wide view");
            EXPECT_LE(h, 1 - c.top + 1e-3) << (zoomIn ? "close-up" : "wide view");
            rig.controller->StopCameraSkill();
            // Gives the return time to run before the next view starts, as a new skill view would
            // cut it short.
            tw.Step(0.3);
        }
        // This test has no fixture to clear the static, and the next pass builds a new rig.
        GameManager::camera.Reset();
    }
}

// A fighter that only takes its side, so the camera finds the match's two fighters.
class Side : public CharacterControls {
public:
    explicit Side(bool player) : player_(player) {}

protected:
    // AddComponent passes the side to the constructor, so player_ is set by the time Awake
    // registers the fighter with it.
    void Awake() override { InitializeCharacter(player_); }

private:
    bool player_;
};

// A close-up, the knockout's too, shows the other fighter as well, whichever side is in it and
// however far apart they stand, on every screen shape.
TEST(FightCameraCloseUp, KeepsBothFightersInView) {
    for (const float aspect : {kWide, 2.0f, 4.0f / 3}) {
        for (const float gap : {4.0f, 14.0f, 30.0f}) {
            for (const bool onPlayer : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << aspect << " gap " << gap << " on player " << onPlayer);
                TestWorld tw;
                FightCameraRig rig = FightCameraRig::Build(tw.World(), aspect);
                auto& p = tw.World().CreateGameObject("player").AddComponent<Side>(true);
                auto& e = tw.World().CreateGameObject("enemy").AddComponent<Side>(false);
                tw.StepFrames(1);  // each fighter joins the follow camera's targets
                // The pair is centred on x = 3, so a view that merely stayed at the origin would
                // not pass. With a gap of 14 they stand at -4 and 10.
                p.transform().SetPosition({-gap / 2 + 3, -6, 0});
                e.transform().SetPosition({gap / 2 + 3, -6, 0});
                CharacterControls& in = onPlayer ? static_cast<CharacterControls&>(p) : e;
                rig.controller->StartCameraSkill(in.transform(), true);
                tw.Step(0.2);
                const eng::Vector3 at = rig.camera->Position();
                const float half = rig.camera->HalfWidth();
                for (const CharacterControls* f :
                     {static_cast<CharacterControls*>(&p), static_cast<CharacterControls*>(&e)}) {
                    const float x = f->transform().Position().x;
                    // A fighter takes up kFighterReach to each side of its position, so both edges
                    // are checked for both fighters.
                    EXPECT_GE(x - CameraController::kFighterReach, at.x - half - 1e-3);
                    EXPECT_LE(x + CameraController::kFighterReach, at.x + half + 1e-3);
                }
                // At a gap of 4 the other fighter fits without moving the view, so the close-up
                // stays centred on its own fighter.
                if (gap <= 4) {
                    EXPECT_NEAR(at.x, in.transform().Position().x, 1e-4) << "close: centred";
                }
                GameManager::camera.Reset();
                // Forgets this pass's two fighters; the next pass registers new ones in a new
                // world.
                GameManager::ResetForTests();
            }
        }
    }
}

// The KO sequence knocks the loser 10 units back and the camera follows it there; the winner
// stays in view, the lying loser too, on every screen shape.
TEST(FightCameraKnockBack, KeepsTheWinnerAndTheLyingLoserInView) {
    for (const float aspect : {kWide, 2.0f, 4.0f / 3}) {
        for (const float gap : {2.0f, 8.0f}) {
            SCOPED_TRACE(testing::Message() << aspect << " gap " << gap);
            TestWorld tw;
            FightCameraRig rig = FightCameraRig::Build(tw.World(), aspect);
            rig.controller->SetScreenInsets(0.26f, 0.25f);
            auto& winner = tw.World().CreateGameObject("player").AddComponent<Side>(true);
            auto& loser = tw.World().CreateGameObject("enemy").AddComponent<Side>(false);
            tw.StepFrames(1);
            winner.transform().SetPosition({0, -6, 0});
            loser.transform().SetPosition({gap, -6, 0});
            float size = 0;
            // Asks for the view for a loser lying at gap + 10. The position is returned and the
            // size comes back through the last argument, so the checks use these two and not the
            // camera itself.
            const eng::Vector3 to =
                rig.controller->KnockBackView(loser.transform(), gap + 10, size);
            const float half = size * aspect;
            EXPECT_GE(0 - CameraController::kFighterReach, to.x - half - 1e-3);
            // The lying loser stretches its whole height beyond its position: for a gap of 2 it
            // lands at 12, and the view must reach 12 + kFighterHeight.
            EXPECT_LE(gap + 10 + CameraController::kFighterHeight, to.x + half + 1e-3);
            EXPECT_NEAR(to.z, rig.camera->Position().z, 1e-6);
            GameManager::camera.Reset();
            GameManager::ResetForTests();
        }
    }
}

TEST_F(FightCameraFixture, TheCloseUpMovesLinearlyOverTheCameraTime) {
    const CameraState from = Follow();
    cc().StartCameraSkill(player, true);
    const float size = 6.5f / 1.5f;
    // These fighters are bare transforms that GameManager does not know, so the close-up centres
    // on the player although the other one stands 24 units away.
    EXPECT_EQ(cc().targetPosition.x, -12);
    // The size is about 4.33, so the height comes to -6 + 2.75 + 1.083, about -2.17.
    EXPECT_NEAR(cc().targetPosition.y, -6 + 2.75f + size / 4, 1e-5);
    // At 60 frames per second this is 0.05 s, so a linear move has covered exactly a third of the
    // way in both position and size.
    tw.StepFrames(3);  // a third of 0.15 s
    EXPECT_NEAR(rig.camera->Position().x, from.position.x + (-12 - from.position.x) / 3, 1e-3);
    EXPECT_NEAR(rig.camera->OrthographicSize(), from.size + (size - from.size) / 3, 1e-3);
}

TEST_F(FightCameraFixture, ReturnResumesFollowingOnlyOnceTheSizeTweenHasCompleted) {
    const CameraState before = Follow();
    cc().StartCameraSkill(player, true);
    tw.Step(0.2);
    ASSERT_FALSE(rig.follow->IsFollowing());
    EXPECT_EQ(cc().lastCameraSize, before.size);
    EXPECT_EQ(cc().lastCameraPosition, before.position);

    cc().StopCameraSkill();
    EXPECT_TRUE(eng::Tweens(tw.World()).IsPlaying(CameraController::kReturnTweenId));
    CameraState last{};
    // The frame limit keeps a return that never finishes from looping forever. On leaving, last
    // holds the view one frame before following came back.
    for (int frame = 1; frame <= 30 && !rig.follow->IsFollowing(); ++frame) {
        last = Now();
        tw.StepFrames(1);
    }
    ASSERT_TRUE(rig.follow->IsFollowing());
    EXPECT_GT(std::abs(last.size - before.size), 0.1f) << "still on its way a frame earlier";
    ExpectState(Now(), before);
    // The fighters have not moved, so the follow camera wants the very view that was returned to,
    // and taking over must cause no jump.
    tw.StepFrames(5);
    ExpectState(Now(), before);
}

TEST_F(FightCameraFixture, ASecondSkillViewReturnsToTheStateAtItsStart) {
    Follow();
    cc().StartCameraSkill(player, true);
    tw.StepFrames(4);  // mid-move
    // A view halfway between following and the close-up, which neither of them would give by
    // itself.
    const CameraState between = Now();

    cc().StartCameraSkill(enemy, true);
    // The second start overwrites the remembered view, so the return goes to the middle of the
    // move and not to the view before the first close-up.
    EXPECT_EQ(cc().lastCameraPosition, between.position);
    EXPECT_EQ(cc().lastCameraSize, between.size);
    tw.Step(0.2);
    const float size = 6.5f / 1.5f;
    // The skill view sets x, y and size; z stays as it was.
    ExpectState(Now(), {{12, -6 + 2.75f + size / 4, between.position.z}, size});

    cc().StopCameraSkill();
    ASSERT_GT(StepUntilFollowing(), 0);
    // Compared in the very frame in which following resumes, before the follow camera has drawn
    // the view back to its targets.
    ExpectState(Now(), between);
}

TEST_F(FightCameraFixture, ASkillViewDuringTheReturnCutsItShort) {
    Follow();
    cc().StartCameraSkill(player, true);
    tw.Step(0.2);
    cc().StopCameraSkill();
    tw.StepFrames(4);
    // Caught partway through the return; this view becomes the one the next skill view goes back
    // to.
    const CameraState returning = Now();

    cc().StartCameraSkill(player, false);
    EXPECT_FALSE(eng::Tweens(tw.World()).IsPlaying(CameraController::kReturnTweenId));
    EXPECT_EQ(cc().lastCameraSize, returning.size);
    // A full second is longer than the return would have taken, so a completion that still fired
    // would have switched following on by now.
    tw.Step(1);
    EXPECT_FALSE(rig.follow->IsFollowing()) << "the killed return must not resume following";
    ExpectState(Now(), {cc().originalCamPos, 17.5f});

    cc().StopCameraSkill();
    ASSERT_GT(StepUntilFollowing(), 0);
    ExpectState(Now(), returning);
}

TEST_F(FightCameraFixture, AReturnWithNoSkillViewHeldLeavesTheCameraAlone) {
    const CameraState following = Follow();
    cc().StopCameraSkill();  // nothing remembered: the size would collapse to zero
    EXPECT_EQ(eng::Tweens(tw.World()).ActiveCount(), 0u);
    tw.StepFrames(10);
    ExpectState(Now(), following);
    EXPECT_TRUE(rig.follow->IsFollowing());

    // A fighter joining during a close-up resumes following; a later return has nowhere to go.
    cc().StartCameraSkill(player, true);
    tw.Step(0.2);
    eng::Transform& newcomer = Fighter("newcomer", {30, -6});
    cc().AddCameraTarget(newcomer);
    // Adding a target drops the held view together with what it remembered, which is why the
    // StopCameraSkill below starts no tween.
    EXPECT_FALSE(cc().IsInSkillView());
    tw.StepFrames(2);
    // Taken after the newcomer has pulled the view over; a return to the older view would show as
    // a difference.
    const CameraState rejoined = Now();
    cc().StopCameraSkill();
    EXPECT_EQ(eng::Tweens(tw.World()).ActiveCount(), 0u);
    tw.StepFrames(10);
    ExpectState(Now(), rejoined);
}

TEST_F(FightCameraFixture, AddingATargetFollowsItAtOnceByOneFrame) {
    rig.follow->smoothness = 0.1f;
    tw.StepFrames(1);
    // Switched off by hand, so that the check below proves AddCameraTarget switches it on again.
    rig.follow->SetFollowing(false);
    const float x0 = rig.camera->Position().x;
    cc().AddCameraTarget(enemy);
    EXPECT_TRUE(rig.follow->IsFollowing());
    ASSERT_EQ(rig.follow->TargetCount(), 1);
    const eng::CameraTarget& t = rig.follow->Targets()[0];
    EXPECT_EQ(t.object.Get(), &enemy.gameObject());
    EXPECT_EQ(t.horizontalInfluence, 1);
    EXPECT_EQ(t.verticalInfluence, 1);
    EXPECT_EQ(t.offset, (eng::Vector2{0, 0}));
    // The share of the way covered in one frame of exponential smoothing: 1 - exp(-0.1667), about
    // 0.154. From x 0 towards 12 that would be about 1.84.
    const float k = 1 - std::exp(-(1 / 60.0f) / 0.1f);
    EXPECT_NEAR(rig.camera->Position().x, x0 + (12 - x0) * k, 1e-3) << "moved before any frame";
}

TEST(CameraControllerSetUp, WithoutACameraItLogsAndDoesNothing) {
    // Created before the component, since the error is logged while Instantiate sets it up.
    eng::LogCapture log;
    TestWorld tw;
    CameraController* cc = nullptr;
    tw.World().Instantiate([&](eng::GameObject& go) { cc = &go.AddComponent<CameraController>(); },
                           "Main Camera");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no Camera"));
    EXPECT_EQ(GameManager::camera.Get(), cc) << "still the fight's camera director";
    eng::Transform& fighter = tw.World().CreateGameObject("fighter").transform();
    // With no camera these three calls must do nothing, so no tween may be left running after
    // them.
    cc->StartCameraSkill(fighter, true);
    cc->StopCameraSkill();
    cc->AddCameraTarget(fighter);
    EXPECT_EQ(eng::Tweens(tw.World()).ActiveCount(), 0u);
    GameManager::camera.Reset();
}

}  // namespace
