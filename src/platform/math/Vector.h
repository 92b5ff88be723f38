// Plain 2D/3D vectors and an RGBA colour: the value types of scenes and the UI.
#pragma once

#include <cmath>

namespace eng {

// Coordinates start at zero, so a default vector is the origin. The arithmetic works on copies,
// and the compound forms go through the plain ones.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
    // Nothing checks k here, so callers must pass a non-zero k to get finite coordinates.
    constexpr Vector2 operator/(float k) const { return {x / k, y / k}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    // Compares exactly, with no tolerance, so results reached by different float arithmetic may
    // differ in the last bit and compare unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vector2 fits wherever a Vector3 is wanted: adding one leaves z alone, while
    // assigning one resets z to 0.
    constexpr Vector3(Vector2 v)
        : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines we mirror

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 XY() const { return {x, y}; }
    // Component-wise product, for composing scales.
    constexpr Vector3 Scaled(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Counts z too: (0, 0, 0) and (3, 4, 12) are 13 apart, but 5 when both go through XY() first.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
};

struct Color {
    // Opaque white by default. Components left out of a braced list keep 1, so {0, 0, 0} is opaque
    // black.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace eng
