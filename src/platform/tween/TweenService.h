// TweenService: the frame system that runs every tween and sequence of a World.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/World.h"
#include "platform/math/Vector.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace eng {

namespace detail {
class TweenNode;
}

// Owned by the World (world.AddSystem<TweenService>() or Tweens(world)), ticked once per frame
// after LateUpdate. Tweens advance in creation order, each by the frame's game delta (or real
// delta with SetUpdate(true)); one created during a tick (by a callback, say) first moves on the
// next tick, and one created before this frame's tick moves by the whole frame. A tween reads its
// start value at its first tick after its delay; zero duration ends on that tick with the end
// value. Callbacks run on the main loop and may create, complete or kill any tween, including
// their own (a Complete or Restart of the tween that is running its callback waits until that
// callback's step returns).
//
// Scene unload (heard through World::AddSceneUnloadListener) drops, silently, every tween whose
// target is in the scene that goes and every tween without a target that is not persistent.
//
// The generic core is To<T>: any float, Vector2, Vector3 or Color reached through a getter and a
// setter. Shortcuts for other kinds of object are thin builders over it that set the target, as
// TransformTweens and CameraTweens do; a UI element's fade, say, is
//   Tweens(w).To<Color>([ref] { return ref ? ref->color : Color{}; },
//                       [ref](Color c) { if (ref) ref->color = c; }, end, seconds)
//       .SetTarget(&ref->gameObject());
// where `ref` is a Ref to the element (the setter must tolerate the element being gone).
class TweenService : public FrameSystem {
public:
    TweenService();
    // Listens for scene unloads at once; the default constructor does so at the first tick.
    explicit TweenService(World& world);
    ~TweenService() override;
    TweenService(const TweenService&) = delete;
    TweenService& operator=(const TweenService&) = delete;

    // Starts hearing scene unloads of `world`. Idempotent; a second, different world is refused
    // (logged): a service serves one world.
    void Attach(World& world);
    void Tick(World& world) override;

    // From the getter's value at start to `end` over `duration` seconds (negative → 0, logged).
    // Null getter: starts from T{}. Null setter: the tween only runs its callbacks.
    template <class T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
    // A number counting from `from` to `to`, handed to `onValue` every tick it moves.
    Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Rounded to the nearest integer; the last call gets exactly `to`.
    Tween Int(int from, int to, float duration, std::function<void(int)> onValue);
    // Runs `fn` once after `delay` seconds (a zero-length tween with a delay).
    Tween DelayedCall(float delay, std::function<void()> fn);
    Sequence CreateSequence();

    // Top-level tweens with that id: killed (after Complete() when `complete`). Returns how many.
    int Kill(const TweenId& id, bool complete = false);
    int KillAll(bool complete = false);
    // Some top-level tween with that id is active and not paused.
    bool IsPlaying(const TweenId& id) const;
    // Top-level tweens still active (nested ones count with their sequence).
    std::size_t ActiveCount() const;

private:
    template <class T>
    Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration);
    Tween Register(std::shared_ptr<detail::TweenNode> node);
    void OnSceneUnload(Scene& scene);
    void Compact();

    std::vector<std::shared_ptr<detail::TweenNode>> nodes_;  // creation order
    World* world_ = nullptr;
    // The unload listener outlives us inside the World; it holds this weakly.
    std::shared_ptr<TweenService*> self_;
};

// The world's tween service, added (and attached) on first use.
TweenService& Tweens(World& world);

template <class T>
Tween TweenService::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                      std::is_same_v<T, Vector3> || std::is_same_v<T, Color>,
                  "tweens run on float, Vector2, Vector3 or Color");
    return Make<T>(std::move(getter), std::move(setter), end, duration);
}

}  // namespace eng
