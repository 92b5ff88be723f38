// UITweens: tween builders for interface elements — an image's colour or alpha, and an element's
// anchored position on one or both axes.
#pragma once

#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace eng::ui {

class Image;
class RectTransform;

// On the tween service of the element's world, targeting the element's object, so a tween ends
// silently with the element and dies with its scene. Start values are read when the tween
// starts; a fade changes the alpha alone and leaves red, green and blue to whatever else sets them.
class UITweens {
public:
    static Tween Fade(Image& image, float alpha, float duration);
    static Tween ColorTo(Image& image, Color end, float duration);
    static Tween AnchorPos(RectTransform& rect, Vector2 end, float duration);
    static Tween AnchorPosX(RectTransform& rect, float x, float duration);
    static Tween AnchorPosY(RectTransform& rect, float y, float duration);
};

}  // namespace eng::ui
