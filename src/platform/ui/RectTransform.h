// RectTransform: the box of a UI element — anchors in its parent's rect, pivot, anchored
// position and size delta — and how it resolves to canvas pixels.
#pragma once

#include <array>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/math/Vector.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/Rect.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace eng::ui {

class Canvas;

// Where an element lies: its rect in its own local space (the pivot is the origin) and the
// transform from that space to canvas pixels (origin at the screen's lower-left corner, y up).
struct RectFrame {
    Affine2 toCanvas;
    Rect local;
};

// Scale and rotation are the GameObject's Transform (localScale x/y, localRotation in degrees
// counter-clockwise), so a tween of the transform's scale scales the element about its pivot.
// The Transform's localPosition is not used by the UI: the place is anchoredPosition.
//
// An object under a canvas without a RectTransform counts as stretched over its parent, so plain
// containers need none. Nothing here is cached: every query resolves the parent chain as it is
// now, so a change shows at once.
class RectTransform final : public Component {
public:
    // 0..1 of the parent's rect, per axis. Equal min and max pin the element to a point; apart
    // they stretch it with the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // 0..1 of the element's own rect: the point that sits at the anchored position and that scale
    // and rotation turn about.
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from its reference point between the anchors, in parent units.
    Vector2 anchoredPosition{0, 0};
    // The size minus the span between the anchors (the size itself for point anchors).
    Vector2 sizeDelta{100, 100};

    // The object's RectTransform, added first if it has none.
    static RectTransform& Of(GameObject& object);

    // Own size and rect in parent units (before this element's scale).
    Vector2 Size() const;
    Rect LocalRect() const;
    // The rect in the parent's local space (scale applied, rotation ignored).
    Rect RectInParent() const;
    // The span between the anchors in parent units, which sizeDelta adds to.
    Vector2 AnchorSpan() const;

    RectFrame Frame() const;
    // Bounding box of the four corners in canvas pixels: the rect itself unless rotated.
    Rect CanvasRect() const;
    // Lower-left, upper-left, upper-right, lower-right.
    std::array<Vector2, 4> CanvasCorners() const;
    Vector2 CanvasPivot() const;
    // Moves anchoredPosition so the pivot lands on `point` (canvas pixels). False, with nothing
    // changed, for a canvas root or a collapsed (zero-scale) parent.
    bool SetCanvasPivot(Vector2 point);
    bool ContainsCanvasPoint(Vector2 point) const;

    // The corners relative to the anchors' corners, in parent units.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsets(Vector2 offsetMin, Vector2 offsetMax);
    // Anchors over the whole parent with zero offsets, local position zero, scale one.
    void StretchToParent();

    // The canvas this element is drawn on: the nearest Canvas up the chain; null outside one.
    Canvas* GetCanvas() const;

    // Any object's frame. A Canvas object covers the screen; an object under no canvas resolves
    // against an empty parent at the origin.
    static RectFrame Resolve(const GameObject& object);
    // The frame of `child` inside a parent whose frame is known (the tree walks use this).
    static RectFrame ResolveChild(const GameObject& child, const RectFrame& parent);
    // The same for a non-canvas element whose RectTransform (null: none) is already at hand.
    static RectFrame PlaceIn(const RectTransform* rect, const Transform& transform,
                             const RectFrame& parent);
};

// Stretches the object's RectTransform (added if missing) over its parent.
void StretchToParent(GameObject& object);

}  // namespace eng::ui
