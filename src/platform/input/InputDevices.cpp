/*
 * Tracks the last input kind used and passes one key or pad press to a waiting capture.
 */
#include "platform/input/InputDevices.h"

#include <utility>

namespace eng {

void InputDevices::Used(InputKind kind) {
    // Starting fresh, Keyboard, Keyboard, Pointer raises the revision to 2, not 3.
    if (last_ == kind)
        return;
    last_ = kind;
    ++useRevision_;
}

void InputDevices::BeginCapture(Capture capture) {
    capture_ = std::move(capture);
}

bool InputDevices::OfferCapture(InputKind kind, std::string_view name) {
    if (!capture_ || kind == InputKind::Pointer)
        return false;
    // Cleared before the call: the answer may start the next capture.
    Capture capture = std::move(capture_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    capture_ = nullptr;
    capture(kind, std::string(name));
    return true;
}

InputDevices& Devices(World& world) {
    if (InputDevices* d = world.GetSystem<InputDevices>())
        return *d;
    return world.AddSystem<InputDevices>();
}

}  // namespace eng
