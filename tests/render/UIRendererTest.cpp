// The UI drawn from its draw list: fills, texts and their run colours land inside the rects the
// list gives, scaled to the output; tints and the grey material reach the pixels.
#include "render/UIRenderer.h"

#include <gtest/gtest.h>

#include "PixelImage.h"
#include "platform/ui/UiTestScene.h"
#include "render/TextCache.h"

namespace render {
namespace {

using eng::ui::DrawCommand;
using eng::ui::test::At;
using eng::ui::test::UiScene;
using test::PixelImage;

constexpr Rgba kBack = Hex(0x000000);

// The output is half the canvas' size each way: the list must be scaled, not copied.
constexpr int kW = 640, kH = 360;

struct Box {
    int x0, y0, x1, y1;
};

// A canvas rect (y up, 1280 × 720) as output pixels (y down, 640 × 360).
Box OnScreen(const eng::ui::Rect& r) {
    return {static_cast<int>(r.XMin() / 2), static_cast<int>((720 - r.YMax()) / 2),
            static_cast<int>(r.XMax() / 2), static_cast<int>((720 - r.YMin()) / 2)};
}

class UIFixture : public ::testing::Test {
protected:
    PixelImage Draw(bool cache = false) {
        PixelImage image(kW, kH, kBack);
        Painter painter;
        painter.SetTarget(image.Target());
        ui.cacheArt = cache;
        ui.Draw(painter, scene.Ui().DrawList(), {1280, 720}, 0);
        return image;
    }
    const DrawCommand& Command(const eng::GameObject& o) {
        list = scene.Ui().DrawList();
        for (const DrawCommand& c : list) {
            if (c.object == &o)
                return c;
        }
        ADD_FAILURE() << o.name << " is not in the draw list";
        return list.front();
    }

    UiScene scene;
    TextCache text;
    SpriteArt art;
    UIRenderer ui{art, text};
    std::vector<DrawCommand> list;
};

TEST_F(UIFixture, FillsAndTextRunsLandInsideTheirRects) {
    eng::ui::Image& bar = scene.AddImage("bar", nullptr, At({100, 500, 400, 60}));
    bar.color = {1, 0, 0, 1};
    bar.type = eng::ui::ImageType::Filled;
    bar.fillAmount = 0.25f;
    eng::ui::Text& label =
        scene.Add("label", nullptr, At({600, 100, 600, 120})).AddComponent<eng::ui::Text>();
    label.text = "<color=#00ff00>GGG</color> <color=#0000ff>BBB</color>";
    label.fontSize = 80;
    label.alignment = eng::ui::TextAlignment::MiddleLeft;
    const PixelImage image = Draw();

    const Box fill = OnScreen(Command(bar.gameObject()).rect);
    const int red = image.Count(Hex(0xff0000), 8);
    EXPECT_EQ(fill.x1 - fill.x0, 50) << "a quarter of 400 canvas pixels, at half scale";
    EXPECT_GT(red, 0);
    EXPECT_EQ(image.Count(Hex(0xff0000), 8, fill.x0, fill.y0, fill.x1, fill.y1), red)
        << "red outside the filled part";
    EXPECT_GE(red, (fill.x1 - fill.x0 - 1) * (fill.y1 - fill.y0 - 1));

    const Box t = OnScreen(Command(label.gameObject()).rect);
    const int green = image.Count(Hex(0x00ff00), 40), blue = image.Count(Hex(0x0000ff), 40);
    ASSERT_GT(green, 100) << "the green run is not drawn";
    ASSERT_GT(blue, 100) << "the blue run is not drawn";
    EXPECT_EQ(image.Count(Hex(0x00ff00), 40, t.x0, t.y0, t.x1, t.y1), green);
    EXPECT_EQ(image.Count(Hex(0x0000ff), 40, t.x0, t.y0, t.x1, t.y1), blue);
    // Runs in order, left to right: no blue in the left third, no green in the right half.
    const int third = t.x0 + (t.x1 - t.x0) / 3;
    EXPECT_EQ(image.Count(Hex(0x0000ff), 40, t.x0, t.y0, third, t.y1), 0);
    EXPECT_EQ(image.Count(Hex(0x00ff00), 40, (t.x0 + t.x1) / 2, t.y0, t.x1, t.y1), 0);
}

// The in-match panel dims an unaffordable skill's button with its disabled colour; that colour
// must reach the pixels, the same whether the art is drawn or blitted from the cache.
TEST_F(UIFixture, ATintAndTheGreyMaterialReachThePixels) {
    eng::ui::Image& button =
        scene.AddImage("skill", nullptr, At({200, 200, 240, 240}), "UI/Button/Skill1");
    const auto brightness = [&](const PixelImage& image) {
        long sum = 0;
        const Box b = OnScreen(Command(button.gameObject()).rect);
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                const Rgba p = image.At(x, y);
                sum += p.r + p.g + p.b;
            }
        }
        return sum;
    };
    for (const bool cache : {false, true}) {
        button.color = {1, 1, 1, 200.0f / 255.0f};
        button.grey = false;
        Draw(cache);  // the cache keeps what it was asked for twice in a row
        const PixelImage normal = Draw(cache);
        button.color = {0.38f, 0.38f, 0.38f, 200.0f / 255.0f};
        Draw(cache);
        const PixelImage disabled = Draw(cache);
        EXPECT_LT(brightness(disabled), brightness(normal) * 0.5) << "cache " << cache;

        button.color = {1, 1, 1, 1};
        button.grey = true;
        Draw(cache);
        const PixelImage grey = Draw(cache);
        const Box b = OnScreen(Command(button.gameObject()).rect);
        int coloured = 0;
        for (int y = b.y0; y < b.y1; ++y) {
            for (int x = b.x0; x < b.x1; ++x) {
                const Rgba p = grey.At(x, y);
                coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 6;
            }
        }
        EXPECT_EQ(coloured, 0) << "grey material, cache " << cache;
    }
    EXPECT_GT(ui.Cache().Images(), 0u);
}

}  // namespace
}  // namespace render
