/*
 * Forwards calls on a tween handle to the node behind it, through one of three gates. Lock asks
 * only whether the node is alive, Editable also refuses once the options are locked, and
 * Controllable also refuses a node nested in a sequence. Each call locks afresh, and the shared
 * pointer it gets keeps the node in existence until the call is done.
 */
#include "platform/tween/Tween.h"

#include <limits>

#include "platform/log/Log.h"
#include "platform/tween/TweenNode.h"

namespace eng {

std::shared_ptr<detail::TweenNode> Tween::Lock() const {
    auto n = node_.lock();
    // A killed node may still be held elsewhere, so the flag is checked as well as the pointer;
    // handles treat it as gone at once.
    return n && !n->killed ? n : nullptr;
}

std::shared_ptr<detail::TweenNode> Tween::Editable(const char* what) const {
    auto n = Lock();
    // Null has two causes: a dead tween gives it silently, a started one with a warning. Callers
    // need only test for null.
    if (n && n->Locked()) {
        Log::Warning("Tween: {} ignored: the tween has already started", what);
        return nullptr;
    }
    return n;
}

std::shared_ptr<detail::TweenNode> Tween::Controllable(const char* what) const {
    auto n = Lock();
    if (n && n->parent) {
        Log::Warning("Tween: {} ignored on a tween inside a sequence; control the sequence", what);
        return nullptr;
    }
    return n;
}

bool Tween::IsActive() const {
    return Lock() != nullptr;
}

bool Tween::IsPlaying() const {
    auto n = Lock();
    return n && !n->paused;
}

float Tween::Duration(bool includeLoops) const {
    auto n = Lock();
    if (!n)
        return 0;
    const double pass = n->PassLength();
    if (!includeLoops)
        return static_cast<float>(pass);
    // Must come before the product: SetLoops stores -1 for an endless tween, which would make the
    // length negative. A finite 0.5 s pass with 3 loops gives 1.5.
    if (n->Infinite())
        return std::numeric_limits<float>::infinity();
    return static_cast<float>(pass * n->loops);
}

float Tween::Elapsed() const {
    auto n = Lock();
    return n ? static_cast<float>(n->pos) : 0.0f;
}

Tween& Tween::SetEase(EaseFunction ease) {
    if (auto n = Editable("SetEase"))
        n->ease = std::move(ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto n = Editable("SetDelay")) {
        // Written as a negated comparison so that NaN is refused along with negative delays.
        if (!(seconds >= 0)) {
            Log::Warning("Tween: delay {} refused; using 0", seconds);
            seconds = 0;
        }
        n->delay = seconds;
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto n = Editable("SetLoops")) {
        if (count == 0 || count < -1) {
            Log::Warning("Tween: {} loops refused; playing once", count);
            count = 1;
        }
        // Sequence::Place refuses endless tweens when they are added; this covers the other order,
        // where a tween already nested is then told to loop for ever.
        if (count < 0 && n->parent) {
            Log::Warning("Tween: infinite loops refused inside a sequence; playing once");
            count = 1;
        }
        n->loops = count;
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto n = Editable("SetUpdate"))
        n->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetId(TweenId id) {
    // Uses Lock and not Editable, so the id can still change after the tween has started.
    if (auto n = Lock())
        n->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Ref<GameObject> target) {
    if (auto n = Editable("SetTarget")) {
        // Recorded now because a Ref also reads null once its object is destroyed; the flag keeps
        // "no target" apart from "target gone since". A Ref that is already dead counts as no
        // target.
        n->hasTarget = target.Get() != nullptr;
        n->target = n->hasTarget ? target : Ref<GameObject>{};
        // A target set here is an explicit choice, even when null, so it no longer counts as
        // adopted.
        n->adoptedTarget = false;
    }
    return *this;
}

Tween& Tween::SetPersistent(bool persistent) {
    if (auto n = Lock())
        n->persistent = persistent;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto n = Editable("SetRelative"))
        n->relative = relative;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    // Each callback setter replaces the function set before it; a second call does not add
    // another.
    if (auto n = Lock())
        n->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto n = Lock())
        n->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto n = Lock())
        n->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> fn) {
    if (auto n = Lock())
        n->onKill = std::move(fn);
    return *this;
}

void Tween::Pause() {
    if (auto n = Controllable("Pause"))
        n->paused = true;
}

void Tween::Play() {
    if (auto n = Controllable("Play"))
        n->paused = false;
}

void Tween::Restart() {
    if (auto n = Controllable("Restart"))
        n->RequestRestart();
}

void Tween::Complete() {
    if (auto n = Controllable("Complete"))
        n->RequestComplete();
}

void Tween::Kill(bool complete) {
    if (auto n = Controllable("Kill"))
        n->RequestKill(complete);
}

bool Tween::operator==(const Tween& other) const {
    // Compares which control block the handles share, which still works after the node is gone.
    // Comparing locked pointers would make all expired handles equal. Two empty handles compare
    // equal.
    return !node_.owner_before(other.node_) && !other.node_.owner_before(node_);
}

}  // namespace eng
