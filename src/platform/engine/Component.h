// Component: a piece of behaviour or data attached to (and owned by) one GameObject.
#pragma once

#include "platform/engine/Object.h"

namespace eng {

class GameObject;
class Transform;
class World;

class Component : public Object {
public:
    ~Component() override = default;

    // The owner outlives its components, so these are never null while the component lives.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& GetWorld() const;

    // Set by Destroy; the component stops receiving hooks and is removed at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    // Awake has run (the object was active once since the component was added).
    bool IsAwake() const { return awakened_; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    // Engine hooks: the behaviour layer overrides these to run its lifecycle.
    virtual void EngineAwake() {}
    virtual void EngineActivated() {}
    virtual void EngineDeactivated() {}
    virtual void EngineDestroy() {}

    GameObject* gameObject_ = nullptr;
    bool awakened_ = false;
    bool destroying_ = false;
};

}  // namespace eng
