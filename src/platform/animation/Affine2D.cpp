#include "platform/animation/Affine2D.h"

#include <cmath>
#include <numbers>

namespace eng {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
}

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
    return std::hypot(a, c);
}

float Affine2D::ScaleY() const {
    const float sx = ScaleX();
    return sx > 0 ? Determinant() / sx : std::hypot(b, d);
}

}  // namespace eng
