// Affine2: a 2D affine transform (rotation, scale, translation), how UI elements map their local
// space to canvas pixels.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/math/Vector.h"
#include "platform/ui/Rect.h"

namespace eng::ui {

// Maps p to (a·x + c·y + tx, b·x + d·y + ty): (a, b) is the image of the x axis, (c, d) of y.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Counter-clockwise degrees (y up).
    static Affine2 Rotate(float degrees) {
        if (degrees == 0)
            return {};
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The linear part only, for deltas.
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // this ∘ o: applies o first.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    // The axis-aligned box around `r` once mapped.
    Rect Bounds(const Rect& r) const {
        const Vector2 corners[4] = {Apply({r.XMin(), r.YMin()}), Apply({r.XMin(), r.YMax()}),
                                    Apply({r.XMax(), r.YMax()}), Apply({r.XMax(), r.YMin()})};
        Vector2 lo = corners[0], hi = corners[0];
        for (const Vector2& p : corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return Rect::MinMax(lo, hi);
    }

    float Determinant() const { return a * d - b * c; }
    // None for a collapsed transform (a zero scale), which maps everything onto a line or point.
    std::optional<Affine2> Inverse() const {
        const float det = Determinant();
        if (std::fabs(det) < 1e-12f)
            return std::nullopt;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace eng::ui
