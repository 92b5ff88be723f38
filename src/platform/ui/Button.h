// Button: a clickable element — onClick listeners, an interactable flag and a colour tint of its
// target image for the normal, pressed and disabled states.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerHandler.h"

namespace eng::ui {

class Image;

// A click is a press and a release of the same pointer over this button's object (or anything
// below it that has no press handler of its own, such as its label and icon).
//
// A button that is not interactable still takes the press it is hit by — it swallows it, so a
// greyed-out button never lets a tap through to whatever lies beneath — but it shows the disabled
// tint, never looks pressed and never clicks. A button that stops being interactable while held
// does not click on release.
class Button final : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    // The image tinted by the state; null means the Image on this object.
    Ref<Image> targetGraphic;
    // The tint multiplies the image's own colour when drawn; the image's colour is left alone.
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    Listeners<> onClick;

    // Own flag, active and enabled, and no non-interactable CanvasGroup above.
    bool IsInteractable() const;
    // Held by a pointer that is still over it.
    bool IsPressed() const;
    Color CurrentTint() const;
    // The tint when whether the CanvasGroups above allow interaction is already known.
    Color CurrentTint(bool groupsInteractable) const;
    // targetGraphic, or the Image on this object; may be null.
    Image* TargetImage() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

protected:
    void OnDisable() override;

private:
    struct Press {
        int pointerId;
        bool over;
    };
    std::vector<Press> presses_;
    int released_ = -1;  // the pointer whose release may be followed by a click
};

}  // namespace eng::ui
