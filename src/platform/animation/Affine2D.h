// Affine2D: a 2D affine transform (2x2 linear part plus translation), the world matrix of a bone.
#pragma once

#include "platform/math/Vector.h"

namespace eng {

// Maps p to (a·p.x + b·p.y + x, c·p.x + d·p.y + y). Composition reads right to left, as with
// matrices: (parent * local).Apply(p) == parent.Apply(local.Apply(p)).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1;
    float x = 0, y = 0;

    // Translate · rotate (degrees) · scale.
    static Affine2D FromTRS(float tx, float ty, float rotationDeg, float sx, float sy) {
        return FromTurn(tx, ty, Turn(rotationDeg), sx, sy);
    }
    // The cosine and sine of a rotation in degrees, as FromTRS works them out.
    static Vector2 Turn(float rotationDeg);
    // FromTRS with the rotation given by Turn, for callers that keep it.
    static Affine2D FromTurn(float tx, float ty, Vector2 turn, float sx, float sy) {
        return {turn.x * sx, -turn.y * sy, turn.y * sx, turn.x * sy, tx, ty};
    }

    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,     c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.x + b * o.y + x, c * o.x + d * o.y + y};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
    // The linear part only (directions, sizes).
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + b * v.y, c * v.x + d * v.y}; }

    float Determinant() const { return a * d - b * c; }
    // A rotation-scale reading of the linear part (exact when there is no shear): the angle of the
    // local x axis, its length, and the y scale signed so that a mirrored matrix has scaleY < 0.
    float Rotation() const;
    float ScaleX() const;
    float ScaleY() const { return ScaleY(ScaleX()); }
    // The same, from ScaleX() worked out already.
    float ScaleY(float scaleX) const;
};

}  // namespace eng
