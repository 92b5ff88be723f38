/*
 * Wakes, activates and deactivates an object's components as its place in the hierarchy changes.
 * Attach wakes a component at once on an active object; otherwise it waits until RefreshActive
 * turns the object active and AwakeComponents reaches it. SetActive and parent changes both lead
 * to RefreshActive.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace eng {

GameObject::GameObject(World& world, std::string n)
    : name(std::move(n)), world_(&world), transform_(*this) {}

GameObject::~GameObject() {
    // Components may still reach their siblings from their destructors: drop them last-first.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component& c = *component;
    components_.push_back(std::move(component));
    if (constructing_ || destroying_ || !activeInHierarchy_)
        return;
    if (!c.awakened_) {
        // Set before the hook so that a nested activation from inside Awake does not wake the
        // component twice.
        c.awakened_ = true;
        c.EngineAwake();
    }
    // Awake may have destroyed the component or switched the object off, so the state is read
    // again before activating.
    if (!c.destroying_ && !destroying_ && activeInHierarchy_)
        c.EngineActivated();
}

void GameObject::AwakeComponents() {
    // By index: Awake may add components, which Attach then wakes itself.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Refers to the component itself, not its vector slot, so it survives the vector growing
        // during Awake.
        Component& c = *components_[i];
        if (c.destroying_)
            continue;
        if (!c.awakened_) {
            c.awakened_ = true;
            c.EngineAwake();
        }
        if (destroying_ || !activeInHierarchy_)
            return;
        if (!c.destroying_)
            c.EngineActivated();
    }
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    // Flags first, hooks after: an OnEnable that looks at its children sees them as they are.
    std::vector<Ref<GameObject>> changed;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        const Transform* p = o->transform_.Parent();
        // Parents leave the stack before their children, so the parent's flag is already up to
        // date here.
        const bool now = o->activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
        if (now != o->activeInHierarchy_) {
            o->activeInHierarchy_ = now;
            changed.emplace_back(o);
        }
        const auto& children = o->transform_.Children();
        // Pushed in reverse so they pop in sibling order: A, B, C go on as C, B, A.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(&(*it)->gameObject());
        }
    }
    for (const Ref<GameObject>& r : changed) {
        GameObject* o = r.Get();
        // An earlier hook in this loop may have destroyed a later object, hence the Ref and this
        // check.
        if (!o || o->constructing_ || o->destroying_)
            continue;
        if (o->activeInHierarchy_) {
            o->AwakeComponents();
        } else {
            for (std::size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.awakened_ && !c.destroying_)
                    c.EngineDeactivated();
            }
        }
    }
}

void GameObject::OnParentChanged() {
    const Transform* p = transform_.Parent();
    // The scene is settled first, so hooks fired by RefreshActive already see the object in its
    // parent's scene.
    if (p && &p->gameObject().GetScene() != scene_)
        world_->MoveToScene(*this, p->gameObject().GetScene());
    RefreshActive();
}

}  // namespace eng
