// GridLayout: places its object's children in a grid of equal cells, in sibling order.
#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Rect.h"

namespace eng::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Which of the container's own sides follow the grid's extent.
enum class GridFit { None, Vertical, Horizontal, Both };

// Cells start at the container's upper-left corner (after padding) and run left to right, top to
// bottom. With `columns` > 0 the grid has that many columns; else with `rows` > 0 that many rows
// and it fills column by column (horizontal lists); else as many columns as fit the width. Only
// active children take a cell. Each child gets top-left anchors, the cell size and the position
// of its cell; its pivot is kept, so it still scales about its own pivot.
//
// The draw list and the pointer raycast apply every active grid before they look at its
// children; call Apply to see the positions sooner.
class GridLayout final : public Component {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int columns = 0;
    int rows = 0;
    Padding padding;
    GridFit fit = GridFit::None;

    void Apply();
    // Apply, given the local rect of this object's parent (the tree walks know it).
    void ApplyIn(const Rect& parentLocal);
};

}  // namespace eng::ui
