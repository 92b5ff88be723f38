/*
 * Computes world position, scale and rotation by walking up the parent chain on each call, and
 * keeps parent and child links in step. These results are not cached, so a change to a parent
 * shows in its descendants at once. Relinking goes through Detach, which clears the old link on
 * both sides before SetParent writes the new one.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"

namespace eng {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0)
        return v;
    const float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

Vector3 Transform::Position() const {
    if (!parent_)
        return localPosition;
    // The offset is scaled first and rotated second: with a parent at (10, 0), scale 2 and
    // rotation 90, local (3, 0) becomes (6, 0), then about (0, 6), and lands near (10, 6).
    return parent_->Position() +
           Rotate(localPosition.Scaled(parent_->LossyScale()), parent_->Rotation());
}

void Transform::SetPosition(Vector3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vector3 s = parent_->LossyScale();
    const Vector3 d = Rotate(world - parent_->Position(), -parent_->Rotation());
    // Undoes Position in reverse order; an axis whose parent scale is 0 has no inverse, so its
    // local value becomes 0.
    localPosition = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vector3 Transform::LossyScale() const {
    return parent_ ? localScale.Scaled(parent_->LossyScale()) : localScale;
}

float Transform::Rotation() const {
    return parent_ ? localRotation + parent_->Rotation() : localRotation;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent from this transform's own subtree is refused, since the upward walks would then
    // never end.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(*this)))
        return;
    // Read before Detach, because the answer depends on the old parent.
    const Vector3 world = Position();
    Detach();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays)
        SetPosition(world);
    owner_->OnParentChanged();
}

void Transform::Detach() {
    if (!parent_)
        return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? children_[index] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // Siblings may share a name; the first in sibling order wins.
        for (Transform* c : at->children_) {
            if (c->owner_->name == name) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves the start and yields null.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other)
            return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the size counts the other siblings alone: with three children,
    // index 9 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(INT32_MAX);
}

}  // namespace eng
