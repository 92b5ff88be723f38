// Canvas: the root of a UI tree — covers the screen and scales a reference resolution to it.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

// How canvas units map to screen pixels, from the reference resolution:
// MatchWidth / MatchHeight keep that axis of the reference exactly on screen; Expand keeps the
// whole reference visible (the smaller ratio: extra room on the longer axis); Shrink fills the
// screen with part of it (the larger ratio); ConstantPixelSize uses `constantScale` pixels per
// unit whatever the screen.
enum class ScaleMode { ConstantPixelSize, MatchWidth, MatchHeight, Expand, Shrink };

// A Canvas anywhere in the hierarchy starts a tree of its own that covers the whole screen; an
// outer canvas neither draws it nor hits it. Canvases are drawn (and hit, in reverse) by
// `sortOrder`, then in the order they woke. The screen size comes from the world's UISystem.
class Canvas final : public Behaviour {
public:
    Vector2 referenceResolution{1280, 720};
    ScaleMode scaleMode = ScaleMode::Expand;
    float constantScale = 1;
    int sortOrder = 0;

    // Screen pixels per canvas unit (1 when the reference or screen is degenerate).
    float ScaleFactor() const;
    // The canvas rect in canvas units: the screen divided by the scale factor.
    Vector2 Size() const;
    Vector2 ScreenSize() const;
    // Lower-left corner at the origin, canvas units scaled to pixels.
    RectFrame RootFrame() const;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace eng::ui
