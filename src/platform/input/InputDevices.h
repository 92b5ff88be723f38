// InputDevices: which kind of input the player used last (a finger or the mouse, the keyboard, a
// game controller), a one-shot capture of the next key or pad input for remapping, and a revision
// the input layer watches to reload its bindings.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/World.h"

namespace eng {

enum class InputKind { Pointer, Keyboard, Gamepad };

// A frame system only so that the World owns it and code finds it (Devices(world)); it does no
// per-frame work. The app (and session scripts) report every press as it arrives; the game reads
// LastUsed to decide what to draw. Main loop only.
class InputDevices : public FrameSystem {
public:
    // Called with the kind and the input's name ("J", "a", "leftx-"): the remapping screen's
    // answer to BeginCapture.
    using Capture = std::function<void(InputKind kind, const std::string& name)>;

    void Tick(World&) override {}

    // A press (not a release, not a move) of this kind of input.
    void Used(InputKind kind);
    // Nothing before the first press.
    std::optional<InputKind> LastUsed() const { return last_; }
    // Grows by one at every change of LastUsed, so a watcher compares one number a frame.
    std::uint64_t UseRevision() const { return useRevision_; }

    // The next key or pad press goes to `capture` instead of the match (one press, then the
    // capture ends by itself). A capture already waiting is replaced.
    void BeginCapture(Capture capture);
    void CancelCapture() { capture_ = nullptr; }
    bool Capturing() const { return static_cast<bool>(capture_); }
    // The input layer offers each key or pad press: true when a capture took it (the press then
    // means nothing else). Pointer presses are never captured.
    bool OfferCapture(InputKind kind, std::string_view name);

    // Whoever saves new bindings in the preference store says so; the input layer reloads when
    // the revision moved.
    void BindingsChanged() { ++bindingsRevision_; }
    std::uint64_t BindingsRevision() const { return bindingsRevision_; }

private:
    std::optional<InputKind> last_;
    std::uint64_t useRevision_ = 0;
    std::uint64_t bindingsRevision_ = 0;
    Capture capture_;
};

// The world's input devices, added on first use.
InputDevices& Devices(World& world);

}  // namespace eng
