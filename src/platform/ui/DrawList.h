// DrawList: what the UI would draw this frame, as a flat list of commands in draw order — the
// renderer's input, and what tests look at.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace eng {
class GameObject;
class SkeletonAnimation;
}  // namespace eng

namespace eng::ui {

class UISystem;

// Everything is in canvas pixels (origin at the screen's lower-left corner, y up). `rect` is the
// drawn box as if unrotated; the renderer turns it by `rotation` degrees (counter-clockwise) about
// `pivot`, mirrors it horizontally when `flipX`, and cuts it to `clip` when set.
struct DrawCommand {
    // Skeleton: a SkeletonGraphic (a hero shown in a menu) standing on the middle of its rect's
    // bottom edge and as tall as the rect allows.
    enum class Kind { Image, Text, Skeleton };
    Kind kind = Kind::Image;
    // The element that produced it, for identification; do not keep it past the frame.
    const GameObject* object = nullptr;
    Rect rect;
    Vector2 pivot;
    float rotation = 0;
    bool flipX = false;
    std::optional<Rect> clip;
    // Image: the image colour × button tint × group alpha. Text: the text colour × group alpha
    // (each run carries its own colour too).
    Color color;

    // --- images
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    float fillAmount = 1;
    FillOrigin fillOrigin = FillOrigin::Left;
    Rect uv{0, 0, 1, 1};  // the part of the sprite shown (0..1, a fill shows part of it)
    bool grey = false;

    // --- skeletons (valid for the frame only)
    const SkeletonAnimation* skeleton = nullptr;

    // --- texts
    std::vector<TextRun> runs;  // colours final, group alpha included
    std::string text;           // plain, without markup
    std::string font;
    float fontSize = 0;  // pixels: the text's size times the canvas and element scale
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

// Walks the active UI of the system's world in draw order: canvases by sort order, each tree
// parent first, children in sibling order, and on one object its Images and Texts in component
// order (a SkeletonGraphic after them). Skipped: inactive or disabled elements, fully transparent
// ones, empty rects, empty texts, fills of zero and anything clipped away entirely. Applies active
// grids on the way.
std::vector<DrawCommand> BuildDrawList(UISystem& system);

}  // namespace eng::ui
