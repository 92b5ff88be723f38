// A fight at a known moment, drawn as the game draws it, at three screen shapes: both fighters
// are on screen, whole, where the camera puts them, between the HUD and the on-screen controls,
// in their own colours — and the screen shape reaches the camera and the backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AppServices.h"
#include "MatchSession.h"
#include "game/combat/CameraController.h"
#include "game/combat/CharacterControls.h"
#include "game/combat/GamePlayBackground.h"
#include "game/combat/HeroLook.h"
#include "game/match/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/log/Log.h"
#include "render/PixelImage.h"
#include "render/SceneRenderer.h"
#include "render/ViewCamera.h"

namespace {

using render::test::PixelImage;

struct Bounds {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1, pixels = 0;
    bool Empty() const { return pixels == 0; }
};

// Where two drawings of the same frame differ: what was left out of one of them.
Bounds Difference(const PixelImage& a, const PixelImage& b) {
    Bounds out;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            if (PixelImage::Near(a.At(x, y), b.At(x, y), 2))
                continue;
            out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x + 1),
                   std::max(out.y1, y + 1), out.pixels + 1};
        }
    }
    return out;
}

render::Rgba Hex(const std::string& text) {
    return render::Hex(static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
}

class FightShot : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FightShot, BothFightersAreWholeOnScreenWhereTheCameraPutsThem) {
    const auto [w, h] = GetParam();
    eng::LogCapture quiet;
    MatchSetup setup;
    setup.player = Hero::Gomu;
    setup.enemy = Hero::Late;
    setup.seed = 5;
    auto match = MatchSession::Start(MakeAppServices({}, nullptr), setup, w, h, nullptr);
    ASSERT_NE(match, nullptr);
    // The known moment: a second into the fight, the opponent closing in.
    for (int i = 0; i < 600 && !match->Started(); ++i)
        match->Step();
    ASSERT_TRUE(match->Started());
    for (int i = 0; i < 60; ++i)
        match->Step();

    // The screen's shape reached the camera, the skill views and the backdrop.
    const CameraController* controller = GameManager::camera.Get();
    ASSERT_NE(controller, nullptr);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    EXPECT_NEAR(controller->mainCamera->Aspect(), aspect, 1e-4f);
    EXPECT_NEAR(controller->zoomInAspect, aspect / (16.0f / 9.0f), 1e-4f);
    const eng::GameObject* backdrop = match->World().Find("Background");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_NEAR(backdrop->transform().localScale.x, GamePlayBackground::ScaleFactor(aspect), 1e-4f);

    // The scene as the game draws it, without the HUD over it (it is translucent and would
    // tint whatever fighter stands behind a button).
    render::SpriteArt art;
    render::SceneRenderer scene(art);
    const auto draw = [&] {
        PixelImage image(w, h);
        render::Painter painter;
        painter.SetTarget(image.Target());
        scene.Draw(painter, match->World(), render::FindViewCamera(match->World()),
                   match->World().GetTime().GameTime());
        return image;
    };
    const PixelImage both = draw();
    for (const bool player : {true, false}) {
        CharacterControls* fighter =
            (player ? GameManager::playerController : GameManager::enemyController).Get();
        ASSERT_NE(fighter, nullptr);
        fighter->gameObject().SetActive(false);
        const PixelImage without = draw();
        fighter->gameObject().SetActive(true);
        const Bounds drawn = Difference(both, without);
        const std::string who = std::string(player ? "player" : "opponent") + " at " +
                                std::to_string(w) + "x" + std::to_string(h);

        ASSERT_FALSE(drawn.Empty()) << who << " is not drawn";
        EXPECT_GT(drawn.pixels, w * h / 400) << who << " is barely there";
        EXPECT_GT(drawn.x0, 0) << who << " is cut by the left edge";
        EXPECT_LT(drawn.x1, w) << who << " is cut by the right edge";
        EXPECT_GT(drawn.y0, 0) << who << " is cut by the top";
        EXPECT_LT(drawn.y1, h) << who << " is cut by the bottom";
        // Standing above the on-screen controls and below the HUD's top row (rows counted from
        // the top).
        EXPECT_GT(controller->BottomInset(), 0) << "the controls show before any input";
        EXPECT_LE(drawn.y1, h * (1 - controller->BottomInset())) << who << " stands on a button";
        // (The head as the camera projects it: an aura or a burst may rise higher.)
        const eng::Vector2 head =
            scene.LastView().ToScreen(fighter->transform().Position().XY() +
                                      eng::Vector2{0, CameraController::kFighterHeight});
        EXPECT_GE(head.y, h * controller->TopInset()) << who << "'s head is under the HUD";
        // Where the camera projects the fighter's chest is inside what was drawn.
        const eng::Vector2 chest =
            scene.LastView().ToScreen(fighter->transform().Position().XY() + eng::Vector2{0, 2.5f});
        EXPECT_TRUE(chest.x >= drawn.x0 && chest.x < drawn.x1 && chest.y >= drawn.y0 &&
                    chest.y < drawn.y1)
            << who << ": drawn at x " << drawn.x0 << ".." << drawn.x1 << ", y " << drawn.y0 << ".."
            << drawn.y1 << ", projected at " << chest.x << ", " << chest.y;
        // In the hero's own colours: its shirt, trousers and costume, exactly.
        const HeroPalette& palette =
            (player ? GameManager::playerCharacter : GameManager::enemyStats->character)->palette;
        int clothes = 0;
        for (const std::string* c : {&palette.top, &palette.cloth1, &palette.gear})
            clothes += both.Count(Hex(*c), 2, drawn.x0, drawn.y0, drawn.x1, drawn.y1);
        EXPECT_GT(clothes, drawn.pixels / 10) << "clothes: " << clothes << " of " << drawn.pixels
                                              << " pixels; " << who << " lacks its palette colours";
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenShapes, FightShot,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1440, 720},
                                           std::pair{960, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
