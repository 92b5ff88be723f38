// Behaviour: a component with lifecycle hooks, named timers and waiting routines.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace eng {

class Collider2D;
class Time;

// Hook order: Awake (once, when first active) → OnEnable → Start (before its first Update) →
// Update / LateUpdate each frame → OnDisable → OnDestroy. Hooks are skipped once Destroy was
// called on the behaviour or its object.
class Behaviour : public Component {
public:
    ~Behaviour() override = default;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Named timers in game time (paused at time scale 0).
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float first, float every, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Runs `routine` now up to its first wait. Refused (logged, empty handle) on an inactive
    // object. Routines end when the object is deactivated or the behaviour destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    const Time& GetTime() const;

protected:
    Behaviour() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions note that they are the base: the world stops calling a hook nobody
    // overrode (most behaviours have neither), which is a large part of its frame.
    virtual void Update() { baseUpdate_ = true; }
    virtual void LateUpdate() { baseLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}

private:
    friend class World;
    friend class Physics2D;
    bool Runnable() const;
    void EngineAwake() override;
    void EngineActivated() override;
    void EngineDeactivated() override;
    void EngineDestroy() override;

    bool enabled_ = true;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool baseUpdate_ = false;
    bool baseLateUpdate_ = false;
};

// Inline: the world asks this of every behaviour three times a frame.
inline bool Behaviour::Runnable() const {
    return enabled_ && IsAwake() && !IsDestroying() && gameObject().ActiveInHierarchy() &&
           !gameObject().IsDestroying();
}

}  // namespace eng
