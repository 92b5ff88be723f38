/*
 * Turns raw pointer positions into press, drag and click calls on handler components. A down
 * raycasts once and remembers the nearest press and drag handler objects; moves either track
 * whether the pointer is still over the pressed object or, past the threshold, hand it over to the
 * drag; Release ends whichever is active. Handlers can call back in here or destroy objects, so
 * state in pointers_ is updated, and what is still needed copied out, before they are called.
 */
#include "platform/ui/UIEventSystem.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParts.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITreeWalk.h"

namespace eng::ui {
namespace {

bool Live(const Component& c) {
    if (c.IsDestroying() || c.gameObject().IsDestroying() || !c.gameObject().ActiveInHierarchy())
        return false;
    // Components that are not Behaviours have no enabled flag to consult, so an active object is
    // enough for them.
    const auto* b = dynamic_cast<const Behaviour*>(&c);
    return !b || b->Enabled();
}

bool Handles(const PointerHandler& h, bool press) {
    return press ? h.HandlesPress() : h.HandlesDrag();
}

}  // namespace

GameObject* UIEventSystem::Raycast(Vector2 position) const {
    GameObject* hit = nullptr;
    WalkUI(*system_, [&](const ElementVisit& v) {
        if (!v.group.blocksRaycasts || (v.clip && !v.clip->Contains(position)))
            return;
        bool target = false;
        for (const auto& c : v.object.Components()) {
            if (const auto* image = ExactCast<Image>(c.get())) {
                target = target || (image->raycastTarget && Live(*image));
            } else if (const auto* text = ExactCast<Text>(c.get())) {
                target = target || (text->raycastTarget && Live(*text));
            }
        }
        if (!target)
            return;
        // The point is taken back into the element's own space, where its rect is axis-aligned
        // whatever toCanvas does. A collapsed element has no inverse and cannot be hit.
        const auto inverse = v.frame.toCanvas.Inverse();
        if (inverse && v.frame.local.Contains(inverse->Apply(position)))
            hit = &v.object;  // walked in draw order, so the last hit is the topmost
    });
    return hit;
}

std::vector<Ref<Component>> UIEventSystem::HandlersOn(GameObject& object, Kind kind) {
    std::vector<Ref<Component>> out;
    for (const auto& c : object.Components()) {
        const auto* h = dynamic_cast<const PointerHandler*>(c.get());
        if (h && Handles(*h, kind == Kind::Press) && Live(*c))
            out.emplace_back(c.get());
    }
    return out;
}

// Climbs from the hit object towards the root. The canvas object is itself checked before the
// climb stops there, so a nested canvas does not pass its input to the canvas around it.
GameObject* UIEventSystem::HandlerObjectFrom(GameObject* hit, Kind kind) {
    for (GameObject* at = hit; at;) {
        if (!HandlersOn(*at, kind).empty())
            return at;
        if (at->GetComponent<Canvas>())
            break;
        Transform* p = at->transform().Parent();
        at = p ? &p->gameObject() : nullptr;
    }
    return nullptr;
}

template <class Fn>
void UIEventSystem::Deliver(const Ref<GameObject>& object, Kind kind, Fn&& fn) {
    GameObject* o = object.Get();
    if (!o)
        return;
    // Refs, and a fresh check per call: a handler may disable or destroy the next one.
    for (const Ref<Component>& r : HandlersOn(*o, kind)) {
        Component* c = r.Get();
        // HandlersOn listed just components that passed this same cast, so the dereferenced result
        // cannot be null.
        if (c && Live(*c))
            fn(*dynamic_cast<PointerHandler*>(c));
    }
}

PointerEvent UIEventSystem::EventFor(int pointerId, const Pointer& p, Vector2 position,
                                     Vector2 delta, bool cancelled) const {
    return {pointerId, position, p.pressPosition, delta, cancelled};
}

GameObject* UIEventSystem::PressedObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.press.Get();
}

bool UIEventSystem::PointerDown(int pointerId, Vector2 position) {
    // The old press ends before the raycast, so the new one sees the tree as the cancelled
    // handlers left it. Passing the last position makes that final delta zero.
    if (const auto it = pointers_.find(pointerId); it != pointers_.end())
        Release(pointerId, it->second.last, true);
    GameObject* hit = Raycast(position);
    Pointer p;
    p.pressPosition = p.last = position;
    p.press = HandlerObjectFrom(hit, Kind::Press);
    p.drag = HandlerObjectFrom(hit, Kind::Drag);
    // Delivery uses this local Ref because a handler may release the pointer and erase its map
    // entry.
    const Ref<GameObject> press = p.press;
    pointers_[pointerId] = p;
    const PointerEvent e = EventFor(pointerId, p, position, {}, false);
    Deliver(press, Kind::Press, [&](PointerHandler& h) { h.OnPointerDown(e); });
    // Reports the hit even if no handler took it. The pointer is just compared with null, since a
    // handler may have destroyed the object by now.
    return hit != nullptr;
}

void UIEventSystem::PointerMove(int pointerId, Vector2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
        return;
    Pointer& p = it->second;
    Vector2 delta = position - p.last;
    p.last = position;

    // With a threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10 and
    // starts the drag.
    if (!p.dragging && p.drag && Vector2::Distance(p.pressPosition, position) >= dragThreshold) {
        p.dragging = true;
        const Ref<GameObject> press = p.press;
        const Ref<GameObject> drag = p.drag;
        // Cleared before any handler runs, so PressedObject already answers null and the later
        // release sends no second up and no click.
        p.press.Reset();
        // From here on `p` may dangle, because a handler can erase the entry; the remaining events
        // are built from this copy.
        const Pointer copy = p;
        const PointerEvent up = EventFor(pointerId, copy, position, {}, true);
        Deliver(press, Kind::Press, [&](PointerHandler& h) { h.OnPointerUp(up); });
        const PointerEvent begin = EventFor(pointerId, copy, position, {}, false);
        Deliver(drag, Kind::Drag, [&](PointerHandler& h) { h.OnBeginDrag(begin); });
        // In the example above, the first OnDrag carries (6, 8) even if several small moves led up
        // to it. Sending just the last step would leave the content trailing by the distance
        // already covered.
        delta = position - copy.pressPosition;  // the content catches up with the finger
        const PointerEvent e = EventFor(pointerId, copy, position, delta, false);
        Deliver(drag, Kind::Drag, [&](PointerHandler& h) { h.OnDrag(e); });
        return;
    }
    const PointerEvent e = EventFor(pointerId, p, position, delta, false);
    if (p.dragging) {
        const Ref<GameObject> drag = p.drag;
        Deliver(drag, Kind::Drag, [&](PointerHandler& h) { h.OnDrag(e); });
        return;
    }
    if (!p.press)
        return;
    // Compares handler objects rather than raw hits, so sliding from a button's image to a child
    // label that is also a raycast target does not count as leaving.
    const bool over = HandlerObjectFrom(Raycast(position), Kind::Press) == p.press.Get();
    // Enter and exit are sent on changes alone. `over` starts true, so the first of them after a
    // press is an exit.
    if (over == p.over)
        return;
    p.over = over;
    const Ref<GameObject> press = p.press;
    if (over) {
        Deliver(press, Kind::Press, [&](PointerHandler& h) { h.OnPointerEnter(e); });
    } else {
        Deliver(press, Kind::Press, [&](PointerHandler& h) { h.OnPointerExit(e); });
    }
}

void UIEventSystem::PointerUp(int pointerId, Vector2 position) {
    Release(pointerId, position, false);
}

void UIEventSystem::Release(int pointerId, Vector2 position, bool cancelled) {
    const auto it = pointers_.find(pointerId);
    if (it == pointers_.end())
        return;
    const Pointer p = it->second;
    pointers_.erase(it);  // handlers may start a new press with the same id
    const PointerEvent e = EventFor(pointerId, p, position, position - p.last, cancelled);
    // A drag ends with OnEndDrag alone: its press was already cancelled when the drag began.
    if (p.dragging) {
        Deliver(p.drag, Kind::Drag, [&](PointerHandler& h) { h.OnEndDrag(e); });
        return;
    }
    if (!p.press)
        return;
    Deliver(p.press, Kind::Press, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // The raycast runs after OnPointerUp, so a handler that hides or disables the element there
    // also prevents the click. If the pressed object is gone, both sides may be null and match,
    // but Deliver then calls nothing.
    if (!cancelled && HandlerObjectFrom(Raycast(position), Kind::Press) == p.press.Get())
        Deliver(p.press, Kind::Press, [&](PointerHandler& h) { h.OnPointerClick(e); });
}

void UIEventSystem::CancelAll() {
    // Copied first because Release erases from pointers_, which would break iteration over it. An
    // id that a handler has released in the meantime is skipped by Release.
    std::vector<std::pair<int, Vector2>> down;
    for (const auto& [id, p] : pointers_)
        down.emplace_back(id, p.last);
    for (const auto& [id, at] : down)
        Release(id, at, true);
}

}  // namespace eng::ui
