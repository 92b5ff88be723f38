/*
 * Turns pointer events into a pressed look and clicks. OnPointerDown adds an entry to presses_,
 * enter and exit flip that entry's over flag, and OnPointerUp removes it and leaves the pointer id
 * in released_, which OnPointerClick then consumes. The click therefore has to be delivered after
 * the release of the same pointer. The tint is worked out from this state on request; nothing is
 * written to the image.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIParts.h"

namespace eng::ui {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::At(gameObject()).interactable;
}

bool Button::IsPressed() const {
    return std::any_of(presses_.begin(), presses_.end(), [](const Press& p) { return p.over; });
}

Color Button::CurrentTint() const {
    return CurrentTint(CanvasGroup::At(gameObject()).interactable);
}

Color Button::CurrentTint(bool groupsInteractable) const {
    if (!interactable || !IsActiveAndEnabled() || !groupsInteractable)
        return disabledColor;
    return IsPressed() ? pressedColor : normalColor;
}

Image* Button::TargetImage() const {
    if (Image* target = targetGraphic.Get())
        return target;
    for (const auto& c : gameObject().Components()) {
        if (auto* image = ExactCast<Image>(c.get()); image && !image->IsDestroying())
            return image;
    }
    return nullptr;
}

void Button::OnPointerDown(const PointerEvent& e) {
    // A press refused here leaves no entry, so its release finds nothing to erase and does not set
    // released_.
    if (!IsInteractable())
        return;
    presses_.push_back({e.pointerId, true});
}

void Button::OnPointerUp(const PointerEvent& e) {
    const auto it = std::find_if(presses_.begin(), presses_.end(),
                                 [&](const Press& p) { return p.pointerId == e.pointerId; });
    if (it == presses_.end())
        return;
    presses_.erase(it);
    if (!e.cancelled)
        released_ = e.pointerId;
}

void Button::OnPointerClick(const PointerEvent& e) {
    if (released_ != e.pointerId)
        return;
    released_ = -1;
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEvent& e) {
    for (Press& p : presses_) {
        if (p.pointerId == e.pointerId)
            p.over = true;
    }
}

void Button::OnPointerExit(const PointerEvent& e) {
    for (Press& p : presses_) {
        if (p.pointerId == e.pointerId)
            p.over = false;
    }
}

void Button::OnDisable() {
    // Disabling while held forgets the pointers, so the button does not come back looking pressed.
    presses_.clear();
    released_ = -1;
}

}  // namespace eng::ui
