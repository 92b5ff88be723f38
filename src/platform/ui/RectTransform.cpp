#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"

namespace eng::ui {
namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

// What the resolution needs of an element; an object without a RectTransform is stretched.
struct RectFields {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, position{0, 0}, sizeDelta{0, 0};
};

RectFields FieldsOf(const RectTransform* rt) {
    if (rt)
        return {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
    return {};
}

RectFields FieldsOf(const GameObject& o) {
    return FieldsOf(o.GetComponent<RectTransform>());
}

struct Placement {
    Vector2 pivotPos;  // in the parent's local space
    Vector2 size;
    Vector2 pivot;
};

Placement Place(const RectFields& f, const Rect& parent) {
    const Vector2 amin = parent.Min() + Mul(f.anchorMin, parent.Size());
    const Vector2 amax = parent.Min() + Mul(f.anchorMax, parent.Size());
    const Vector2 span = amax - amin;
    return {amin + Mul(span, f.pivot) + f.position, span + f.sizeDelta, f.pivot};
}

Rect LocalOf(const Placement& p) {
    return {-p.pivot.x * p.size.x, -p.pivot.y * p.size.y, p.size.x, p.size.y};
}

const Canvas* CanvasOn(const GameObject& o) {
    return o.GetComponent<Canvas>();
}

RectFrame ParentFrameOf(const GameObject& o) {
    const Transform* p = o.transform().Parent();
    return p ? RectTransform::Resolve(p->gameObject()) : RectFrame{{}, {}};
}

}  // namespace

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return object.AddComponent<RectTransform>();
}

RectFrame RectTransform::ResolveChild(const GameObject& child, const RectFrame& parent) {
    if (const Canvas* canvas = CanvasOn(child))
        return canvas->RootFrame();
    return PlaceIn(child.GetComponent<RectTransform>(), child.transform(), parent);
}

RectFrame RectTransform::PlaceIn(const RectTransform* rect, const Transform& t,
                                 const RectFrame& parent) {
    const Placement p = Place(FieldsOf(rect), parent.local);
    const Affine2 local = Affine2::Translate(p.pivotPos) * Affine2::Rotate(t.localRotation) *
                          Affine2::Scale({t.localScale.x, t.localScale.y});
    return {parent.toCanvas * local, LocalOf(p)};
}

RectFrame RectTransform::Resolve(const GameObject& object) {
    // Up to the canvas (or the root), then down again.
    std::vector<const GameObject*> chain;
    const GameObject* at = &object;
    RectFrame frame{{}, {}};
    while (true) {
        if (const Canvas* canvas = CanvasOn(*at)) {
            frame = canvas->RootFrame();
            break;
        }
        chain.push_back(at);
        const Transform* p = at->transform().Parent();
        if (!p)
            break;
        at = &p->gameObject();
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        frame = ResolveChild(**it, frame);
    return frame;
}

Vector2 RectTransform::Size() const {
    return LocalRect().Size();
}

Rect RectTransform::LocalRect() const {
    if (const Canvas* canvas = CanvasOn(gameObject()))
        return canvas->RootFrame().local;
    return LocalOf(Place(FieldsOf(gameObject()), ParentFrameOf(gameObject()).local));
}

Rect RectTransform::RectInParent() const {
    const Placement p = Place(FieldsOf(gameObject()), ParentFrameOf(gameObject()).local);
    const Rect local = LocalOf(p);
    const Vector3 s = transform().localScale;
    const float x0 = p.pivotPos.x + local.XMin() * s.x, x1 = p.pivotPos.x + local.XMax() * s.x;
    const float y0 = p.pivotPos.y + local.YMin() * s.y, y1 = p.pivotPos.y + local.YMax() * s.y;
    return Rect::MinMax({std::min(x0, x1), std::min(y0, y1)}, {std::max(x0, x1), std::max(y0, y1)});
}

Vector2 RectTransform::AnchorSpan() const {
    return Mul(anchorMax - anchorMin, ParentFrameOf(gameObject()).local.Size());
}

RectFrame RectTransform::Frame() const {
    return Resolve(gameObject());
}

std::array<Vector2, 4> RectTransform::CanvasCorners() const {
    const RectFrame f = Frame();
    const Rect& r = f.local;
    return {f.toCanvas.Apply({r.XMin(), r.YMin()}), f.toCanvas.Apply({r.XMin(), r.YMax()}),
            f.toCanvas.Apply({r.XMax(), r.YMax()}), f.toCanvas.Apply({r.XMax(), r.YMin()})};
}

Rect RectTransform::CanvasRect() const {
    const RectFrame f = Frame();
    return f.toCanvas.Bounds(f.local);
}

Vector2 RectTransform::CanvasPivot() const {
    return Frame().toCanvas.Apply({0, 0});
}

bool RectTransform::SetCanvasPivot(Vector2 point) {
    if (CanvasOn(gameObject()))
        return false;
    const RectFrame parent = ParentFrameOf(gameObject());
    const auto inverse = parent.toCanvas.Inverse();
    if (!inverse)
        return false;
    const Placement p = Place(FieldsOf(gameObject()), parent.local);
    anchoredPosition += inverse->Apply(point) - p.pivotPos;
    return true;
}

bool RectTransform::ContainsCanvasPoint(Vector2 point) const {
    const RectFrame f = Frame();
    const auto inverse = f.toCanvas.Inverse();
    return inverse && f.local.Contains(inverse->Apply(point));
}

Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition - Mul(sizeDelta, pivot);
}

Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition + Mul(sizeDelta, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsets(Vector2 offsetMin, Vector2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    anchoredPosition = offsetMin + Mul(sizeDelta, pivot);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    SetOffsets({0, 0}, {0, 0});
    transform().localPosition = Vector3::Zero();
    transform().localScale = Vector3::One();
}

Canvas* RectTransform::GetCanvas() const {
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        if (auto* c = t->gameObject().GetComponent<Canvas>())
            return c;
    }
    return nullptr;
}

void StretchToParent(GameObject& object) {
    RectTransform::Of(object).StretchToParent();
}

}  // namespace eng::ui
