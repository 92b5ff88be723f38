// Overlap tests of axis-aligned boxes (centre, full size) and circles; touching counts.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/math/Vector.h"

namespace eng {

// Widths 2 and 4 with centres 3 apart give 6 <= 6, so edges that just meet count.
inline bool BoxesOverlap(Vector2 ca, Vector2 sa, Vector2 cb, Vector2 sb) {
    return std::abs(ca.x - cb.x) * 2 <= sa.x + sb.x && std::abs(ca.y - cb.y) * 2 <= sa.y + sb.y;
}

inline bool CirclesOverlap(Vector2 ca, float ra, Vector2 cb, float rb) {
    const Vector2 d = ca - cb;
    return d.x * d.x + d.y * d.y <= (ra + rb) * (ra + rb);
}

inline bool BoxCircleOverlap(Vector2 cb, Vector2 size, Vector2 cc, float r) {
    // The box point nearest the circle's centre, or the centre itself when it lies inside, giving
    // distance 0. Sizes must not be negative: clamp needs low <= high.
    const float nx = std::clamp(cc.x, cb.x - size.x / 2, cb.x + size.x / 2);
    const float ny = std::clamp(cc.y, cb.y - size.y / 2, cb.y + size.y / 2);
    const float dx = cc.x - nx, dy = cc.y - ny;
    return dx * dx + dy * dy <= r * r;
}

}  // namespace eng
