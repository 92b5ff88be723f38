/*
 * Turns engine activation, deactivation and destruction into the behaviour's own hooks, and passes
 * timers and routines to the services of its world with this behaviour as their owner. Whether
 * OnEnable is still owed an OnDisable is kept in enableCalled_, shared by SetEnabled,
 * EngineActivated and EngineDeactivated, so the two hooks stay paired whichever way the state
 * changes.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

namespace eng {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the checks, so a change made before Awake still counts when EngineActivated
    // later reads it.
    enabled_ = enabled;
    if (!IsAwake() || IsDestroying() || gameObject().IsDestroying())
        return;
    if (enabled) {
        if (gameObject().ActiveInHierarchy())
            EngineActivated();
    } else if (enableCalled_) {
        // Cleared before the hook runs: if OnDisable deactivates the object, EngineDeactivated
        // finds nothing left to pair and does not call it again.
        enableCalled_ = false;
        OnDisable();
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && gameObject().ActiveInHierarchy();
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    GetWorld().Timers().Invoke(this, std::move(name), delay, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name, float first, float every,
                                std::function<void()> fn) {
    GetWorld().Timers().InvokeRepeating(this, std::move(name), first, every, std::move(fn));
}

void Behaviour::CancelInvoke(std::string_view name) {
    GetWorld().Timers().Cancel(this, name);
}
void Behaviour::CancelInvoke() {
    GetWorld().Timers().CancelAll(this);
}

bool Behaviour::IsInvoking(std::string_view name) const {
    return GetWorld().Timers().IsInvoking(this, name);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().ActiveInHierarchy() || IsDestroying() || gameObject().IsDestroying()) {
        Log::Warning("Routine refused: object '{}' is inactive or being destroyed",
                     gameObject().name);
        return {};
    }
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}
void Behaviour::StopAllRoutines() {
    GetWorld().Routines().StopAll(this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle handle) const {
    return GetWorld().Routines().IsRunning(handle);
}

const Time& Behaviour::GetTime() const {
    return GetWorld().GetTime();
}

void Behaviour::EngineAwake() {
    GetWorld().RegisterBehaviour(*this);
    Awake();
}

// A disabled behaviour on an active object stops here; its OnEnable waits for SetEnabled(true).
void Behaviour::EngineActivated() {
    if (!enabled_ || enableCalled_ || IsDestroying())
        return;
    enableCalled_ = true;
    OnEnable();
}

void Behaviour::EngineDeactivated() {
    // Comes before the early return because SetEnabled(false) clears enableCalled_ but leaves
    // routines running, and those must end with the object's activity too.
    StopAllRoutines();
    if (!enableCalled_)
        return;
    enableCalled_ = false;
    OnDisable();
}

void Behaviour::EngineDestroy() {
    World& w = GetWorld();
    w.Timers().CancelAll(this);
    w.Routines().StopAll(this);
    w.UnregisterBehaviour(*this);
    OnDestroy();
    // OnDestroy may start timers or routines of its own; they must not outlive it.
    w.Timers().CancelAll(this);
    w.Routines().StopAll(this);
}

}  // namespace eng
