// Text: a string drawn in its element's rect, with rich-text colour tags.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/ui/RichText.h"

namespace eng::ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Layout of the glyphs (wrapping, measuring) is the renderer's: the UI hands it the rect, the
// size and the coloured runs.
class Text final : public Behaviour {
public:
    std::string text;
    std::string font;     // font id; empty for the default font
    float fontSize = 24;  // canvas units, scaled with the canvas and the element
    TextAlignment alignment = TextAlignment::MiddleCenter;
    Color color;
    bool richText = true;  // false shows the markup as written
    // Off by default: a label over a button should not stand between the finger and it (the
    // button takes the hit from its image either way).
    bool raycastTarget = false;

    // The runs in colours before any fade: tagged runs take their tag's colour, and every run's
    // alpha is multiplied by `color.a` so a fading text fades its tagged parts too.
    RichText Parsed() const;
};

}  // namespace eng::ui
