/*
 * Derives world-space shapes from a collider's transform and tests pairs of them for overlap.
 * Overlaps picks the box, circle or mixed test by shape, using the centre and size computed here.
 * Colliders and bodies register with the world's physics when they wake and unregister when
 * destroyed.
 */
#include "platform/engine/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Overlap2D.h"
#include "platform/engine/World.h"

namespace eng {

// The signed scale mirrors the offset: at x = 5 with offset 2 and scale -1, the centre is at 3.
Vector2 Collider2D::WorldCenter() const {
    const Vector3 p = transform().Position();
    const Vector3 s = transform().LossyScale();
    return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

Vector2 BoxCollider2D::WorldSize() const {
    const Vector3 s = transform().LossyScale();
    // A mirrored object has a negative scale, but its size must stay positive for the overlap
    // tests.
    return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

float CircleCollider2D::WorldRadius() const {
    const Vector3 s = transform().LossyScale();
    // A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale
    // (2, -3) gives 1.5.
    return radius * std::max(std::abs(s.x), std::abs(s.y));
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    const Vector2 ca = WorldCenter(), cb = other.WorldCenter();
    const bool aBox = GetShape() == Shape::Box, bBox = other.GetShape() == Shape::Box;
    if (aBox && bBox) {
        return BoxesOverlap(ca, static_cast<const BoxCollider2D&>(*this).WorldSize(), cb,
                            static_cast<const BoxCollider2D&>(other).WorldSize());
    }
    if (!aBox && !bBox) {
        return CirclesOverlap(ca, static_cast<const CircleCollider2D&>(*this).WorldRadius(), cb,
                              static_cast<const CircleCollider2D&>(other).WorldRadius());
    }
    // One of each is left, so sort out which is the box; the casts rely on GetShape matching the
    // concrete class.
    const auto& box = static_cast<const BoxCollider2D&>(aBox ? *this : other);
    const auto& circle = static_cast<const CircleCollider2D&>(aBox ? other : *this);
    return BoxCircleOverlap(box.WorldCenter(), box.WorldSize(), circle.WorldCenter(),
                            circle.WorldRadius());
}

void Collider2D::EngineAwake() {
    GetWorld().Physics().Register(*this);
}
void Collider2D::EngineDestroy() {
    GetWorld().Physics().Unregister(*this);
}
void Rigidbody2D::EngineAwake() {
    GetWorld().Physics().Register(*this);
}
void Rigidbody2D::EngineDestroy() {
    GetWorld().Physics().Unregister(*this);
}

}  // namespace eng
