// Internals of the tween service: the timeline node that value tweens, callbacks and sequences
// share. Game code uses the Tween / Sequence handles instead.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenId.h"

namespace eng::detail {

// A step that lands this close to an end counts as reaching it, so a tween of n frames ends on
// frame n although the frame times are floats.
inline constexpr double kTweenEpsilon = 1e-5;

class SequenceNode;

// Owned by the TweenService while it runs at the top level, by its sequence once nested. Handles
// only watch it (weak_ptr), so a killed node may linger until the service's next tick: every
// entry point checks `killed` first.
class TweenNode {
public:
    virtual ~TweenNode() = default;

    // --- settings: fixed once the node has started
    float delay = 0;
    float duration = 0;  // one pass; a sequence computes its own when it starts
    int loops = 1;       // -1: for ever
    LoopType loopType = LoopType::Restart;
    EaseFunction ease;
    bool unscaled = false;
    bool persistent = false;
    bool relative = false;
    TweenId id;
    Ref<GameObject> target;
    bool hasTarget = false;
    bool adoptedTarget = false;  // a sequence took its target from its first targeted child
    std::function<void()> onStart, onUpdate, onComplete, onKill;

    // --- state
    SequenceNode* parent = nullptr;
    double elapsed = 0;  // the service's clock for a top-level node, delay included
    double pos = 0;      // where the playhead stands, delay included
    long long curLoop = 0;
    bool started = false;  // past its delay, start values read
    bool completed = false;
    bool killed = false;
    bool paused = false;

    bool Infinite() const { return loops < 0; }
    // One pass; for a sequence that has not started, what it would be now.
    virtual double PassLength() const { return duration; }
    // Delay plus every loop; infinity for infinite loops.
    double Total() const;
    bool TargetGone() const;
    // True when this node or a sequence holding it has started, so its layout is fixed.
    bool Locked() const;

    // Moves the playhead to `to` (delay included). Callbacks (OnStart, OnUpdate, OnComplete and
    // the callbacks of nested nodes it passes) run only when `callbacks` is set; a node killed by
    // one of them stops right there.
    void Seek(double to, bool callbacks);
    // Resets progress counters without touching values (a sequence resets its children too).
    virtual void ResetProgress();
    // Marks this node and everything nested in it dead; no callback runs.
    virtual void MarkKilled();

    // --- control of a top-level node (what handles and the service call)
    // Advances the clock by dt and seeks there; settles requests made by its own callbacks.
    void Step(double dt);
    void RequestComplete();
    void RequestKill(bool complete);
    void RequestRestart();
    // Gone without a word: target destroyed or scene unloaded.
    void Drop() { MarkKilled(); }

protected:
    virtual void Capture() {}
    // Shows the state at `passT` (0..PassLength()) of the timeline; `callbacks` as in Seek.
    virtual void Render(double passT, bool callbacks) = 0;
    // Puts the node at the start (0) or end of its pass at a loop boundary, without callbacks.
    virtual void Jump(double passT) { Render(passT, false); }
    // Called once when the node completes with callbacks, before OnComplete.
    virtual void Reached() {}
    void Fire(const std::function<void()>& fn);

private:
    double PassTime(long long loop, double t) const;
    void Finish(bool callbacks);
    void Rewind();
    void Settle();
    void KillNow();

    int busy_ = 0;  // inside its own step: requests from callbacks wait until it returns
    bool pendingComplete_ = false, pendingKill_ = false, pendingRestart_ = false;
};

// Unclamped, so overshooting eases (Back) overshoot the value too.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}
inline Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
inline Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline float AddValues(float a, float b) {
    return a + b;
}
inline Vector2 AddValues(Vector2 a, Vector2 b) {
    return a + b;
}
inline Vector3 AddValues(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color AddValues(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

// A value read through a getter when the tween starts and written through a setter.
template <class T>
class ValueNode final : public TweenNode {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    T start{};
    T end{};

protected:
    void Capture() override {
        if (getter)
            start = getter();
        if (relative)
            end = AddValues(start, end);
    }
    void Render(double passT, bool) override {
        const double len = PassLength();
        const float f = len > 0 ? static_cast<float>(passT / len) : 1.0f;
        if (setter)
            setter(LerpUnclamped(start, end, ease(f)));
    }
};

// A zero-length node that runs `fn` when reached.
class CallbackNode final : public TweenNode {
public:
    std::function<void()> fn;

protected:
    void Render(double, bool) override {}
    void Reached() override { Fire(fn); }
};

// Children at fixed offsets on one timeline, driven by the sequence and never by the service.
class SequenceNode final : public TweenNode {
public:
    struct Child {
        double start = 0;
        std::shared_ptr<TweenNode> node;
        bool entered = false;   // the playhead reached its start in this pass
        bool finished = false;  // and went past its end
    };

    double PassLength() const override;
    void Add(double at, std::shared_ptr<TweenNode> child);
    void ResetProgress() override;
    void MarkKilled() override;

    std::vector<Child> children;  // by start time, insertion order among equals
    double extent = 0;            // end of appended intervals
    double lastStart = 0;         // where the last child went, for Join

protected:
    void Capture() override { frozenLength_ = Layout(); }
    void Render(double passT, bool callbacks) override;
    void Jump(double passT) override;

private:
    double Layout() const;
    void MoveTimeline(double p, bool callbacks);
    double frozenLength_ = 0;
    double timeline_ = 0;
};

}  // namespace eng::detail
