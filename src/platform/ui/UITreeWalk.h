// UITreeWalk: visits every drawn UI element of a world in draw order with its resolved frame —
// the one traversal shared by the draw list and the pointer raycast.
#pragma once

#include <functional>
#include <optional>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIParts.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class Canvas;
class UISystem;

struct ElementVisit {
    GameObject& object;
    Canvas& canvas;
    const UIParts& parts;
    const RectFrame& frame;
    const GroupState& group;
    // Canvas pixels outside which nothing of this element shows or is hit; none: unclipped.
    const std::optional<Rect>& clip;
};

// Canvases in draw order, each tree depth-first with children in sibling order (a parent before
// its children). Skips inactive canvases and objects, objects being destroyed, and nested
// canvases (they are walked as canvases of their own). Active grids are applied before their
// children are visited. The visitor must not add or remove objects.
void WalkUI(UISystem& system, const std::function<void(const ElementVisit&)>& visit);

}  // namespace eng::ui
