/*
 * Paints four fight stages from gradients, rectangles, polygons and hashed scatter, with no image
 * data. DrawBackdrop wraps the caller's pen so that stage code can work in world-sized units, then
 * hands it to the one stage function that matches the name. Each stage paints strictly back to
 * front, from sky or wall through scenery to floor, because nothing but paint order decides what
 * hides what. The helpers Sky, Ridge, FloorLines and OpaqueGlow hold the shapes that stages share.
 * Nothing is kept between calls and the pen's time is not read, so a stage is a still picture.
 */
#include "render/BackdropArt.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/Noise.h"

namespace render {
namespace {

// The stages are drawn 5 units above the box's own frame (see DrawBackdrop), so that the floor
// the fighters stand on (6 below the box's centre, and the box sits 6 above the world's 0) is at
// y = -7 here and the far edge of the floor at -3.
constexpr float kShift = 5;
// With the shift, the box runs from y = -40 to 50. That is still 90 high and, with the 160 width,
// must agree with kBackdropSize, or the art would not fill the unit box.
constexpr float kLeft = -80, kRight = 80, kBottom = -45 + kShift, kTop = 45 + kShift;
// Eight below the box's centre, plus the shift: -8 + 5 = -3.
constexpr float kHorizon = -3;
// Twelve below the box's centre, plus the shift: -12 + 5 = -7.
constexpr float kFloor = -7;

using V = eng::Vector2;

// A gradient over several heights: stops from the bottom up.
struct Stop {
    // Height in stage units; stops must be listed in rising order.
    float y;
    Rgba c;
};

// Each neighbouring pair of stops makes one band, so five stops give four bands and fewer than two
// paint nothing. Testing i + 1 rather than size() - 1 avoids unsigned wrap on an empty span. The
// first stop should be at the horizon and the last at kTop, or a strip stays unpainted.
void Sky(const Pen& pen, std::span<const Stop> stops) {
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        pen.VGradient(kLeft, stops[i].y, kRight, stops[i + 1].y, stops[i].c, stops[i + 1].c);
}

// A ridge line across the box from the horizon up, heights by a sum of waves plus noise.
void Ridge(const Pen& pen, float base, float height, float step, std::uint32_t salt, Rgba c,
           float sharp = 0) {
    std::vector<V> pts;
    // The outline starts and ends one unit below the base to close the shape; whatever is painted
    // next has to hide that lower edge.
    pts.push_back({kLeft, base - 1});
    // Runs one step past kRight so that the last point lands on or beyond the edge: with step 6 it
    // ends at x = 82. The step must be positive, or the loop would not end.
    for (float x = kLeft; x <= kRight + step; x += step) {
        const auto i = static_cast<std::uint32_t>((x - kLeft) / step);
        // The wave alone ranges from 0.30 to 0.80 of the height, and the noise is added on top.
        // The salt shifts the wave's phase as well as the noise, so two ridges do not run in
        // parallel.
        float h = height * (0.55f + 0.25f * std::sin(x * 0.07f + static_cast<float>(salt)) +
                            0.2f * Hash01(i, salt));
        // Pulling down every second point turns a rolling line into peaks: sharp = 0.5 halves the
        // odd points, and 0 leaves the line as it is.
        if (sharp > 0 && i % 2 == 1)
            h *= 1 - sharp;
        pts.push_back({x, base + h});
    }
    pts.push_back({kRight + step, base - 1});
    pen.Polygon(pts, c);
}

// Lines across the floor, closer together towards the horizon as a floor seen at a slant.
void FloorLines(const Pen& pen, Rgba c, float width) {
    for (int k = 1; k < 14; ++k) {
        // The distance grows with the square of k: lines fall at about -3.18, -3.7 and -4.58, so
        // the gaps widen from 0.53 to 0.88 and onwards towards the viewer.
        const float y = kHorizon - 0.35f * static_cast<float>(k * k) * 0.5f;
        if (y < kBottom)
            break;
        pen.Rect(kLeft, y - width * 0.5f, kRight, y + width * 0.5f, c);
    }
}

// A disc that fades into what is behind it through opaque rings (no blending to pay for).
void OpaqueGlow(const Pen& pen, V at, float r, float coreR, Rgba core, Rgba outside) {
    constexpr int kRings = 7;
    for (int i = 0; i < kRings; ++i) {
        // Runs from 0 at the outer ring to 1 at the core, in sixths.
        const float t = static_cast<float>(i) / (kRings - 1);
        const float radius = r + (coreR - r) * t;
        // Rings go from large to small, since each is opaque and would bury a smaller one painted
        // earlier. Squaring t holds the colour back: halfway in, it has moved only a quarter of
        // the way to the core colour. `outside` should be close to what lies behind, or the rim
        // shows as a hard edge.
        pen.Circle(at, radius, Lerp(Lerp(outside, core, 0.18f), core, t * t));
    }
}

// An indoor stage on a 12-unit grid: screens, posts and lattice share that spacing, so changing
// one means changing the others.
void Dojo(const Pen& pen) {
    // Back wall and ceiling.
    pen.VGradient(kLeft, kHorizon, kRight, 16, Hex(0x7a4a2b), Hex(0x55321d));
    pen.VGradient(kLeft, 16, kRight, kTop, Hex(0x3a2114), Hex(0x1e110a));
    // Paper screens between the posts, lit from behind.
    for (int i = -7; i <= 6; ++i) {
        // Each screen exactly fills the gap between two posts: for i = 0 it spans 0.8 to 11.2, and
        // the posts at 0 and 12 reach 0.8 to either side.
        const float x0 = static_cast<float>(i) * 12 + 0.8f, x1 = x0 + 10.4f;
        // Every third screen is dimmer. The remainder of a negative multiple of three is also 0,
        // so the pattern carries on left of the centre.
        const bool lit = (i % 3) != 0;
        const Rgba paper = lit ? Hex(0xe6cf9f) : Hex(0xc9ad7c);
        pen.VGradient(x0, 0.5f, x1, 13, Shade(paper, -0.12f), paper, 5);
        for (int k = 1; k < 4; ++k)
            pen.Rect(x0 + 2.6f * static_cast<float>(k) - 0.12f, 0.5f,
                     x0 + 2.6f * static_cast<float>(k) + 0.12f, 13, Hex(0x5a3a22));
        // Three uprights at 2.6 split the 10.4 width into four, and these four bars at 2.5 split
        // the 12.5 height into five.
        for (int k = 1; k < 5; ++k)
            pen.Rect(x0, 0.5f + 2.5f * static_cast<float>(k) - 0.1f, x1,
                     0.5f + 2.5f * static_cast<float>(k) + 0.1f, Hex(0x5a3a22));
    }
    // Posts, rail and the beam under the ceiling.
    for (int i = -7; i <= 7; ++i) {
        // One more post than there are screens, so the row is closed at both ends.
        const float x = static_cast<float>(i) * 12;
        pen.Rect(x - 0.8f, kHorizon, x + 0.8f, 16, Hex(0x2e1a0f));
        pen.Rect(x - 0.8f, kHorizon, x - 0.45f, 16, Hex(0x4a2c18));
    }
    pen.Rect(kLeft, 13, kRight, 14.2f, Hex(0x3b2213));
    // Covers the post tops and the seam between wall and ceiling, both at y = 16.
    pen.Rect(kLeft, 15.4f, kRight, 17.4f, Hex(0x2a170c));
    pen.Rect(kLeft, -0.4f, kRight, 0.5f, Hex(0x3b2213));
    // The banner behind the fight.
    pen.Rect(-3.2f, 2.2f, 3.2f, 13.2f, Hex(0x8e1f26));
    pen.Rect(-3.2f, 2.2f, 3.2f, 2.8f, Hex(0x5c1016));
    pen.Rect(-3.6f, 12.6f, 3.6f, 13.4f, Hex(0xc89b3c));
    pen.Circle({0, 8.4f}, 2.3f, Hex(0xd9ac48));
    // A disc in the banner's own red over the gold one leaves a gold ring 0.4 wide.
    pen.Circle({0, 8.4f}, 1.9f, Hex(0x8e1f26));
    pen.Star({0, 8.4f}, 1.7f, 0.7f, 5, 0, Hex(0xd9ac48));
    pen.Circle({0, 8.4f}, 0.45f, Hex(0x8e1f26));
    // Lanterns.
    for (const float x : {-22.0f, 22.0f, -50.0f, 50.0f}) {
        pen.Rect(x - 0.08f, 14.2f, x + 0.08f, 15.4f, Hex(0x1a0f08));
        // The glow goes down before the lantern body, which then hides its solid core.
        OpaqueGlow(pen, {x, 11.5f}, 3.0f, 1.0f, Hex(0xf0b870), Hex(0x6a3f24));
        pen.Ellipse({x, 11.5f}, 1.5f, 2.1f, Hex(0xe8863a));
        pen.Ellipse({x, 11.5f}, 0.9f, 1.5f, Hex(0xffc06a));
        pen.Rect(x - 1.1f, 13.4f, x + 1.1f, 13.8f, Hex(0x2a170c));
        pen.Rect(x - 1.1f, 9.2f, x + 1.1f, 9.6f, Hex(0x2a170c));
    }
    // Polished floor boards.
    pen.VGradient(kLeft, kBottom, kRight, kHorizon, Hex(0x4e2e18), Hex(0x9a6a3e));
    pen.Rect(kLeft, kHorizon - 0.5f, kRight, kHorizon, Hex(0xb07c4a));
    // The lines go over the floor gradient but under the mat, which therefore stays plain.
    FloorLines(pen, Hex(0x5c371e), 0.12f);
    // The fighting mat.
    pen.Rect(-30, kFloor - 1.6f, 30, kFloor + 1.8f, Hex(0x6f8f56));
    // A light strip on the far edge and a dark one on the near edge give the mat thickness. It
    // spans y = -8.6 to -5.2, with the fighters' line at -7 inside it.
    pen.Rect(-30, kFloor + 1.5f, 30, kFloor + 1.8f, Hex(0x8fae6e));
    pen.Rect(-30, kFloor - 1.6f, 30, kFloor - 1.3f, Hex(0x4c6a3a));
}

// A sunset desert, with the tall mesas kept to the sides so that the middle stays open behind the
// fighters.
void Canyon(const Pen& pen) {
    const std::array<Stop, 5> sky{{{kHorizon, Hex(0xffc27a)},
                                   {6, Hex(0xff9260)},
                                   {16, Hex(0xd0607a)},
                                   {28, Hex(0x6e3f7e)},
                                   {kTop, Hex(0x2c2454)}}};
    Sky(pen, sky);
    // Painted before the ridge, which cuts off the sun's lower part. The outer colour is near the
    // sky's stop at y = 6, so the rim melts into it.
    OpaqueGlow(pen, {24, 7}, 9, 3.4f, Hex(0xfff0b8), Hex(0xff9a62));
    // Mesas far and near.
    Ridge(pen, kHorizon, 9, 6, 3, Hex(0xc4675a), 0.5f);
    // Both mesas start and end on the horizon and run out to the box's side edges, so no sky shows
    // beside them.
    std::vector<V> mesa{{-80, kHorizon}, {-80, 14}, {-62, 15}, {-58, 11},
                        {-52, 10.5f},    {-49, 4},  {-40, 3},  {-38, kHorizon}};
    pen.Polygon(mesa, Hex(0x8e3d3a));
    std::vector<V> mesa2{{46, kHorizon}, {50, 6}, {56, 6.5f}, {58, 13},
                         {72, 13.5f},    {76, 9}, {80, 8},    {80, kHorizon}};
    pen.Polygon(mesa2, Hex(0x8e3d3a));
    pen.Rect(-80, 13.5f, -62, 14, Hex(0xb5544c));
    pen.Rect(58, 13, 72, 13.5f, Hex(0xb5544c));
    // Sand, darker nearer.
    pen.VGradient(kLeft, kBottom, kRight, kHorizon, Hex(0x8a4a2a), Hex(0xe0a062));
    pen.Rect(kLeft, kHorizon - 0.4f, kRight, kHorizon, Hex(0xeab274));
    for (int i = 0; i < 22; ++i) {
        // The same index with salts 11 and 12 gives x and y values that are not tied to each
        // other.
        const float x = HashRange(static_cast<std::uint32_t>(i), 11, kLeft, kRight);
        const float y = HashRange(static_cast<std::uint32_t>(i), 12, -20, kHorizon - 1);
        // Nearer rocks are larger: s is 0.48 at y = -4 and 1.76 at y = -20.
        const float s = 0.4f + (kHorizon - y) * 0.08f;
        // All corners scale with s, so the outline remains convex at each size, as Convex needs.
        const std::array<V, 5> rock{{{x - s * 1.4f, y},
                                     {x - s, y + s * 0.8f},
                                     {x + s * 0.3f, y + s},
                                     {x + s * 1.3f, y + s * 0.4f},
                                     {x + s * 1.5f, y}}};
        pen.Convex(rock, Hex(0x7a3f26));
        pen.Rect(x - s * 1.4f, y - s * 0.15f, x + s * 1.5f, y, Hex(0x6a3420));
    }
    // Cacti either side of the arena.
    for (const float x : {-36.0f, 40.0f, -64.0f}) {
        pen.RoundRect(x - 0.6f, kHorizon - 1.5f, x + 0.6f, kHorizon + 6, 0.6f, Hex(0x3f6b3a));
        pen.RoundRect(x - 2.4f, kHorizon + 1.5f, x - 1.4f, kHorizon + 4, 0.5f, Hex(0x3f6b3a));
        // This bar joins the upright arm to the trunk; without it the arm would float.
        pen.Rect(x - 2.4f, kHorizon + 1.5f, x, kHorizon + 2.3f, Hex(0x3f6b3a));
        pen.RoundRect(x + 1.4f, kHorizon + 2.5f, x + 2.3f, kHorizon + 5, 0.45f, Hex(0x3f6b3a));
        pen.Rect(x, kHorizon + 2.5f, x + 2.3f, kHorizon + 3.2f, Hex(0x3f6b3a));
    }
}

// A night street in layers: stars, moon, far skyline, near blocks, sign, road and lamps.
void City(const Pen& pen) {
    const std::array<Stop, 4> sky{{{kHorizon, Hex(0x6a3a78)},
                                   {8, Hex(0x3a2a6a)},
                                   {22, Hex(0x1a1846)},
                                   {kTop, Hex(0x080a22)}}};
    Sky(pen, sky);
    for (std::uint32_t i = 0; i < 70; ++i) {
        // Stars start at y = 12; the far blocks are painted later and hide those that fall behind
        // a tall roof.
        const float x = HashRange(i, 1, kLeft, kRight), y = HashRange(i, 2, 12, kTop);
        const float s = 0.08f + 0.12f * Hash01(i, 3);
        pen.Rect(x - s, y - s, x + s, y + s, Lerp(Hex(0x8890c0), Hex(0xffffff), Hash01(i, 4)));
    }
    // Comes after the stars so that none shows through the moon.
    OpaqueGlow(pen, {-30, 22}, 7, 3.2f, Hex(0xf6f1d6), Hex(0x1c1a4a));
    pen.Circle({-29, 22.6f}, 0.7f, Hex(0xe2dcc0));
    pen.Circle({-31.2f, 21}, 0.45f, Hex(0xe2dcc0));
    // Far skyline, then the near blocks with their windows.
    for (int i = 0; i < 40; ++i) {
        // Forty blocks at a pitch of 4.2 reach past the right edge. Each is 4.0 wide, which leaves
        // a thin slit of sky between neighbours.
        const float x = kLeft + static_cast<float>(i) * 4.2f;
        const float h = HashRange(static_cast<std::uint32_t>(i), 7, 4, 16);
        pen.Rect(x, kHorizon, x + 4.0f, kHorizon + h, Hex(0x2a2152));
    }
    for (int i = 0; i < 22; ++i) {
        const auto n = static_cast<std::uint32_t>(i);
        const float w = HashRange(n, 9, 5, 8);
        // The pitch is 7.6 while widths range from 5 to 8, so some blocks leave a gap and others
        // are overlapped by the next one.
        const float x = kLeft + static_cast<float>(i) * 7.6f;
        const float h = HashRange(n, 10, 5, 14);
        const Rgba wall = Lerp(Hex(0x15122e), Hex(0x221b40), Hash01(n, 13));
        pen.Rect(x, kHorizon, x + w, kHorizon + h, wall);
        pen.Rect(x, kHorizon + h, x + w, kHorizon + h + 0.35f, Shade(wall, 0.18f));
        // Windows are 0.8 high and start more than 1 below the roof, so at least 0.2 of wall stays
        // above them; the inner loop leaves 0.3 at the right in the same way.
        for (float wy = kHorizon + 1.2f; wy < kHorizon + h - 1; wy += 1.6f) {
            for (float wx = x + 0.8f; wx < x + w - 0.9f; wx += 1.3f) {
                // Left of the origin the sum is negative: wrap it through a signed integer, as
                // converting a negative float straight to unsigned is undefined.
                const auto k =
                    static_cast<std::uint32_t>(static_cast<std::int64_t>(wx * 7 + wy * 131));
                // A little under half the windows stay dark. The seed comes from window position
                // and block number, with no time in it, so the lights do not flicker.
                if (Hash01(k, n) < 0.45f)
                    continue;
                // A different salt keeps the lamp colour independent of whether the window is lit.
                const Rgba lit = Hash01(k, 77) < 0.7f ? Hex(0xffd27a) : Hex(0x8fd8ff);
                pen.Rect(wx, wy, wx + 0.6f, wy + 0.8f, lit);
            }
        }
    }
    // A neon sign.
    pen.Rect(10, 6.5f, 17, 9.5f, Hex(0x2a0f2a));
    // Four strips 0.4 thick make the tube's frame, and the last rectangle is the bar inside it.
    pen.Rect(10.3f, 6.8f, 16.7f, 7.2f, Hex(0xff4fa3));
    pen.Rect(10.3f, 8.8f, 16.7f, 9.2f, Hex(0xff4fa3));
    pen.Rect(10.3f, 6.8f, 10.7f, 9.2f, Hex(0xff4fa3));
    pen.Rect(16.3f, 6.8f, 16.7f, 9.2f, Hex(0xff4fa3));
    pen.Rect(11.6f, 7.6f, 15.4f, 8.4f, Hex(0x4ff0ff));
    // Rooftop street: kerb, asphalt, markings.
    pen.VGradient(kLeft, kBottom, kRight, kHorizon, Hex(0x101018), Hex(0x3a3648));
    pen.Rect(kLeft, kHorizon - 0.8f, kRight, kHorizon, Hex(0x58536a));
    pen.Rect(kLeft, kHorizon - 1.0f, kRight, kHorizon - 0.8f, Hex(0x24202e));
    for (int i = -20; i < 20; ++i) {
        const float x = static_cast<float>(i) * 5;
        // Dashes 2.8 long on a pitch of 5, just beyond the fighters' line.
        pen.Rect(x, kFloor + 1.1f, x + 2.8f, kFloor + 1.35f, Hex(0xb8b4a0));
    }
    for (const float x : {-44.0f, -14.0f, 18.0f, 48.0f}) {
        pen.Rect(x - 0.2f, kHorizon, x + 0.2f, kHorizon + 8, Hex(0x2c2a38));
        pen.Rect(x - 0.2f, kHorizon + 8, x + 1.6f, kHorizon + 8.4f, Hex(0x2c2a38));
        // The glow hangs just under the arm and fades to the far skyline's own colour, 0x2a2152.
        OpaqueGlow(pen, {x + 1.4f, kHorizon + 7.8f}, 1.3f, 0.35f, Hex(0xfff0c0), Hex(0x2a2152));
    }
}

// A daylight court with the pagoda to the left, trees to the right and a gate whose posts at -14
// and 14 leave the fight clear between them.
void Temple(const Pen& pen) {
    const std::array<Stop, 4> sky{{{kHorizon, Hex(0xf3dcc8)},
                                   {8, Hex(0xc9dfe8)},
                                   {24, Hex(0x8ec0dc)},
                                   {kTop, Hex(0x5f98c4)}}};
    Sky(pen, sky);
    OpaqueGlow(pen, {-20, 18}, 8, 2.6f, Hex(0xfffbe8), Hex(0xc2dce8));
    Ridge(pen, kHorizon + 2, 16, 7, 5, Hex(0xa9c3d2), 0.45f);
    // The far ridge is raised by 2, so its outline ends at y = -2; this strip in the same colour
    // fills the gap down to the horizon.
    pen.Rect(kLeft, kHorizon, kRight, kHorizon + 3, Hex(0xa9c3d2));
    Ridge(pen, kHorizon, 8, 5, 9, Hex(0x7f9fb4), 0.3f);
    // Pale at the ground and darker upwards, this lies over the foot of the near ridge like mist.
    pen.VGradient(kLeft, kHorizon, kRight, kHorizon + 2.5f, Hex(0xe4eef2), Hex(0x9bb7c8));
    // A pagoda on the left.
    const float px = -38;
    for (int tier = 0; tier < 3; ++tier) {
        // Tiers rise by 4.2 while each roof tops out at 4.3, so every tier overlaps the roof below
        // by 0.1 and leaves no gap. Widths shrink from 7.5 to 5.9 to 4.3.
        const float y = kHorizon + 2 + static_cast<float>(tier) * 4.2f;
        const float w = 7.5f - static_cast<float>(tier) * 1.6f;
        pen.Rect(px - w * 0.55f, y, px + w * 0.55f, y + 2.8f, Hex(0xb8322e));
        for (float cx = px - w * 0.45f; cx < px + w * 0.5f; cx += 1.4f)
            pen.Rect(cx, y + 0.4f, cx + 0.5f, y + 2.2f, Hex(0x5a1512));
        // The outer tips sit 0.6 above the eave line, which gives the upturned corners.
        const std::array<V, 6> roof{{{px - w - 1.2f, y + 3.4f},
                                     {px - w * 0.7f, y + 2.8f},
                                     {px + w * 0.7f, y + 2.8f},
                                     {px + w + 1.2f, y + 3.4f},
                                     {px + w * 0.5f, y + 4.3f},
                                     {px - w * 0.5f, y + 4.3f}}};
        pen.Polygon(roof, Hex(0x3a2a2e));
        pen.Rect(px - w * 0.7f, y + 2.8f, px + w * 0.7f, y + 3.0f, Hex(0xc9a14a));
    }
    // Starts 0.1 below the top roof's peak at y = 11.7. The height is fixed, so it has to be
    // changed along with the number or pitch of tiers.
    pen.Rect(px - 0.15f, kHorizon + 14.6f, px + 0.15f, kHorizon + 17.5f, Hex(0x3a2a2e));
    // Blossom trees on the right.
    for (int i = 0; i < 3; ++i) {
        const float x = 34 + static_cast<float>(i) * 13;
        pen.Rect(x - 0.4f, kHorizon, x + 0.4f, kHorizon + 6, Hex(0x4a3030));
        for (int k = 0; k < 7; ++k) {
            // Numbers the blossoms 0 to 20 across the three trees, so no two share a seed.
            const auto n = static_cast<std::uint32_t>(i * 7 + k);
            pen.Circle({x + HashRange(n, 21, -3.5f, 3.5f), kHorizon + 6 + HashRange(n, 22, -1, 3)},
                       HashRange(n, 23, 1.6f, 2.6f),
                       Lerp(Hex(0xf2a9c4), Hex(0xfad2e0), Hash01(n, 24)));
        }
    }
    // The torii that frames the fight.
    const Rgba red = Hex(0xc5302c), dark = Hex(0x7e1c1a);
    for (const float x : {-14.0f, 14.0f}) {
        pen.Rect(x - 0.9f, kHorizon - 0.5f, x + 0.9f, 14, red);
        pen.Rect(x - 0.9f, kHorizon - 0.5f, x - 0.4f, 14, dark);
        pen.Rect(x - 1.3f, kHorizon - 0.9f, x + 1.3f, kHorizon + 0.6f, Hex(0x2a2222));
    }
    pen.Rect(-16.5f, 11, 16.5f, 12.2f, red);
    const std::array<V, 6> kasagi{
        {{-19.5f, 15.2f}, {-17, 14}, {17, 14}, {19.5f, 15.2f}, {18, 16.4f}, {-18, 16.4f}}};
    pen.Polygon(kasagi, Hex(0x2a2222));
    // Overlaps the dark top beam by 0.2, so no seam opens between them.
    pen.Rect(-17, 13.2f, 17, 14.2f, red);
    pen.Rect(-1, 12.2f, 1, 13.2f, dark);
    // Stone court.
    pen.VGradient(kLeft, kBottom, kRight, kHorizon, Hex(0x7c7466), Hex(0xcfc6b2));
    pen.Rect(kLeft, kHorizon - 0.4f, kRight, kHorizon, Hex(0xe0d8c4));
    FloorLines(pen, Hex(0x9a917f), 0.1f);
    // The joints go straight down instead of spreading with depth; only FloorLines suggests the
    // slant.
    for (int i = -16; i <= 16; ++i) {
        const float x = static_cast<float>(i) * 5;
        pen.Rect(x - 0.05f, kBottom, x + 0.05f, kHorizon, Hex(0xa39a88));
    }
}

// Must list the same names as the tests in DrawBackdrop: a name missing here would still draw but
// would not be reported.
constexpr std::array<std::string_view, 4> kNames{"Dojo", "Canyon", "City", "Temple"};

}  // namespace

// The span views a constant with static lifetime, so callers may keep it.
std::span<const std::string_view> BackdropNames() {
    return kNames;
}

bool DrawBackdrop(std::string_view name, const Pen& unitBox) {
    // Stage points are first lowered by kShift and then divided by the backdrop's size: the top at
    // y = 50 becomes 45, then 0.5, the unit box's edge. Swapping the two steps would shift by five
    // whole boxes.
    const Pen pen =
        unitBox.Through(eng::Affine2D::FromTRS(0, 0, 0, 1 / kBackdropSize.x, 1 / kBackdropSize.y))
            .Through(eng::Affine2D::FromTRS(0, -kShift, 0, 1, 1));
    if (name == "Dojo")
        Dojo(pen);
    else if (name == "Canyon")
        Canyon(pen);
    else if (name == "City")
        City(pen);
    else if (name == "Temple")
        Temple(pen);
    else
        return false;
    return true;
}

}  // namespace render
