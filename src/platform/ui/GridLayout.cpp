/*
 * Lays out the active children of an object as equal cells and can resize the object to fit them.
 * Apply resolves the parent's rect and hands it to ApplyIn, which settles the column and row
 * counts, writes each child's RectTransform, and last adjusts its own sizeDelta. Child anchors,
 * size and position are overwritten on each run.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

void GridLayout::Apply() {
    const Transform* parent = transform().Parent();
    ApplyIn(parent ? RectTransform::Resolve(parent->gameObject()).local : Rect{});
}

void GridLayout::ApplyIn(const Rect& parentLocal) {
    std::vector<GameObject*> cells;
    for (Transform* c : transform().Children()) {
        GameObject& o = c->gameObject();
        if (o.ActiveSelf() && !o.IsDestroying())
            cells.push_back(&o);
    }
    const int n = static_cast<int>(cells.size());
    RectTransform& self = RectTransform::Of(gameObject());
    const Vector2 step = cellSize + spacing;

    int cols = 1, rowCount = 1;
    bool byColumn = false;
    if (columns > 0) {
        cols = columns;
    } else if (rows > 0) {
        rowCount = rows;
        byColumn = true;
    } else {
        const float width = self.anchorMax.x * parentLocal.width -
                            self.anchorMin.x * parentLocal.width + self.sizeDelta.x;
        // The last column needs no gap after it, so one spacing is added back. Width 350, padding
        // 10 on both sides, cell 100 and spacing 10 give 340 / 110, so 3 columns.
        const float room = width - padding.left - padding.right + spacing.x;
        cols = step.x > 0 ? std::max(1, static_cast<int>(std::floor(room / step.x))) : 1;
    }
    if (byColumn) {
        // Rounds up: 7 cells in 3 rows need (7 + 2) / 3 = 3 columns.
        cols = n > 0 ? (n + rowCount - 1) / rowCount : 0;
        rowCount = std::min(rowCount, n);
    } else {
        rowCount = n > 0 ? (n + cols - 1) / cols : 0;
        // Clamped only after the row count is computed, so a short row fits tightly. With no cells
        // this becomes 0, and the loop that divides by it does not run.
        cols = std::min(cols, n);
    }

    for (int k = 0; k < n; ++k) {
        const int col = byColumn ? k / rows : k % cols;
        const int row = byColumn ? k % rows : k / cols;
        RectTransform& rt = RectTransform::Of(*cells[static_cast<std::size_t>(k)]);
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.sizeDelta = cellSize;
        // Positions the pivot, with y negative going down from the top. In 3 columns, with cell
        // 100, spacing 10, no padding and a centred pivot, child 4 is at column 1, row 1: (160,
        // -160).
        rt.anchoredPosition = {
            padding.left + static_cast<float>(col) * step.x + rt.pivot.x * cellSize.x,
            -(padding.top + static_cast<float>(row) * step.y + (1 - rt.pivot.y) * cellSize.y)};
    }

    auto extent = [](int count, float cell, float gap, float before, float after) {
        return before + after + (count > 0 ? static_cast<float>(count) * (cell + gap) - gap : 0);
    };
    // sizeDelta is what the size adds to the anchor span, so the span is subtracted: an extent of
    // 320 in a fully stretched 500 gives -180.
    const Vector2 span = {(self.anchorMax.x - self.anchorMin.x) * parentLocal.width,
                          (self.anchorMax.y - self.anchorMin.y) * parentLocal.height};
    if (fit == GridFit::Horizontal || fit == GridFit::Both) {
        self.sizeDelta.x =
            extent(cols, cellSize.x, spacing.x, padding.left, padding.right) - span.x;
    }
    if (fit == GridFit::Vertical || fit == GridFit::Both) {
        self.sizeDelta.y =
            extent(rowCount, cellSize.y, spacing.y, padding.top, padding.bottom) - span.y;
    }
}

}  // namespace eng::ui
