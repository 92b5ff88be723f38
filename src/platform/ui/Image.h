// Image: a sprite (or a flat colour) drawn over its element's rect, optionally filled part way.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"

namespace eng::ui {

enum class ImageType { Simple, Filled };
// Which edge a horizontal fill grows from.
enum class FillOrigin { Left, Right };

// Needs a RectTransform on its object for a box of its own (without one it covers its parent).
// Drawn and hit only while active and enabled.
class Image final : public Behaviour {
public:
    std::string sprite;  // sprite id; empty draws a flat `color` rect
    Color color;
    ImageType type = ImageType::Simple;
    float fillAmount = 1;  // Filled only: 0..1 of the width, clamped when drawn
    FillOrigin fillOrigin = FillOrigin::Left;
    bool grey = false;  // drawn with the greyscale material (locked items)
    // Pointers stop at this image (a fully transparent one too: that is how blockers work).
    bool raycastTarget = true;
};

}  // namespace eng::ui
