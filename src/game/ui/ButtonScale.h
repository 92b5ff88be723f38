// ButtonScale: the press feedback of a button — it grows (ZoomOut: × 1.1) or shrinks (ZoomIn:
// × 0.9) at once while a finger holds it and comes back when the finger lifts or slides off.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/PointerHandler.h"

namespace eng {
class GameObject;
}

class ButtonScale : public eng::Behaviour,
                    public eng::ui::PointerHandler,
                    public eng::ui::LayoutBindable {
public:
    enum class ButtonScaleType { ZoomIn = 0, ZoomOut = 1 };
    static constexpr float kZoomOutScale = 1.1f;
    static constexpr float kZoomInScale = 0.9f;

    ButtonScaleType scaleType = ButtonScaleType::ZoomOut;

    // A ButtonScale on every Button and PressArea under `root` that has none, so every control
    // answers a press visibly.
    static void AddToControls(eng::GameObject& root);

    float PressedScale() const;

    // A greyed-out button (not interactable) does not react: it would look pressable.
    bool HandlesPress() const override { return true; }
    void OnPointerDown(const eng::ui::PointerEvent& e) override;
    void OnPointerUp(const eng::ui::PointerEvent& e) override;
    void OnPointerExit(const eng::ui::PointerEvent& e) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void OnDisable() override;

private:
    void Release();
    bool pressed_ = false;
    eng::Vector3 rest_ = eng::Vector3::One();  // the scale before the press
};
