// Transform: local position / scale / z-rotation of a GameObject and its place in the hierarchy.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace eng {

class GameObject;

// Part of its GameObject (not separately owned). Children are listed in sibling order, which is
// also the drawing order of UI elements.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0;  // degrees about z

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    float Rotation() const;

    Transform* Parent() const { return parent_; }
    // Keeps the world position by default, as the editor-style engines do.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // Child by name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    Transform& Root();
    bool IsChildOf(const Transform& other) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

private:
    friend class GameObject;
    friend class World;
    void Detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace eng
