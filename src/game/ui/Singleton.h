// Singleton<T>: the single-instance base of managers — the first instance wins.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

// A manager placed in several scenes exists once: a later copy destroys its own object when it
// wakes and never runs its own SingletonAwake. `needDontDestroy` (set by the object's template,
// before it wakes) moves the kept instance to the persistent scene.
template <class T>
class Singleton : public eng::Behaviour {
public:
    // The live instance, or null.
    static T* Ins() { return instance_.Get(); }

    bool needDontDestroy = false;

protected:
    // What a derived manager does when it wakes as the kept instance.
    virtual void SingletonAwake() {}
    virtual void SingletonDestroy() {}

private:
    void Awake() final {
        if (instance_) {
            GetWorld().Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
        registered_ = true;
        if (needDontDestroy)
            GetWorld().DontDestroyOnLoad(gameObject());
        SingletonAwake();
    }
    void OnDestroy() final {
        if (!registered_)
            return;
        if (instance_.Get() == this)
            instance_.Reset();
        SingletonDestroy();
    }

    static inline eng::Ref<T> instance_;
    bool registered_ = false;
};
