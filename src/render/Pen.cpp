/*
 * Turns shapes given in local coordinates into screen-space fills on a Painter. Curves, lines and
 * stars are first cut into outlines of points; most of them end in Polygon, which applies the
 * pen's colour handling and transform, while rects, gradients and rings do both themselves and
 * call the painter directly. A colour must pass through Col once on its way, so helpers that end
 * in Polygon or Rect hand it on untouched. Drawing leaves the pen unchanged, and Through and
 * Tinted return new pens on the same painter, which must outlive them all.
 */
#include "render/Pen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg = kPi / 180.0f;

// Points moved to the screen without a heap allocation for the usual small shapes.
class ScreenPoints {
public:
    // Up to 160 points fit in the object itself; more go to the vector, which is sized before its
    // address is taken. The view points into this object, so it must not outlive it, and a copy's
    // view would still refer to the original.
    ScreenPoints(const eng::Affine2D& m, std::span<const eng::Vector2> local) {
        if (local.size() > small_.size())
            big_.resize(local.size());
        eng::Vector2* out = local.size() > small_.size() ? big_.data() : small_.data();
        for (std::size_t i = 0; i < local.size(); ++i)
            out[i] = m.Apply(local[i]);
        view_ = {out, local.size()};
    }
    std::span<const eng::Vector2> View() const { return view_; }

private:
    std::array<eng::Vector2, 160> small_;
    std::vector<eng::Vector2> big_;
    std::span<const eng::Vector2> view_;
};

}  // namespace

// ppu_ is the number of pixels per local unit, taken as the root of the area scale: 50 by 50 gives
// 50, and 4 by 9 gives 6. The absolute value is needed because a flipped y axis makes the
// determinant negative.
Pen::Pen(Painter& painter, const eng::Affine2D& toScreen, Rgba tint, float time)
    : painter_(&painter),
      toScreen_(toScreen),
      tint_(tint),
      time_(time),
      ppu_(std::sqrt(std::fabs(toScreen.Determinant()))) {}

// `local` is applied first, then this pen's transform, so nested calls build a hierarchy; the new
// pen works out its own scale.
Pen Pen::Through(const eng::Affine2D& local) const {
    return Pen(*painter_, toScreen_ * local, tint_, time_);
}

// Tints multiply, so nested ones combine rather than replace each other.
Pen Pen::Tinted(Rgba tint) const {
    return Pen(*painter_, toScreen_, Multiply(tint_, tint), time_);
}

// True without rotation or shear, when a rect stays a rect on screen and can take the painter's
// rect fills; flips still count as aligned.
bool Pen::AxisAligned() const {
    return std::fabs(toScreen_.b) < 1e-6f && std::fabs(toScreen_.c) < 1e-6f;
}

// Growing with the square root of the pixel radius keeps the gap between chord and curve roughly
// constant, under a third of a pixel until the cap. 1 px gives 8, 100 px gives 44, and 225 px or
// more gives 64, the size of Ellipse's array.
int Pen::Segments(float radius) const {
    const float px = std::fabs(radius) * ppu_;
    return std::clamp(static_cast<int>(4 * std::sqrt(px)) + 4, 8, 64);
}

void Pen::Rect(float x0, float y0, float x1, float y1, Rgba c) const {
    c = Col(c);
    if (c.a == 0)
        return;
    if (AxisAligned()) {
        const eng::Vector2 a = toScreen_.Apply({x0, y0}), b = toScreen_.Apply({x1, y1});
        // A flip can swap the corners, so the position is the smaller of each coordinate and the
        // size an absolute difference.
        painter_->FillRect(
            {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)},
            c);
        return;
    }
    const std::array<eng::Vector2, 4> pts{{toScreen_.Apply({x0, y0}), toScreen_.Apply({x1, y0}),
                                           toScreen_.Apply({x1, y1}), toScreen_.Apply({x0, y1})}};
    painter_->FillPolygon(pts, c);
}

// `bottom` belongs to y0 and `top` to y1. With `bands` at 0 or below the shading is smooth, above
// 0 it is that many flat stripes; a rotated or sheared pen ignores `bands` and shades smoothly.
void Pen::VGradient(float x0, float y0, float x1, float y1, Rgba bottom, Rgba top,
                    int bands) const {
    bottom = Col(bottom);
    top = Col(top);
    if (AxisAligned() && bands <= 0) {
        const eng::Vector2 a = toScreen_.Apply({x0, y0}), b = toScreen_.Apply({x1, y1});
        const bool flipped = b.y < a.y;  // y up locally, down on screen
        // The painter wants its colours by screen position, so they trade places when y1 lands
        // above y0.
        painter_->FillRectVertical(
            {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)},
            flipped ? top : bottom, flipped ? bottom : top);
        return;
    }
    if (AxisAligned()) {
        for (int i = 0; i < bands; ++i) {
            const float t0 = static_cast<float>(i) / static_cast<float>(bands);
            const float t1 = static_cast<float>(i + 1) / static_cast<float>(bands);
            const eng::Vector2 a = toScreen_.Apply({x0, y0 + (y1 - y0) * t0});
            const eng::Vector2 b = toScreen_.Apply({x1, y0 + (y1 - y0) * t1});
            // Each stripe takes the colour at its middle: 4 bands use 0.125, 0.375, 0.625 and
            // 0.875 of the way from bottom to top.
            painter_->FillRect({std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                std::fabs(b.y - a.y)},
                               Lerp(bottom, top, (t0 + t1) * 0.5f));
        }
        return;
    }
    const std::array<eng::Vector2, 4> pts{{toScreen_.Apply({x0, y0}), toScreen_.Apply({x1, y0}),
                                           toScreen_.Apply({x1, y1}), toScreen_.Apply({x0, y1})}};
    painter_->FillGradient(pts, toScreen_.Apply({x0, y0}), bottom, toScreen_.Apply({x0, y1}), top);
}

// The painter's rect gradient only runs vertically, so this goes through the polygon fill even
// when aligned.
void Pen::HGradient(float x0, float y0, float x1, float y1, Rgba left, Rgba right) const {
    const std::array<eng::Vector2, 4> pts{{toScreen_.Apply({x0, y0}), toScreen_.Apply({x1, y0}),
                                           toScreen_.Apply({x1, y1}), toScreen_.Apply({x0, y1})}};
    painter_->FillGradient(pts, toScreen_.Apply({x0, y0}), Col(left), toScreen_.Apply({x1, y0}),
                           Col(right));
}

void Pen::RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) const {
    // Ordering the corners keeps the clamp's upper bound from being negative. That bound is half
    // the shorter side: a 10 by 4 rect asked for radius 5 gets 2.
    if (x1 < x0)
        std::swap(x0, x1);
    if (y1 < y0)
        std::swap(y0, y1);
    radius = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) * 0.5f);
    // Corners under 0.75 px would not show, so a plain rect does. The colour goes on as given
    // because Rect runs it through Col.
    if (radius * ppu_ < 0.75f) {
        Rect(x0, y0, x1, y1, c);
        return;
    }
    // Steps per quarter turn: a 100 px radius gives 44 / 4 = 11. The cap of 16 means at most 17
    // points a corner, which is what `pts` holds.
    const int q = std::clamp(Segments(radius) / 4, 2, 16);
    std::array<eng::Vector2, 4 * 17> pts;
    std::size_t n = 0;
    // In the order of the angles below, starting at (x1, y1) and a quarter turn apart. Corner k
    // sweeps from k * 90 degrees, so another order would make the outline cross itself; the
    // straight sides come from joining one arc's end to the next one's start.
    const eng::Vector2 centres[4] = {{x1 - radius, y1 - radius},
                                     {x0 + radius, y1 - radius},
                                     {x0 + radius, y0 + radius},
                                     {x1 - radius, y0 + radius}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= q; ++i) {
            const float a = (static_cast<float>(k) * 90.0f +
                             90.0f * static_cast<float>(i) / static_cast<float>(q)) *
                            kDeg;
            pts[n++] = {centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius};
        }
    }
    Polygon(std::span<const eng::Vector2>(pts.data(), n), c);
}

// The shared end of most shapes. Fewer than three points, or a colour left with zero alpha, draw
// nothing.
void Pen::Polygon(std::span<const eng::Vector2> points, Rgba c) const {
    c = Col(c);
    if (points.size() < 3 || c.a == 0)
        return;
    const ScreenPoints sp(toScreen_, points);
    painter_->FillPolygon(sp.View(), c);
}

void Pen::Convex(std::span<const eng::Vector2> points, Rgba c) const {
    Polygon(points, c);
}

void Pen::Triangle(eng::Vector2 a, eng::Vector2 b, eng::Vector2 c, Rgba col) const {
    const std::array<eng::Vector2, 3> pts{{a, b, c}};
    Polygon(pts, col);
}

void Pen::Ellipse(eng::Vector2 centre, float rx, float ry, Rgba c, float rotationDeg,
                  int segments) const {
    if (rx <= 0 || ry <= 0)
        return;
    // A requested count is held to 3 to 64 so it fits the array; otherwise the larger radius
    // decides.
    const int n = segments > 0 ? std::clamp(segments, 3, 64) : Segments(std::max(rx, ry));
    std::array<eng::Vector2, 64> pts;
    const float cr = std::cos(rotationDeg * kDeg), sr = std::sin(rotationDeg * kDeg);
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        const float x = std::cos(a) * rx, y = std::sin(a) * ry;
        // The point is scaled by the radii first and then turned about the centre, so the axes
        // rotate with the shape.
        pts[static_cast<std::size_t>(i)] = {centre.x + x * cr - y * sr, centre.y + x * sr + y * cr};
    }
    Polygon(std::span<const eng::Vector2>(pts.data(), static_cast<std::size_t>(n)), c);
}

void Pen::Ring(eng::Vector2 centre, float r0, float r1, Rgba c, float fromDeg, float toDeg) const {
    c = Col(c);
    if (c.a == 0 || r1 <= r0 || r1 <= 0)
        return;
    // An end angle before the start gives a sweep of 0, not a wrap past 360.
    const float sweep = std::clamp(toDeg - fromDeg, 0.0f, 360.0f);
    // An arc gets its share of the full circle's steps: 120 degrees of 40 gives 13.
    const int n =
        std::clamp(static_cast<int>(static_cast<float>(Segments(r1)) * sweep / 360.0f), 2, 64);
    std::array<eng::Vector2, 2 * 65> pts;
    const bool full = sweep >= 359.9f;
    // A full ring is two outlines turning opposite ways; an arc is one outline.
    const int count = full ? n : n + 1;
    for (int i = 0; i < count; ++i) {
        const float a = (fromDeg + sweep * static_cast<float>(i) / static_cast<float>(n)) * kDeg;
        const eng::Vector2 d{std::cos(a), std::sin(a)};
        pts[static_cast<std::size_t>(i)] = toScreen_.Apply(centre + d * r1);
        // The inner edge is filled from the back: with count 3 the outer points take 0, 1, 2 and
        // the inner ones 5, 4, 3. That closes an arc into one outline, and for a full ring it
        // reverses the inner turn, so the non-zero rule leaves the hole open.
        pts[static_cast<std::size_t>(2 * count - 1 - i)] = toScreen_.Apply(centre + d * r0);
    }
    const std::span<const eng::Vector2> all(pts.data(), static_cast<std::size_t>(2 * count));
    if (full) {
        const int ends[2] = {count, 2 * count};
        painter_->FillContours(all, ends, c);
    } else {
        painter_->FillPolygon(all, c);
    }
}

void Pen::Glow(eng::Vector2 centre, float r, Rgba c, int layers, int segments) const {
    if (r <= 0 || layers <= 0)
        return;
    // Discs are stacked from the largest in, so the centre is covered by all of them and the rim
    // by one: 3 layers have radii r, 2/3 r and 1/3 r.
    const float each = 1.0f / static_cast<float>(layers) * 1.15f;
    for (int i = 0; i < layers; ++i) {
        const float k = 1.0f - static_cast<float>(i) / static_cast<float>(layers);
        Circle(centre, r * k, WithAlpha(c, each), segments);
    }
}

void Pen::Line(eng::Vector2 a, eng::Vector2 b, float width, Rgba c) const {
    const eng::Vector2 d = b - a;
    const float len = d.Length();
    // A zero length has no direction and would divide by zero below.
    if (len <= 0 || width <= 0)
        return;
    // Half the width, at right angles to the line: d = (3, 4) and width 2 give n = (-0.8, 0.6).
    // The ends are cut square at a and b.
    const eng::Vector2 n{-d.y / len * width * 0.5f, d.x / len * width * 0.5f};
    const std::array<eng::Vector2, 4> pts{{a + n, b + n, b - n, a - n}};
    Polygon(pts, c);
}

// Segments are separate quads without joins; fewer than two points draw nothing.
void Pen::Polyline(std::span<const eng::Vector2> points, float width, Rgba c) const {
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1], points[i], width, c);
}

// Tips and notches alternate, the first tip pointing to local +y when the rotation is 0. Six
// points make 12 vertices 30 degrees apart, and the cap of 24 points fills the array's 48.
void Pen::Star(eng::Vector2 centre, float rOuter, float rInner, int points, float rotationDeg,
               Rgba c) const {
    points = std::clamp(points, 3, 24);
    std::array<eng::Vector2, 48> pts;
    const int n = points * 2;
    for (int i = 0; i < n; ++i) {
        const float a =
            (rotationDeg + 90.0f) * kDeg + kPi * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? rOuter : rInner;
        pts[static_cast<std::size_t>(i)] = {centre.x + std::cos(a) * r, centre.y + std::sin(a) * r};
    }
    Polygon(std::span<const eng::Vector2>(pts.data(), static_cast<std::size_t>(n)), c);
}

}  // namespace render
