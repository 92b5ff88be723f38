// GameObject: a named scene object with a Transform, owning its components.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace eng {

class Scene;
class World;

// Owned by its Scene (created through World::CreateGameObject / Instantiate, removed with
// World::Destroy). Everything else refers to it through Ref<GameObject>.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    std::string name;
    int layer = 0;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& GetWorld() const { return *world_; }
    Scene& GetScene() const { return *scene_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable of the components; deactivating runs
    // OnDisable and ends their routines. Applies to the whole subtree.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    // First component of type T (exact or derived), or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsDestroying())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->IsDestroying())
                continue;
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        }
        return out;
    }
    // Depth-first over this object and its descendants, in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* c : transform_.Children()) {
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Transform;
    friend class World;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Recomputes activeInHierarchy for the subtree and fires the hooks of what changed.
    void RefreshActive();
    void AwakeComponents();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* c : transform_.Children()) {
            c->gameObject().CollectInChildren(out, includeInactive);
        }
    }

    World* world_;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool constructing_ = false;  // inside Instantiate: hooks wait until the template is built
    bool destroying_ = false;
};

}  // namespace eng
