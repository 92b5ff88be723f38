// UIEventSystem: routes pointer down / move / up (mouse or touch, by pointer id) to the UI
// element on top at that point.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/PointerHandler.h"

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace eng::ui {

class UISystem;

// Owned by the UISystem. Positions are canvas pixels (origin lower-left, y up; see
// UISystem::FromTopLeft for window coordinates). Each pointer id is tracked on its own, so one
// finger can hold a control while another taps a button.
//
// What a pointer hits: the topmost raycast-target Image or Text (see Raycast). From there the
// nearest object at or above it that has a press handler takes the press (see PointerHandler);
// an object without one — a full-screen transparent blocker — just stops the pointer. Handlers
// that are not interactable still stop it: they take nothing, and nothing below gets it either.
class UIEventSystem {
public:
    explicit UIEventSystem(UISystem& system) : system_(&system) {}
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    // How far (canvas pixels) a pointer must move from where it went down before a drag handler
    // takes it over.
    float dragThreshold = 10;

    // True when the pointer landed on the UI, blockers included, so the game should not also act
    // on it. A second down for a pointer that is still down first ends the old press, cancelled.
    bool PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    // Ends every press and drag at once, cancelled, without clicks (the app lost focus).
    void CancelAll();

    // The topmost raycast target at `position`: later canvases above earlier ones, later siblings
    // above earlier ones, children above their parent. Inactive or disabled elements, elements
    // under a CanvasGroup that does not block raycasts, points outside a clipping scroll list and
    // collapsed (zero-scale) elements are never hit. Null when nothing is there.
    GameObject* Raycast(Vector2 position) const;

    bool IsPointerDown(int pointerId) const { return pointers_.count(pointerId) > 0; }
    // The object holding this pointer's press; null when none (or a drag took it).
    GameObject* PressedObject(int pointerId) const;

private:
    struct Pointer {
        Ref<GameObject> press;
        Ref<GameObject> drag;
        Vector2 pressPosition;
        Vector2 last;
        bool dragging = false;
        bool over = true;
    };
    enum class Kind { Press, Drag };

    static GameObject* HandlerObjectFrom(GameObject* hit, Kind kind);
    static std::vector<Ref<Component>> HandlersOn(GameObject& object, Kind kind);
    template <class Fn>
    static void Deliver(const Ref<GameObject>& object, Kind kind, Fn&& fn);
    PointerEvent EventFor(int pointerId, const Pointer& p, Vector2 position, Vector2 delta,
                          bool cancelled) const;
    void Release(int pointerId, Vector2 position, bool cancelled);

    UISystem* system_;
    std::map<int, Pointer> pointers_;
};

}  // namespace eng::ui
