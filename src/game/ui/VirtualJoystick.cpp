/*
 * Turns one finger's position over the base into a horizontal axis value and moves the knob along.
 * A press or drag start claims the finger through Take, Follow converts its positions, and
 * Release, reached by pointer up, drag end or disabling, centres the knob and writes 0. pointer_
 * holds the claiming finger's id, or -1 when free, so other fingers' moves and ups are ignored.
 */
#include "game/ui/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/input/InputAxes.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

bool VirtualJoystick::CanTake() const {
    // These conditions are checked only when a finger is claimed; a finger already held keeps
    // steering if interactable changes.
    return interactable && pointer_ < 0 && eng::ui::CanvasGroup::At(gameObject()).interactable;
}

void VirtualJoystick::Take(const eng::ui::PointerEvent& e) {
    if (!CanTake())
        return;
    pointer_ = e.pointerId;
    Follow(e.position);
}

void VirtualJoystick::OnPointerDown(const eng::ui::PointerEvent& e) {
    Take(e);
}

void VirtualJoystick::OnPointerUp(const eng::ui::PointerEvent& e) {
    // Also the cancelled up of a drag taking the press over; OnBeginDrag takes the finger back
    // in the same event, so nothing sees the 0 in between.
    if (e.pointerId == pointer_)
        Release();
}

void VirtualJoystick::OnBeginDrag(const eng::ui::PointerEvent& e) {
    Take(e);
}

void VirtualJoystick::OnDrag(const eng::ui::PointerEvent& e) {
    if (e.pointerId == pointer_)
        Follow(e.position);
}

void VirtualJoystick::OnEndDrag(const eng::ui::PointerEvent& e) {
    if (e.pointerId == pointer_)
        Release();
}

void VirtualJoystick::Follow(eng::Vector2 canvasPoint) {
    const eng::ui::RectFrame frame = eng::ui::RectTransform::Resolve(gameObject());
    const auto inverse = frame.toCanvas.Inverse();
    if (!inverse)
        return;  // collapsed base: nothing sensible to read
    // Working in the base's local space keeps the offset and the travel in the same units, however
    // the base is scaled or rotated.
    const eng::Vector2 offset = inverse->Apply(canvasPoint) - frame.local.Center();
    const float travel = range > 0 ? range : frame.local.width / 2;
    if (travel <= 0)
        return;

    if (eng::ui::RectTransform* knob = handle.Get()) {
        const float length = offset.Length();
        // Past the travel the knob stays on the circle: with travel 50, an offset of (60, 80) has
        // length 100 and becomes (30, 40).
        knob->anchoredPosition = length > travel ? offset * (travel / length) : offset;
    }
    // The axis uses the raw offset, not the knob's place: in that example 60 / 50 is clamped to 1.
    const float x = std::clamp(offset.x / travel, -1.0f, 1.0f);
    // The cap of 0.99 keeps the divisor 1 - zone above zero.
    const float zone = std::clamp(deadZone, 0.0f, 0.99f);
    const float magnitude = std::fabs(x);
    // Rescaling lets the value grow from 0 at the zone's edge instead of jumping: with zone 0.2, x
    // = -0.6 gives -(0.4 / 0.8) = -0.5.
    Write(magnitude <= zone ? 0.0f : std::copysign((magnitude - zone) / (1 - zone), x));
}

void VirtualJoystick::Release() {
    // Once this is -1, a drag end that follows the pointer up no longer matches, so the release
    // happens once.
    pointer_ = -1;
    if (eng::ui::RectTransform* knob = handle.Get())
        knob->anchoredPosition = {0, 0};
    Write(0);
}

void VirtualJoystick::Write(float value) {
    if (value == value_)
        return;
    value_ = value;
    // While the world is being torn down the axes may be all that is left; never add them then.
    if (auto* axes = GetWorld().GetSystem<eng::InputAxes>()) {
        axes->SetAxis(axis, value);
    } else if (!gameObject().IsDestroying()) {
        eng::Axes(GetWorld()).SetAxis(axis, value);
    }
}

void VirtualJoystick::OnDisable() {
    // Without this, a joystick disabled while held could leave its last value on the axis.
    if (IsHeld() || value_ != 0)
        Release();
}

void VirtualJoystick::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.WarnUnknownFields({"axis", "deadZone", "range", "handle", "interactable"});
    eng::RecordReader& r = binder.Fields();
    r.Optional("axis", axis, axis);
    r.Optional("deadZone", deadZone, deadZone);
    r.Optional("range", range, range);
    r.Optional("interactable", interactable, interactable);
    if (deadZone < 0 || deadZone >= 1)
        binder.Fail("deadZone", "must be at least 0 and below 1");
    binder.BindOptional("handle", handle);
}
