// Sequence: a tween made of tweens and callbacks placed at offsets on one timeline.
#pragma once

#include <functional>

#include "platform/tween/Tween.h"

namespace eng {

// Built before it starts (its first tick): a tween put in a sequence leaves the service's own
// list and is driven by the sequence from then on; it reads its start value when the sequence's
// playhead first reaches it. Loops, delay, ease, update mode, id and callbacks work as on any
// tween; a sequence may be nested in another.
//
// Refused, with a logged error and the sequence unchanged: adding to a sequence that has started
// (or sits in one that has), adding a tween that has started, is already in a sequence, loops for
// ever, or would contain this sequence.
//
// Inserted callbacks run each time forward play passes them (once per pass of a looping
// sequence, never while a yoyo pass plays back). Nested tweens run on the sequence's clock: their
// own update mode is ignored. An ease on the sequence reshapes its whole timeline; one that runs
// backwards somewhere (a key curve that dips) plays that stretch again, callbacks included. Without
// a target of its own, a sequence takes the target of the first tween put into it that has one: it
// belongs to that object's scene.
class Sequence : public Tween {
public:
    Sequence() = default;

    // At the end of the sequence as built so far.
    Sequence& Append(const Tween& tween);
    // At the same start as the tween added last.
    Sequence& Join(const Tween& tween);
    // At `atTime` seconds from the sequence's start (negative → 0).
    Sequence& Insert(float atTime, const Tween& tween);
    // Empty time at the end.
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

    // The options of Tween, returning the sequence so a chain can go on building it.
    Sequence& SetEase(EaseFunction ease) { return Self(Tween::SetEase(std::move(ease))); }
    Sequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) {
        return Self(Tween::SetLoops(count, type));
    }
    Sequence& SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    Sequence& SetId(TweenId id) { return Self(Tween::SetId(std::move(id))); }
    Sequence& SetTarget(Ref<GameObject> target) { return Self(Tween::SetTarget(target)); }
    Sequence& SetPersistent(bool persistent = true) {
        return Self(Tween::SetPersistent(persistent));
    }
    Sequence& OnStart(std::function<void()> fn) { return Self(Tween::OnStart(std::move(fn))); }
    Sequence& OnUpdate(std::function<void()> fn) { return Self(Tween::OnUpdate(std::move(fn))); }
    Sequence& OnComplete(std::function<void()> fn) {
        return Self(Tween::OnComplete(std::move(fn)));
    }
    Sequence& OnKill(std::function<void()> fn) { return Self(Tween::OnKill(std::move(fn))); }

private:
    friend class TweenService;
    using Tween::Tween;
    Sequence& Self(Tween&) { return *this; }
    Sequence& Place(double at, const Tween& tween, const char* what);
    Sequence& PlaceCallback(double at, std::function<void()> fn, const char* what);
};

}  // namespace eng
