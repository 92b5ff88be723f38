/*
 * Moves bodies by their velocity, then finds overlapping collider pairs and calls the trigger
 * handlers of pairs that were not in contact after the previous step. Step copies the live,
 * enabled colliders into plain proxies, tests them pair by pair and looks up their id keys in the
 * sorted contacts_ list, which carries the state from one step to the next. Colliders and bodies
 * are held as raw pointers, so they must be unregistered before they go away.
 */
#include "platform/engine/Physics2D.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Overlap2D.h"

namespace eng {
namespace {

bool Live(const Component& c) {
    return !c.IsDestroying() && c.gameObject().ActiveInHierarchy() &&
           !c.gameObject().IsDestroying();
}

// Out-of-range layers fold onto the nearest valid one, 40 to 31 and -3 to 0, so the bitset index
// stays in range.
int LayerIndex(int layer) {
    return std::clamp(layer, 0, Physics2D::kLayerCount - 1);
}

}  // namespace

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    a = LayerIndex(a);
    b = LayerIndex(b);
    // Both orders are stored to keep the table symmetric: layers 2 and 5 set bits 69 and 162, so a
    // look-up need not sort its arguments.
    ignore_[a * kLayerCount + b] = ignore;
    ignore_[b * kLayerCount + a] = ignore;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) const {
    return ignore_[LayerIndex(a) * kLayerCount + LayerIndex(b)];
}

void Physics2D::Register(Collider2D& c) {
    // Ids are not reused, so a collider that registers again counts as new and its overlaps are
    // reported afresh.
    c.physicsId_ = nextId_++;
    colliders_.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    const std::uint64_t id = c.physicsId_;
    // Removing in place keeps contacts_ sorted, which the binary search in Step relies on.
    contacts_.erase(
        std::remove_if(contacts_.begin(), contacts_.end(),
                       [id](const Contact& k) { return k.first == id || k.second == id; }),
        contacts_.end());
}

void Physics2D::Register(Rigidbody2D& b) {
    bodies_.push_back(&b);
}

void Physics2D::Unregister(Rigidbody2D& b) {
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

bool Physics2D::Overlap(const Proxy& a, const Proxy& b) {
    if (a.box && b.box)
        return BoxesOverlap(a.center, a.size, b.center, b.size);
    if (!a.box && !b.box)
        return CirclesOverlap(a.center, a.radius, b.center, b.radius);
    const Proxy& box = a.box ? a : b;
    const Proxy& circle = a.box ? b : a;
    return BoxCircleOverlap(box.center, box.size, circle.center, circle.radius);
}

void Physics2D::Step(float deltaTime) {
    if (deltaTime > 0) {
        for (Rigidbody2D* b : bodies_) {
            if (!b->simulated || !Live(*b) || (b->velocity.x == 0 && b->velocity.y == 0))
                continue;
            Transform& t = b->transform();
            t.SetPosition(t.Position() + Vector3(b->velocity * deltaTime));
        }
    }

    // World-space shapes once per step, then plain-data pair tests in registration order.
    proxies_.clear();
    for (Collider2D* c : colliders_) {
        if (!c->enabled || !Live(*c))
            continue;
        Proxy p{
            c, &c->gameObject(), c->WorldCenter(), {}, 0, c->GetShape() == Collider2D::Shape::Box};
        if (p.box) {
            p.size = static_cast<BoxCollider2D*>(c)->WorldSize();
        } else {
            p.radius = static_cast<CircleCollider2D*>(c)->WorldRadius();
        }
        proxies_.push_back(p);
    }
    current_.clear();
    started_.clear();
    for (std::size_t i = 0; i < proxies_.size(); ++i) {
        const Proxy& a = proxies_[i];
        for (std::size_t j = i + 1; j < proxies_.size(); ++j) {
            const Proxy& b = proxies_[j];
            // A pair on ignored layers stays out of current_, so it counts as a new contact if the
            // layers are allowed again while the two still overlap.
            if (a.object == b.object || !Overlap(a, b) ||
                GetIgnoreLayerCollision(a.object->layer, b.object->layer)) {
                continue;
            }
            // Smaller id first gives a pair one key whatever its order in the list: ids 7 and 3
            // become (3, 7).
            const Contact key = std::minmax(a.collider->physicsId_, b.collider->physicsId_);
            current_.push_back(key);
            if (!std::binary_search(contacts_.begin(), contacts_.end(), key)) {
                started_.emplace_back(a.collider, b.collider);
            }
        }
    }
    std::sort(current_.begin(), current_.end());
    // The swap comes before dispatch, so a handler that unregisters a collider removes it from the
    // new contacts.
    contacts_.swap(current_);

    // Handlers run after detection so that what they move or destroy cannot skew this step.
    // Dispatch keeps to colliders still live: a projectile destroyed by its first hit stops here.
    // Both sides of a contact hear of it, even when the first side's handler destroys itself.
    for (std::size_t k = 0; k < started_.size(); ++k) {
        auto [a, b] = started_[k];
        if (!Live(*a) || !Live(*b))
            continue;
        for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
            for (Behaviour* h : self->gameObject().GetComponents<Behaviour>()) {
                if (h->Runnable())
                    h->OnTriggerEnter2D(*other);
            }
        }
    }
}

}  // namespace eng
