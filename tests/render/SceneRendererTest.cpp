// The scene drawn through its camera: every kind of element lands where the camera projects it,
// the camera's shake moves the view, and the ghost trail shows only while it is on.
#include "render/SceneRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PixelImage.h"
#include "game/combat/CharacterControls.h"
#include "game/combat/GhostTrail.h"
#include "game/match/GameManager.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/sprite/SpriteRenderer.h"
#include "support/TestWorld.h"

namespace render {
namespace {

using test::PixelImage;

// The literal 20 in the helpers below comes from this size and the camera's orthographic size of
// 5, so all of them must change together.
constexpr int kSize = 200;  // a square view 10 world units high: 20 pixels a unit
constexpr Rgba kSky = Hex(0x102030);

class SceneFixture : public ::testing::Test {
protected:
    // An orthographic size of 5 is half the view's height, and the aspect of 1 matches the square
    // image. The background colour is the sky's bytes scaled to 0..1, and it has to come back
    // within 2 of kSky on each channel or DrawnNear would count empty sky as drawn.
    SceneFixture() {
        eng::GameObject& cam = tw.World().CreateGameObject("Main Camera");
        camera = &cam.AddComponent<eng::Camera>();
        camera->SetOrthographicSize(5);
        camera->SetAspect(1);
        camera->backgroundColor = {kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1};
    }

    // Each call uses a new image and painter but the same `scene`, so what the renderer remembers
    // between frames, such as ghosts, carries over from call to call. The image starts out black,
    // which differs from kSky, so a sky left unpainted would show up as drawn pixels.
    PixelImage Draw() {
        PixelImage image(kSize, kSize);
        Painter painter;
        painter.SetTarget(image.Target());
        scene.Draw(painter, tw.World(), camera, tw.Time().GameTime());
        return image;
    }
    // Pixels other than the sky within `r` world units of a world point.
    static int DrawnNear(const PixelImage& image, eng::Vector2 world, float r) {
        // World y points up and pixel y down, hence the minus. The point (3, 3) becomes pixel
        // (160, 40), and a radius of 0.6 gives 12, so the region counted is a 24 by 24 square, not
        // a circle.
        const int cx = static_cast<int>(kSize / 2 + world.x * 20);
        const int cy = static_cast<int>(kSize / 2 - world.y * 20);
        const int d = static_cast<int>(r * 20);
        return image.CountDifferent(kSky, cx - d, cy - d, cx + d, cy + d);
    }

    eng::GameObject& Fighter(const std::string& name, eng::Vector3 at) {
        eng::GameObject& f = tw.World().CreateGameObject(name);
        f.transform().localPosition = at;
        auto& anim = f.AddComponent<eng::SkeletonAnimation>();
        anim.SetSkeletonData(tw.Resources().Load<eng::SkeletonData>("Skeletons/Humanoid"));
        // EXPECT_ rather than ASSERT_, because a fatal assertion needs a function that returns
        // void. The skeleton is touched only after this call.
        EXPECT_TRUE(anim.Initialize(true));
        anim.GetSkeleton()->SetSkin("normal");
        anim.GetSkeleton()->SetSlotsToSetupPose();
        anim.Refresh();
        return f;
    }

    TestWorld tw;
    eng::Camera* camera = nullptr;
    // Must stay declared before `scene`, which is built from it: members are initialised in
    // declaration order.
    SpriteArt art;
    SceneRenderer scene{art};
};

TEST_F(SceneFixture, EachKindOfElementLandsWhereTheCameraProjectsIt) {
    struct Case {
        std::string name;
        eng::Vector2 at;
        std::function<void(eng::GameObject&)> make;
        float radius;
    };
    // Each case has a quadrant of its own, 3 units from both axes, which leaves the centre of the
    // view empty for the second check in the loop.
    const std::vector<Case> cases{
        {"sprite",
         {3, 3},
         [](eng::GameObject& o) {
             o.AddComponent<eng::SpriteRenderer>().spriteId = "Bullet/SpiritBomb";
         },
         0.6f},
        {"beam",
         {-3, 3},
         [](eng::GameObject& o) {
             o.tag = std::string(CharacterControls::kKamekamehaTag);
             o.AddComponent<eng::BoxCollider2D>().size = {2, 0.8f};
         },
         0.8f},
        {"circle power",
         {-3, -3},
         [](eng::GameObject& o) {
             o.tag = std::string(CharacterControls::kCirclePowerTag);
             o.AddComponent<eng::CircleCollider2D>().radius = 1;
         },
         1.0f},
        {"particles",
         {3, -3},
         [](eng::GameObject& o) {
             auto& ps = o.AddComponent<eng::ParticleSystem>();
             ps.effectId = "Hit";
             ps.burstCount = 10;
             ps.startSpeed = {1, 1};
             ps.Play();
         },
         1.0f},
    };
    for (const Case& c : cases) {
        eng::GameObject& o = tw.World().CreateGameObject(c.name);
        o.transform().localPosition = {c.at.x, c.at.y, 0};
        c.make(o);
        tw.StepFrames(1);
        const PixelImage image = Draw();
        // For the sprite this asks for more than 40 of 576 pixels. The check after it covers the
        // 60 by 60 square in the middle of the view, pixels 70 to 129 each way, which none of the
        // four places should reach.
        EXPECT_GT(DrawnNear(image, c.at, c.radius), 40) << c.name << " not drawn at its place";
        // Nothing but the sky where no element is: the mirror image of this one's place.
        EXPECT_EQ(DrawnNear(image, {0, 0}, 1.5f), 0) << c.name;
        tw.World().Destroy(o);
        tw.StepFrames(1);
    }

    eng::GameObject& f = Fighter("Fighter", {0, -4, 0});
    const PixelImage image = Draw();
    // The point (0, -1.5) is pixel (100, 130), so the square spans 40 by 40 pixels and the body
    // must fill more than a quarter of its 1600.
    EXPECT_GT(DrawnNear(image, {0, -1.5f}, 1), 400) << "the skeleton's body, 2.5 units up";
    EXPECT_EQ(scene.LastStats().skeletons, 1);
    f.SetActive(false);
    EXPECT_EQ(DrawnNear(Draw(), {0, -1.5f}, 1), 0) << "an inactive fighter is not drawn";
}

// A fighter that only takes its side, as the match gives it.
class Side : public CharacterControls {
public:
    explicit Side(bool player) : player_(player) {}

protected:
    // Runs after the constructor has stored the side, so `player_` is already set when it is
    // passed on.
    void Awake() override { InitializeCharacter(player_); }

private:
    bool player_;
};

TEST_F(SceneFixture, TheGoldRingMarksThePlayersLivingFighterOnly) {
    constexpr Rgba kGold = Hex(0xFFD23F);
    // For x = -2.5 this counts columns 18 to 81 and rows 184 to 191. The feet are at row 180, so
    // the strip starts 4 pixels below them.
    const auto ringBelow = [&](const PixelImage& image, float x) {
        // Under the feet (y = -4), where only the ring's near half is drawn.
        const int cx = static_cast<int>(kSize / 2 + x * 20);
        const int y0 = static_cast<int>(kSize / 2 + 4.2f * 20);
        return image.Count(kGold, 40, cx - 32, y0, cx + 32, y0 + 8);
    };
    eng::GameObject& player = Fighter("Player", {});
    eng::GameObject& enemy = Fighter("Enemy", {});
    auto& you = player.AddComponent<Side>(true);
    enemy.AddComponent<Side>(false);
    // The places are given after the Side components are attached, so these are the positions the
    // draw sees.
    player.transform().SetPosition({-2.5f, -4, 0});
    enemy.transform().SetPosition({2.5f, -4, 0});
    const PixelImage image = Draw();
    EXPECT_GT(ringBelow(image, -2.5f), 20);
    EXPECT_EQ(ringBelow(image, 2.5f), 0);
    // No frame is stepped before the next draw, so the renderer has to read the flag while
    // drawing.
    you.isDead = true;
    EXPECT_EQ(ringBelow(Draw(), -2.5f), 0) << "a knocked-out player loses the ring";
    GameManager::ResetForTests();
}

TEST_F(SceneFixture, TheViewFollowsTheCamerasShakeOffset) {
    eng::GameObject& o = tw.World().CreateGameObject("shot");
    o.AddComponent<eng::SpriteRenderer>().spriteId = "Bullet/SpiritBomb";
    tw.StepFrames(1);
    EXPECT_GT(DrawnNear(Draw(), {0, 0}, 0.4f), 100);
    // Two units are 40 pixels, so the shot's centre moves from column 100 to column 60. The two
    // 16-pixel-wide squares checked below do not overlap, and one shot cannot satisfy both.
    camera->SetViewOffset({2, 0});  // the view moves right: the shot shows 2 units further left
    const PixelImage shaken = Draw();
    EXPECT_EQ(DrawnNear(shaken, {0, 0}, 0.4f), 0);
    EXPECT_GT(DrawnNear(shaken, {-2, 0}, 0.4f), 100);
}

TEST_F(SceneFixture, GhostsFollowAFighterOnlyWhileItsTrailIsOn) {
    eng::GameObject& f = Fighter("Fighter", {-3, -4, 0});
    auto& trail = f.AddComponent<GhostTrail>();
    // Draws after every step because the ghost count is read from the renderer's last draw. It
    // returns the highest count seen, not the final one.
    const auto slide = [&](int frames) {
        int most = 0;
        for (int i = 0; i < frames; ++i) {
            f.transform().localPosition.x += 0.1f;
            tw.StepFrames(1);
            Draw();
            most = std::max(most, scene.LastStats().ghosts);
        }
        return most;
    };
    EXPECT_EQ(slide(10), 0);
    trail.SetOn(true);
    // With those times about five afterimages can be alive at once, so three leaves room for frame
    // timing.
    EXPECT_GE(slide(20), 3) << "an afterimage every 0.04 s, each living 0.2 s";
    // The afterimages trail behind (left of) the fighter: the same frame drawn by a renderer
    // without their history differs there.
    const PixelImage withGhosts = Draw();
    SceneRenderer fresh{art};
    PixelImage without(kSize, kSize);
    Painter painter;
    painter.SetTarget(without.Target());
    fresh.Draw(painter, tw.World(), camera, tw.Time().GameTime());
    // Thirty steps of 0.1 have carried the fighter from -3 to about 0, so x is near 100. The first
    // check covers roughly columns 64 to 91 behind it, the second everything from about 130
    // rightwards, where both renderers must agree.
    const int x = static_cast<int>(kSize / 2 + f.transform().localPosition.x * 20);
    EXPECT_GT(withGhosts.CountDifferentFrom(without, x - 36, 0, x - 8, kSize), 50);
    EXPECT_EQ(withGhosts.CountDifferentFrom(without, x + 30, 0, kSize, kSize), 0);

    trail.SetOn(false);
    // The returned maximum is ignored, since it may include ghosts still alive in the first
    // frames; only the last draw counts.
    slide(20);  // longer than a ghost lives
    EXPECT_EQ(scene.LastStats().ghosts, 0);
}

}  // namespace
}  // namespace render
