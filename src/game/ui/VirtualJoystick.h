// VirtualJoystick: the on-screen stick for walking — a finger pressed and dragged inside the base
// moves the handle and writes a named axis of the world's InputAxes.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/PointerHandler.h"

namespace eng::ui {
class RectTransform;
}

// Sits on the base element, which needs a raycast-target Image to be touched. One finger at a
// time owns the stick (a second one on the base is ignored); the axis follows it wherever it
// goes, also outside the base, until it is lifted. The value is the finger's horizontal offset
// from the base's centre over `range`, clamped to -1..1, with the dead zone cut out and the rest
// rescaled so the value still runs continuously from 0 to ±1. Lifting, a cancelled press, the
// stick being hidden or disabled all write 0 at once, so a walk never sticks.
//
// The axis is written only when the stick's own state changes, so keys and pads that do the same
// share the axis without fighting. Layout type "VirtualJoystick": fields `axis`, `deadZone`,
// `range` and `handle` (a reference to the knob element, moved with the finger; optional).
class VirtualJoystick final : public eng::Behaviour,
                              public eng::ui::PointerHandler,
                              public eng::ui::LayoutBindable {
public:
    std::string axis = "Horizontal";
    // Fraction of the travel around the centre that reads 0 (0..1).
    float deadZone = 0.2f;
    // Travel in the base's own units; 0 or less: half the base's width.
    float range = 0;
    bool interactable = true;
    // The knob, placed at the finger's offset (limited to the travel); may be null.
    eng::Ref<eng::ui::RectTransform> handle;

    float Value() const { return value_; }
    bool IsHeld() const { return pointer_ >= 0; }

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const eng::ui::PointerEvent& e) override;
    void OnPointerUp(const eng::ui::PointerEvent& e) override;
    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const eng::ui::PointerEvent& e) override;
    void OnDrag(const eng::ui::PointerEvent& e) override;
    void OnEndDrag(const eng::ui::PointerEvent& e) override;

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void OnDisable() override;

private:
    bool CanTake() const;
    void Take(const eng::ui::PointerEvent& e);
    // Moves the stick to a finger at `canvasPoint` (canvas pixels).
    void Follow(eng::Vector2 canvasPoint);
    void Release();
    void Write(float value);

    int pointer_ = -1;
    float value_ = 0;
};
