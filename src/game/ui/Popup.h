// Popup: the base of every animated dialog — its body scales up as it opens and down as it
// closes, on real time, and open or close requests that come while it animates are dropped.
#pragma once

#include <functional>

#include "game/ui/BaseUIMenu.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace eng::ui {
class RectTransform;
}

// The animations run on unscaled time, so a popup opens and closes while the game is paused
// (time scale 0) or slowed. The body is bound from the layout ("MainPopup": an element of that
// name, or the binding of that name); a popup without one opens and closes at once.
//
// Layout settings: "time" (seconds of each animation, default 0.5), "originalScale" (the body's
// resting scale, default [1, 1, 1]).
class Popup : public API::UI::BaseUIMenu {
public:
    // An opening or closing animation is running.
    bool isAnimating = false;
    // The dialog body that is scaled; may be null.
    eng::Ref<eng::ui::RectTransform> MainPopup;
    float time = 0.5f;
    eng::Vector3 originalScale = eng::Vector3::One();

    // The base Init, then Open. Derived popups call this first and then read their parameters.
    void Init(const API::UI::UIParams& parameters) override;

    // Scales the body from zero to originalScale (ease out-back). Dropped while an opening
    // animation runs or without a body. An open that comes during a closing animation abandons
    // that close — the popup is wanted on screen again, so it is not hidden afterwards and the
    // close's follow-up never runs — and opens from zero.
    void Open();
    // Scales the body to zero (ease in-back), then hides the popup (the virtual Close) and runs
    // `finish` (may be empty). While any animation runs the request is dropped entirely: `finish`
    // is not run and callers do not retry. Without a body: Close and `finish` at once. If the
    // popup is destroyed before the animation ends, neither runs.
    void ClosePopup(std::function<void()> finish = {});

    // The body, "time" and "originalScale", then the base's layer.
    void BindLayout(eng::ui::LayoutBinder& binder) override;

private:
    eng::Tween animation_;
    bool closing_ = false;
};
