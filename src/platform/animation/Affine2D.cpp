#include "platform/animation/Affine2D.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// hypotf by the same widening to double that the C library does for finite values (the float
// squares are exact in double), without its out-of-line call: bone scales are read every frame.
float Hypot(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::hypot(x, y);
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

Affine2D Affine2D::FromTRS(float tx, float ty, float rotationDeg, float sx, float sy) {
    float cs = 1, sn = 0;
    if (rotationDeg != 0) {
        cs = std::cos(rotationDeg * kDegToRad);
        sn = std::sin(rotationDeg * kDegToRad);
    }
    return {cs * sx, -sn * sy, sn * sx, cs * sy, tx, ty};
}

float Affine2D::Rotation() const {
    return std::atan2(c, a) / kDegToRad;
}

float Affine2D::ScaleX() const {
    return Hypot(a, c);
}

float Affine2D::ScaleY() const {
    const float sx = ScaleX();
    return sx > 0 ? Determinant() / sx : Hypot(b, d);
}

}  // namespace eng
