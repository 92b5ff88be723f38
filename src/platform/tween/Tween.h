// Tween: a weak handle to one running tween (or sequence) of the TweenService, with its options.
#pragma once

#include <functional>
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenId.h"

namespace eng {

namespace detail {
class TweenNode;
}

// The service owns the tween; a handle never keeps it alive. Every call on an empty handle or on
// a tween that has completed or been killed does nothing (queries read false / 0), so holding on
// to a handle is always safe.
//
// Options (ease, delay, loops, update mode, target, relative) are fixed once the tween has
// started — at its first tick, or when its sequence starts — and later changes are refused with a
// warning. Callbacks may be set at any time. A tween nested in a sequence is driven by it:
// Pause / Play / Restart / Complete / Kill on it are refused with a warning; control the sequence.
class Tween {
public:
    Tween() = default;

    // Still in the service: waiting out its delay, running or paused.
    bool IsActive() const;
    bool IsPlaying() const;  // active and not paused
    // Seconds of one pass times the loops (infinity for infinite loops), delay excluded.
    float Duration(bool includeLoops = true) const;
    // Where the playhead stands, delay included.
    float Elapsed() const;

    // Default Linear.
    Tween& SetEase(EaseFunction ease);
    // Seconds before it starts (and reads its start value); once, not per loop. Negative → 0.
    Tween& SetDelay(float seconds);
    // Passes in all: 1 plays once, -1 for ever. 0 or below -1 is refused (logged) and plays once.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // True: runs on real (unscaled) time, so it plays while the time scale is 0. Default game time.
    Tween& SetUpdate(bool unscaledTime);
    Tween& SetId(TweenId id);
    // The object the tween belongs to: it ends silently (no callback at all) when the object is
    // destroyed, and it is killed with the object's scene. Builders over transforms, cameras and UI
    // elements set it themselves. Null clears it.
    Tween& SetTarget(Ref<GameObject> target);
    // A tween without a target is killed when a scene unloads unless it is persistent.
    Tween& SetPersistent(bool persistent = true);
    // The end value is an offset from the start value read when the tween starts.
    Tween& SetRelative(bool relative = true);

    // OnStart: once, when the delay is over. OnUpdate: every tick it moves. OnComplete: once, at
    // the end of the last loop (a nested tween: each time its sequence plays past its end).
    // OnKill: once, when a top-level tween leaves the service by completing or by a Kill — never
    // when it is dropped because its target or scene went away.
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Pause();
    void Play();
    // Back to the start values and the start of the delay, playing. Start values are not re-read.
    void Restart();
    // Jumps to the end (running OnComplete and, for a sequence, every callback still ahead) and
    // is killed. An infinite tween ends where its present pass ends.
    void Complete();
    // No callback but OnKill runs after this; with `complete`, Complete() first.
    void Kill(bool complete = false);

    bool operator==(const Tween& other) const;

protected:
    explicit Tween(std::weak_ptr<detail::TweenNode> node) : node_(std::move(node)) {}
    // The node when alive, else null.
    std::shared_ptr<detail::TweenNode> Lock() const;
    // The node when its options may still change; logs and gives null otherwise.
    std::shared_ptr<detail::TweenNode> Editable(const char* what) const;
    // The node when it may be controlled (top level); logs and gives null when nested.
    std::shared_ptr<detail::TweenNode> Controllable(const char* what) const;

private:
    friend class TweenService;
    friend class Sequence;
    std::weak_ptr<detail::TweenNode> node_;
};

}  // namespace eng
