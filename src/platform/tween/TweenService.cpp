/*
 * Keeps the list of tween nodes for one World and advances the top-level ones on each tick. The
 * factory methods build a node, append it to nodes_ and return a handle to it. Killing only marks
 * a node, and nesting it in a sequence gives it a parent; either way it stays in nodes_ until
 * Compact erases it at the end of the tick. Code that walks the list to step, find or count tweens
 * therefore skips nodes that are killed or have a parent.
 */
#include "platform/tween/TweenService.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/tween/TweenNode.h"

namespace eng {
namespace {

float CheckedDuration(float duration) {
    // Written as a negated >= so that NaN is caught too; `duration < 0` would let it through.
    if (!(duration >= 0) || !std::isfinite(duration)) {
        Log::Warning("Tween: duration {} refused; using 0", duration);
        return 0;
    }
    return duration;
}

}  // namespace

TweenService::TweenService() : self_(std::make_shared<TweenService*>(this)) {}

TweenService::TweenService(World& world) : TweenService() {
    Attach(world);
}

TweenService::~TweenService() {
    // Expires the weak pointer held by the unload listener, so an unload heard later finds no
    // service to call.
    self_.reset();
    // Quietly: the world is going, nothing may call back into it.
    for (auto& n : nodes_)
        n->Drop();
}

void TweenService::Attach(World& world) {
    // Tick and Tweens() call this again and again; without the early return each call would add
    // another listener.
    if (world_ == &world)
        return;
    if (world_) {
        Log::Error("TweenService: already serves another world; attach refused");
        return;
    }
    world_ = &world;
    std::weak_ptr<TweenService*> weak = self_;
    world.AddSceneUnloadListener([weak](Scene& scene) {
        if (auto self = weak.lock())
            (*self)->OnSceneUnload(scene);
    });
}

void TweenService::Tick(World& world) {
    Attach(world);
    const double game = world.GetTime().DeltaTime();
    const double real = world.GetTime().UnscaledDeltaTime();
    // By index over the count at the start: tweens made by callbacks wait for the next tick, and
    // a copy of each pointer keeps a node alive while its own callbacks run.
    const std::size_t count = nodes_.size();
    // Only Compact erases, after the loop, so indexes stay valid even when a callback's new tween
    // makes nodes_ reallocate.
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenNode> n = nodes_[i];
        // A node with a parent is moved by its sequence; stepping it here as well would advance it
        // twice.
        if (n->killed || n->parent)
            continue;
        // Tested before `paused`, so a paused tween whose target has gone is dropped too.
        if (n->TargetGone()) {
            n->Drop();
            continue;
        }
        if (!n->paused)
            n->Step(n->unscaled ? real : game);
    }
    Compact();
}

void TweenService::Compact() {
    nodes_.erase(std::remove_if(nodes_.begin(), nodes_.end(),
                                [](const auto& n) { return n->killed || n->parent; }),
                 nodes_.end());
}

void TweenService::OnSceneUnload(Scene& scene) {
    for (auto& n : nodes_) {
        if (n->killed || n->parent)
            continue;
        // For a targeted tween the target's scene decides and `persistent` plays no part. If the
        // target no longer exists its scene cannot be asked, so the tween goes with whichever
        // scene unloads.
        if (n->hasTarget) {
            const GameObject* o = n->target.Get();
            if (!o || &o->GetScene() == &scene)
                n->Drop();
        } else if (!n->persistent) {
            n->Drop();
        }
    }
}

Tween TweenService::Register(std::shared_ptr<detail::TweenNode> node) {
    Tween handle(node);
    nodes_.push_back(std::move(node));
    return handle;
}

template <class T>
Tween TweenService::Make(std::function<T()> getter, std::function<void(T)> setter, T end,
                         float duration) {
    auto node = std::make_shared<detail::ValueNode<T>>();
    node->getter = std::move(getter);
    node->setter = std::move(setter);
    node->end = end;
    node->duration = CheckedDuration(duration);
    return Register(std::move(node));
}

// To<T> in the header calls Make, whose body is here, so each type To accepts needs an
// instantiation in this file.
template Tween TweenService::Make<float>(std::function<float()>, std::function<void(float)>, float,
                                         float);
template Tween TweenService::Make<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>,
                                           Vector2, float);
template Tween TweenService::Make<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>,
                                           Vector3, float);
template Tween TweenService::Make<Color>(std::function<Color()>, std::function<void(Color)>, Color,
                                         float);

Tween TweenService::Float(float from, float to, float duration,
                          std::function<void(float)> onValue) {
    // The getter returns the captured number, so the start is fixed now rather than read when the
    // tween begins.
    return Make<float>([from] { return from; }, std::move(onValue), to, duration);
}

Tween TweenService::Int(int from, int to, float duration, std::function<void(int)> onValue) {
    auto setter = [fn = std::move(onValue)](float v) {
        // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The same integer may be
        // passed on several ticks running.
        if (fn)
            fn(static_cast<int>(std::lround(v)));
    };
    return Make<float>([from] { return static_cast<float>(from); }, std::move(setter),
                       static_cast<float>(to), duration);
}

Tween TweenService::DelayedCall(float delay, std::function<void()> fn) {
    // With a duration of 0 the node's total is its delay alone, so reaching the delay completes it
    // and runs `fn` through Reached.
    auto node = std::make_shared<detail::CallbackNode>();
    node->fn = std::move(fn);
    Tween handle = Register(std::move(node));
    handle.SetDelay(delay);
    return handle;
}

Sequence TweenService::CreateSequence() {
    auto node = std::make_shared<detail::SequenceNode>();
    // Register is not used because it returns a Tween, not a Sequence.
    Sequence handle(node);
    nodes_.push_back(std::move(node));
    return handle;
}

int TweenService::Kill(const TweenId& id, bool complete) {
    // Two unset ids compare equal, so without this test an unset id would match every untagged
    // tween.
    if (!id.IsSet())
        return 0;
    // Snapshot: completing one may create or kill others.
    std::vector<std::shared_ptr<detail::TweenNode>> hit;
    for (const auto& n : nodes_) {
        if (!n->killed && !n->parent && n->id == id)
            hit.push_back(n);
    }
    int killed = 0;
    for (auto& n : hit) {
        // A callback of an earlier hit may have killed this one already; it is then not counted.
        if (n->killed)
            continue;
        n->RequestKill(complete);
        ++killed;
    }
    return killed;
}

int TweenService::KillAll(bool complete) {
    std::vector<std::shared_ptr<detail::TweenNode>> all;
    for (const auto& n : nodes_) {
        if (!n->killed && !n->parent)
            all.push_back(n);
    }
    int killed = 0;
    for (auto& n : all) {
        if (n->killed)
            continue;
        n->RequestKill(complete);
        ++killed;
    }
    return killed;
}

bool TweenService::IsPlaying(const TweenId& id) const {
    if (!id.IsSet())
        return false;
    return std::any_of(nodes_.begin(), nodes_.end(), [&](const auto& n) {
        return !n->killed && !n->parent && !n->paused && n->id == id;
    });
}

std::size_t TweenService::ActiveCount() const {
    // The size of nodes_ would be too high, since dead and nested nodes stay there until the next
    // Compact. Paused tweens do count.
    return static_cast<std::size_t>(std::count_if(
        nodes_.begin(), nodes_.end(), [](const auto& n) { return !n->killed && !n->parent; }));
}

TweenService& Tweens(World& world) {
    TweenService* service = world.GetSystem<TweenService>();
    if (!service)
        service = &world.AddSystem<TweenService>();
    // A service just added is not attached yet; doing it here lets it hear scene unloads before
    // its first tick.
    service->Attach(world);
    return *service;
}

}  // namespace eng
