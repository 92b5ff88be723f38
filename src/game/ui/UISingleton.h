// UISingleton<T>: the single-instance base of panels — the newest instance wins.
#pragma once

#include "game/ui/BaseUIMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/ui/LayoutBinder.h"

// A newer panel destroys the object of the older one when it wakes. `needDontDestroy` (set by
// the panel's asset, before it wakes) moves the panel to the persistent scene — with the root it
// hangs under, so a flagged panel inside a panel manager keeps the whole manager.
template <class T>
class UISingleton : public API::UI::BaseUIMenu {
public:
    static T* Ins() { return instance_.Get(); }

    bool needDontDestroy = false;

    // A panel's layout sets the flag in its settings ("needDontDestroy": true).
    void BindLayout(eng::ui::LayoutBinder& binder) override {
        API::UI::BaseUIMenu::BindLayout(binder);
        binder.Fields().Optional("needDontDestroy", needDontDestroy, needDontDestroy);
    }

protected:
    virtual void SingletonAwake() {}
    virtual void SingletonDestroy() {}

private:
    void Awake() final {
        if (T* older = instance_.Get(); older && older != this) {
            GetWorld().Destroy(older->gameObject());
        }
        instance_ = static_cast<T*>(this);
        if (needDontDestroy)
            GetWorld().DontDestroyOnLoad(gameObject());
        SingletonAwake();
    }
    void OnDestroy() final {
        // An older instance replaced by a newer one must not clear the newer one's registration.
        if (instance_.Get() == this)
            instance_.Reset();
        SingletonDestroy();
    }

    static inline eng::Ref<T> instance_;
};
