// PressArea: an element that reports presses and releases as they happen — for controls held
// down (block while held, charge while held) rather than clicked.
#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerHandler.h"

namespace eng::ui {

// Each pointer is reported on its own, so two fingers on one area give two downs and two ups.
// The up comes wherever the finger is lifted. When the area's object is deactivated or the
// component disabled while held, every hold ends at once with a cancelled up, so nothing stays
// "held" behind a panel that closed.
class PressArea final : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    Listeners<const PointerEvent&> onPointerDown;
    Listeners<const PointerEvent&> onPointerUp;
    // While held: the pointer left / came back over the area.
    Listeners<const PointerEvent&> onPointerExit;
    Listeners<const PointerEvent&> onPointerEnter;

    bool IsHeld() const { return !held_.empty(); }
    int HeldCount() const { return static_cast<int>(held_.size()); }
    // Own flag, active and enabled, and no non-interactable CanvasGroup above.
    bool IsInteractable() const;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;

protected:
    void OnDisable() override;

private:
    struct Hold {
        int pointerId;
        PointerEvent last;
    };
    // Notes the pointer's latest event; false when it holds nothing here.
    bool Track(const PointerEvent& e);

    std::vector<Hold> held_;
};

}  // namespace eng::ui
