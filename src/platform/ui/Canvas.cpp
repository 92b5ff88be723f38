/*
 * Derives a canvas's pixel scale and root frame from the screen size, which is asked from the
 * world's UISystem on each call and not cached. Size and RootFrame divide by ScaleFactor, so its
 * guards against zero and negative inputs must stay. Awake registers the canvas with that system
 * and OnDestroy takes it out.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/World.h"
#include "platform/ui/UISystem.h"

namespace eng::ui {

Vector2 Canvas::ScreenSize() const {
    return UISystem::Of(GetWorld()).ScreenSize();
}

float Canvas::ScaleFactor() const {
    const Vector2 screen = ScreenSize();
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScale > 0 ? constantScale : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float byWidth = screen.x / referenceResolution.x;
    const float byHeight = screen.y / referenceResolution.y;
    switch (scaleMode) {
        case ScaleMode::MatchWidth:
            return byWidth;
        case ScaleMode::MatchHeight:
            return byHeight;
        case ScaleMode::Expand:
            // On a 2400x1080 screen with a 1280x720 reference the ratios are 1.875 and 1.5: Expand
            // takes 1.5 (canvas 1600x720), Shrink 1.875 (1280x576).
            return std::min(byWidth, byHeight);
        case ScaleMode::Shrink:
            return std::max(byWidth, byHeight);
        case ScaleMode::ConstantPixelSize:
            break;
    }
    return 1.0f;
}

Vector2 Canvas::Size() const {
    return ScreenSize() / ScaleFactor();
}

RectFrame Canvas::RootFrame() const {
    const float s = ScaleFactor();
    const Vector2 size = ScreenSize() / s;
    return {Affine2::Scale({s, s}), Rect{0, 0, size.x, size.y}};
}

void Canvas::Awake() {
    UISystem::Of(GetWorld()).Register(*this);
}

void Canvas::OnDestroy() {
    UISystem::Of(GetWorld()).Unregister(*this);
}

}  // namespace eng::ui
