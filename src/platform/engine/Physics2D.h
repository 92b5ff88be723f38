// Physics2D: moves velocity bodies and reports each new trigger overlap once per contact start.
#pragma once

#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/Vector.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

// Internal to the World; the game configures it through layer collision and reads nothing else.
// A pair of colliders is in contact while both are enabled, on active objects, on layers that
// collide, and overlapping. OnTriggerEnter2D runs on both sides when a contact starts; a contact
// that ends and starts again is reported again. Two colliders of one object never touch.
class Physics2D {
public:
    static constexpr int kLayerCount = 32;

    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void Register(Rigidbody2D& b);
    void Unregister(Rigidbody2D& b);

    void Step(float deltaTime);
    std::size_t ContactCount() const { return contacts_.size(); }

private:
    struct Proxy {
        Collider2D* collider;
        GameObject* object;
        Vector2 center;
        Vector2 size;
        float radius;
        bool box;
    };
    static bool Overlap(const Proxy& a, const Proxy& b);
    using Contact = std::pair<std::uint64_t, std::uint64_t>;

    std::vector<Collider2D*> colliders_;  // registration order, which is also dispatch order
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Contact> contacts_;  // sorted
    std::vector<Proxy> proxies_;     // scratch
    std::vector<Contact> current_;   // scratch
    std::vector<std::pair<Collider2D*, Collider2D*>> started_;
    std::bitset<kLayerCount * kLayerCount> ignore_;
    std::uint64_t nextId_ = 1;
};

}  // namespace eng
