#include "platform/ui/PressArea.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace eng::ui {

bool PressArea::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::At(gameObject()).interactable;
}

void PressArea::OnPointerDown(const PointerEvent& e) {
    if (!IsInteractable())
        return;
    held_.push_back({e.pointerId, e});
    onPointerDown.Invoke(e);
}

void PressArea::OnPointerUp(const PointerEvent& e) {
    const auto it = std::find_if(held_.begin(), held_.end(),
                                 [&](const Hold& h) { return h.pointerId == e.pointerId; });
    if (it == held_.end())
        return;
    held_.erase(it);
    onPointerUp.Invoke(e);
}

void PressArea::OnPointerEnter(const PointerEvent& e) {
    if (Track(e))
        onPointerEnter.Invoke(e);
}

void PressArea::OnPointerExit(const PointerEvent& e) {
    if (Track(e))
        onPointerExit.Invoke(e);
}

bool PressArea::Track(const PointerEvent& e) {
    for (Hold& h : held_) {
        if (h.pointerId == e.pointerId) {
            h.last = e;
            return true;
        }
    }
    return false;
}

void PressArea::OnDisable() {
    auto held = std::move(held_);
    held_.clear();
    for (const Hold& h : held) {
        PointerEvent up = h.last;
        up.delta = {};
        up.cancelled = true;
        onPointerUp.Invoke(up);
    }
}

}  // namespace eng::ui
