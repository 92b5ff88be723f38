// Trigger colliders (box, circle) and the velocity body moved by Physics2D.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/math/Vector.h"

namespace eng {

// World-space, axis-aligned: rotation is ignored; negative scale mirrors the offset (a fighter
// turned round by scale.x = -1 keeps its hit areas in front of it).
class Collider2D : public Component {
public:
    Vector2 offset;
    bool enabled = true;
    bool isTrigger = true;

    Vector2 WorldCenter() const;

    enum class Shape { Box, Circle };
    virtual Shape GetShape() const = 0;
    // Overlap with another collider in world space (touching edges count).
    bool Overlaps(const Collider2D& other) const;

protected:
    Collider2D() = default;

private:
    friend class Physics2D;
    void EngineAwake() override;
    void EngineDestroy() override;
    std::uint64_t physicsId_ = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    Shape GetShape() const override { return Shape::Box; }
    Vector2 WorldSize() const;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    Shape GetShape() const override { return Shape::Circle; }
    float WorldRadius() const;
};

// Moves its object by `velocity` (world units per second of game time) before contacts are found.
class Rigidbody2D : public Component {
public:
    Vector2 velocity;
    bool simulated = true;

private:
    void EngineAwake() override;
    void EngineDestroy() override;
};

}  // namespace eng
