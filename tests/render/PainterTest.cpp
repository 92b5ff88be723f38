/*
 * Draws shapes, clips, blends and blits through Painter into small in-memory images and judges it
 * by the pixels left there. Filled shapes are compared with areas worked out by geometry, clips
 * with exact pixel counts, and blits with a second, slower way of drawing the same thing. A
 * painter has to be given a target before it draws, and it keeps its clips and grey setting
 * between calls, so the tests pop each clip they push. PixelImage owns the pixels and must stay
 * alive while a painter points at it.
 */
#include "render/Painter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PixelImage.h"
#include "render/Pen.h"

namespace render {
namespace {

using eng::Vector2;
using test::PixelImage;

// White on black makes a pixel's brightness its coverage, so the sum over an image can be read as
// an area.
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr double kPi = 3.14159265358979;

// A regular polygon of `n` points standing in for a circle. `clockwise` negates the angle, which
// keeps the same points but reverses their order, as the ring's hole needs.
std::vector<Vector2> Circle(Vector2 c, float r, int n, bool clockwise = false) {
    std::vector<Vector2> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * (clockwise ? -i : i) / n;
        pts.push_back(
            {c.x + r * static_cast<float>(std::cos(a)), c.y + r * static_cast<float>(std::sin(a))});
    }
    return pts;
}

// The shoelace formula. `j` trails `i` and starts at the last point, so the closing edge is
// counted too, and the absolute value makes the winding direction irrelevant.
double Area(const std::vector<Vector2>& pts) {
    double a = 0;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        a += static_cast<double>(pts[j].x) * pts[i].y - static_cast<double>(pts[i].x) * pts[j].y;
    return std::fabs(a) / 2;
}

// What a shape covers, drawn white on black, must be its geometric area: a rasteriser that
// drops or doubles coverage at edges, spans or sub-rows shows up here.
TEST(Painter, CoveredAreaMatchesTheShapesArea) {
    struct Case {
        std::string name;
        std::function<void(Painter&)> draw;
        double area;
    };
    // The expected areas are those of the 128-sided polygons really drawn, not of true circles:
    // for radius 40 about 5024.5 instead of 5026.5.
    const double outer = Area(Circle({50, 50}, 40, 128)), inner = Area(Circle({50, 50}, 20, 128));
    const std::vector<Case> cases{
        {"whole-pixel rect",
         [](Painter& p) {
             p.FillRect({10, 10, 30, 20}, kWhite);
         },
         600},
        {"fractional rect",
         [](Painter& p) {
             // No edge falls on a pixel boundary, so the border pixels are partly covered and must
             // add up to 30.5 * 19.75 = 602.375.
             p.FillRect({10.25f, 10.5f, 30.5f, 19.75f}, kWhite);
         },
         30.5 * 19.75},
        {"triangle",
         [](Painter& p) {
             const std::array<Vector2, 3> t{{{5.3f, 7.1f}, {90.6f, 20.2f}, {30.1f, 80.9f}}};
             p.FillPolygon(t, kWhite);
         },
         0.5 * std::fabs((90.6 - 5.3) * (80.9 - 7.1) - (30.1 - 5.3) * (20.2 - 7.1))},
        {"concave L, clockwise",
         [](Painter& p) {
             // A bar 20 wide and 60 high plus a foot 40 wide and 20 high: 1200 + 800 = 2000. The
             // inward corner catches a fill that treats the outline as convex.
             const std::array<Vector2, 6> l{
                 {{10, 10}, {10, 70}, {70, 70}, {70, 50}, {30, 50}, {30, 10}}};
             p.FillPolygon(l, kWhite);
         },
         20 * 60 + 40 * 20},
        {"circle",
         [](Painter& p) {
             p.FillPolygon(Circle({50, 50}, 40, 128), kWhite);
         },
         outer},
        {"ring with a hole",
         [](Painter& p) {
             std::vector<Vector2> pts = Circle({50, 50}, 40, 128);
             // Runs against the outer circle, which makes it a hole under a nonzero fill rule as
             // well as an even-odd one.
             const std::vector<Vector2> inner = Circle({50, 50}, 20, 128, true);
             pts.insert(pts.end(), inner.begin(), inner.end());
             // Running end positions, not lengths: points 0 to 127 form the outer contour and 128
             // to 255 the hole.
             const std::array<int, 2> ends{128, 256};
             p.FillContours(pts, ends, kWhite);
         },
         outer - inner},
    };
    for (const Case& c : cases) {
        PixelImage image(100, 100);
        Painter painter;
        painter.SetTarget(image.Target());
        c.draw(painter);
        // One percent plus one pixel of slack: 7 for the 600-pixel rect, about 51 for the circle.
        EXPECT_NEAR(image.Coverage(), c.area, c.area * 0.01 + 1.0) << c.name;
    }
}

TEST(Painter, NothingIsDrawnOutsideTheClipOrTheTarget) {
    PixelImage image(64, 64);
    Painter painter;
    painter.SetTarget(image.Target());
    painter.PushClip({16, 16, 16, 16});
    // Clips intersect: x 16..32 with 24..88 leaves 24..32, and y 16..32 with 0..64 stays 16..32,
    // so 8 * 16 pixels remain.
    painter.PushClip({24, 0, 64, 64});  // narrows to x 24..32
    painter.FillRect({-100, -100, 400, 400}, kWhite);
    painter.FillPolygon(Circle({32, 32}, 200, 32), kWhite);
    painter.PopClip();
    painter.PopClip();
    EXPECT_EQ(image.Count(kWhite, 0), 8 * 16);
    // The same count inside the clip as in the whole image shows that no white pixel lies
    // elsewhere.
    EXPECT_EQ(image.Count(kWhite, 0, 24, 16, 32, 32), 8 * 16);

    // A clip with nothing left in it draws nothing at all (an empty rect must not mean "none").
    PixelImage empty(64, 64);
    // The painter is reused, which works because both earlier clips have been popped.
    painter.SetTarget(empty.Target());
    painter.PushClip({0, 0, 10, 10});
    painter.PushClip({40, 40, 10, 10});
    painter.FillRect({0, 0, 64, 64}, kWhite);
    painter.PopClip();
    painter.PopClip();
    EXPECT_EQ(empty.CountDifferent({0, 0, 0, 255}), 0);
}

TEST(Painter, TranslucentFillsBlendAndTheGreyMaterialDropsHue) {
    PixelImage image(8, 8, Hex(0x000000));
    Painter painter;
    painter.SetTarget(image.Target());
    // Alpha 128 over black leaves 255 * 128 / 255 = 128 of red, which is 0x80; the tolerance of 2
    // allows for rounding.
    painter.FillRect({0, 0, 4, 8}, Hex(0xff0000, 128));
    EXPECT_TRUE(PixelImage::Near(image.At(1, 1), Hex(0x800000), 2));

    // Switched on after the red fill, since it affects what is drawn from here on.
    painter.SetGrey(true);
    painter.FillRect({4, 0, 4, 8}, Hex(0x00ff00));
    const Rgba g = image.At(6, 1);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // Equal channels alone would also be true of black, so the grey must have some brightness.
    EXPECT_GT(g.g, 100);
}

// Blits take four pixels at a time and the rest one by one: a glyph or an image drawn whole must
// leave every pixel as drawing it one column at a time does, tinted or not, clear, partial and
// opaque pixels alike.
TEST(Painter, WholeBlitsMatchColumnByColumnOnes) {
    // Eleven columns make two groups of four and a rest of three, so a whole blit goes through
    // both paths.
    constexpr int kW = 11, kH = 3;
    std::vector<std::uint8_t> mask(kW * kH);
    std::vector<std::uint32_t> image(kW * kH);
    for (int i = 0; i < kW * kH; ++i) {
        mask[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 4 == 1 ? 0 : i * 37);
        const std::uint32_t a = i % 5 == 0   ? 0
                                : i % 5 == 1 ? 255
                                             : static_cast<std::uint32_t>(i * 29 % 256);
        // No channel may exceed alpha in a premultiplied pixel. For i = 1, alpha is 255 and red,
        // green and blue are 191, 85 and 127.
        const std::uint32_t r = a * 3 / 4, g = a / 3, b = a * (i % 3) / 2;  // premultiplied
        image[static_cast<std::size_t>(i)] = a << 24 | r << 16 | g << 8 | b;
    }
    // Gives each image the same opaque but varied pixels, so that a blending difference is not
    // hidden by a flat background. The shift applies to the product before the OR, leaving the top
    // byte at 0xFF.
    const auto background = [](PixelImage& img) {
        PixelTarget t = img.Target();
        for (int i = 0; i < t.width * t.height; ++i)
            t.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u) >> 8;
    };
    const std::vector<std::pair<std::string, std::function<void(Painter&, int)>>> blits{
        {"glyph mask",
         [&](Painter& p, int col) {
             // A negative `col` means the whole width. Otherwise one column is taken, with source
             // and destination moved alike: column 4 starts at element 4 and lands at x = 7. The
             // last field stays kW, as rows are still 11 elements apart.
             const int w = col < 0 ? kW : 1, at = col < 0 ? 0 : col;
             p.BlitMask({mask.data() + at, w, kH, kW}, 3 + at, 2, Hex(0x40c0e0, 200));
         }},
        {"image",
         [&](Painter& p, int col) {
             const int w = col < 0 ? kW : 1, at = col < 0 ? 0 : col;
             p.BlitImage({image.data() + at, w, kH, kW}, 3 + at, 2, kWhite);
         }},
        {"tinted image",
         [&](Painter& p, int col) {
             const int w = col < 0 ? kW : 1, at = col < 0 ? 0 : col;
             p.BlitImage({image.data() + at, w, kH, kW}, 3 + at, 2, Hex(0xa0ff60, 180));
         }},
    };
    for (const auto& [name, blit] : blits) {
        // Larger than the blit, which covers x 3..13 and y 2..4, so a stray write beside it shows
        // up in the comparison as well.
        PixelImage whole(20, 8), columns(20, 8);
        background(whole);
        background(columns);
        Painter painter;
        painter.SetTarget(whole.Target());
        blit(painter, -1);
        painter.SetTarget(columns.Target());
        for (int col = 0; col < kW; ++col)
            blit(painter, col);
        const PixelTarget a = whole.Target(), b = columns.Target();
        // Compares raw pixels with no tolerance, and the first mismatch ends the test with its
        // position.
        for (int i = 0; i < a.width * a.height; ++i)
            ASSERT_EQ(a.pixels[i], b.pixels[i])
                << name << " at " << i % a.width << "," << i / a.width;
    }
}

}  // namespace
}  // namespace render
