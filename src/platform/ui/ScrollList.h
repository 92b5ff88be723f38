// ScrollList: a viewport whose content (a child) scrolls vertically or horizontally by drag,
// clips what lies outside, and can snap to one of its items.
#pragma once

#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {

enum class ScrollDirection { Vertical, Horizontal };
// Where a snapped item sits in the viewport.
enum class SnapAlign { Start, Center };

// The object carrying this is the viewport. The items are the active children of `content`, in
// sibling order. The offset is how far the content has moved from rest: 0 shows the top (or left)
// edge of the content at the top (left) of the viewport, larger values show later items.
//
// A drag anywhere inside (on the items' buttons too) scrolls once past the event system's
// threshold; the item's press then ends without a click. Drags stop at the ends. With `snap`,
// releasing eases to the nearest item over `snapDuration` seconds of real time (so it runs while
// the game is paused), then calls onSnapped with the index. Content and items are assumed
// unrotated.
class ScrollList final : public Behaviour, public PointerHandler {
public:
    ScrollDirection direction = ScrollDirection::Vertical;
    Ref<RectTransform> content;  // null: the first child
    bool snap = false;
    SnapAlign snapAlign = SnapAlign::Start;
    float snapDuration = 0.2f;
    bool clip = true;  // hide and ignore pointers outside the viewport below it
    Listeners<int> onSnapped;

    RectTransform* Content() const;
    int ItemCount() const;
    float Offset() const;
    // Clamped to the scroll range; stops a running snap.
    void SetOffset(float offset);
    // The smallest and largest offsets reachable, covering every item's snap offset.
    std::pair<float, float> Range() const;
    // The offset that shows item `index` at the snap alignment (not clamped); 0 for no item.
    float ItemOffset(int index) const;
    int NearestIndex() const;
    // Eases (or jumps, with animate false or a zero duration) to the item; index clamped.
    void ScrollToIndex(int index, bool animate = true);
    bool IsSnapping() const { return animating_; }
    int TargetIndex() const { return targetIndex_; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

protected:
    void Update() override;

private:
    struct Item {
        float start;   // distance from the content's leading edge, viewport units
        float length;  // viewport units
    };
    // The content with its grid (if any) applied, so sizes and places are current.
    RectTransform* Prepared() const;
    std::vector<Item> Items() const;
    float ViewLength() const;
    float OffsetFor(const Item& item) const;
    // Moves the content so the offset reads `offset`.
    void Place(float offset);

    bool animating_ = false;
    float from_ = 0, to_ = 0, elapsed_ = 0;
    int targetIndex_ = -1;
};

}  // namespace eng::ui
