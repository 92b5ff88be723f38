// PointerHandler: what a UI component implements to take pointer presses and drags from the
// UIEventSystem, and the PointerEvent it is handed.
#pragma once

#include "platform/math/Vector.h"

namespace eng::ui {

// Positions are canvas pixels (origin at the screen's lower-left corner, y up).
struct PointerEvent {
    int pointerId = 0;
    Vector2 position;
    Vector2 pressPosition;  // where this pointer went down
    Vector2 delta;          // since the previous event of this pointer
    // On an up: the press was taken away rather than released (a drag took it over, the element
    // was deactivated, or every pointer was cancelled). No click follows.
    bool cancelled = false;
};

// Implemented by components (next to eng::Component as a second base). The event system sends
// events only to handlers whose component is active and enabled; each handler decides for itself
// whether it is interactable.
//
// Presses: the object under the pointer, or the nearest ancestor, that has a press handler takes
// the press — every press handler on that object gets OnPointerDown, later OnPointerUp (wherever
// the pointer is lifted) and, when the pointer is lifted over the same object, OnPointerClick.
// While pressed, leaving and re-entering that object sends OnPointerExit / OnPointerEnter.
// Drags: the nearest drag handler at or above the pressed point takes over once the pointer has
// moved past the event system's threshold; the press then ends cancelled, with no click.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool HandlesPress() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}

    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace eng::ui
