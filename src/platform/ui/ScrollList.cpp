#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/GridLayout.h"

namespace eng::ui {
namespace {

float EaseOutCubic(float t) {
    const float u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

RectTransform* ScrollList::Content() const {
    if (RectTransform* c = content.Get())
        return c;
    if (transform().ChildCount() == 0)
        return nullptr;
    return &RectTransform::Of(transform().GetChild(0)->gameObject());
}

RectTransform* ScrollList::Prepared() const {
    RectTransform* c = Content();
    if (c) {
        if (auto* grid = c->gameObject().GetComponent<GridLayout>())
            grid->Apply();
    }
    return c;
}

std::vector<ScrollList::Item> ScrollList::Items() const {
    std::vector<Item> items;
    RectTransform* c = Prepared();
    if (!c)
        return items;
    const Rect local = c->LocalRect();
    const Vector3 s = c->transform().localScale;
    for (Transform* t : c->transform().Children()) {
        GameObject& o = t->gameObject();
        if (!o.ActiveSelf() || o.IsDestroying())
            continue;
        const Rect r = RectTransform::Of(o).RectInParent();
        if (direction == ScrollDirection::Vertical) {
            items.push_back({(local.YMax() - r.YMax()) * s.y, r.height * s.y});
        } else {
            items.push_back({(r.XMin() - local.XMin()) * s.x, r.width * s.x});
        }
    }
    return items;
}

int ScrollList::ItemCount() const {
    return static_cast<int>(Items().size());
}

float ScrollList::ViewLength() const {
    const Rect view = RectTransform::Of(gameObject()).LocalRect();
    return direction == ScrollDirection::Vertical ? view.height : view.width;
}

float ScrollList::Offset() const {
    RectTransform* c = Prepared();
    if (!c)
        return 0;
    const Rect view = RectTransform::Of(gameObject()).LocalRect();
    const Rect r = c->RectInParent();
    return direction == ScrollDirection::Vertical ? r.YMax() - view.YMax() : view.XMin() - r.XMin();
}

void ScrollList::Place(float offset) {
    RectTransform* c = Prepared();
    if (!c)
        return;
    const float move = offset - Offset();
    if (direction == ScrollDirection::Vertical) {
        c->anchoredPosition.y += move;
    } else {
        c->anchoredPosition.x -= move;
    }
}

float ScrollList::OffsetFor(const Item& item) const {
    if (snapAlign == SnapAlign::Center)
        return item.start + item.length / 2 - ViewLength() / 2;
    return item.start;
}

std::pair<float, float> ScrollList::Range() const {
    RectTransform* c = Prepared();
    if (!c)
        return {0, 0};
    const Rect r = c->RectInParent();
    const float contentLength = direction == ScrollDirection::Vertical ? r.height : r.width;
    float lo = 0, hi = std::max(0.0f, contentLength - ViewLength());
    if (snap && snapAlign == SnapAlign::Center) {
        const auto items = Items();
        if (!items.empty()) {
            lo = std::min(lo, OffsetFor(items.front()));
            hi = std::max(hi, OffsetFor(items.back()));
        }
    }
    return {lo, hi};
}

float ScrollList::ItemOffset(int index) const {
    const auto items = Items();
    if (index < 0 || index >= static_cast<int>(items.size()))
        return 0;
    return OffsetFor(items[static_cast<std::size_t>(index)]);
}

int ScrollList::NearestIndex() const {
    const auto items = Items();
    const float at = Offset();
    int best = -1;
    float bestDistance = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const float d = std::fabs(OffsetFor(items[i]) - at);
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

void ScrollList::SetOffset(float offset) {
    animating_ = false;
    const auto [lo, hi] = Range();
    Place(std::clamp(offset, lo, hi));
}

void ScrollList::ScrollToIndex(int index, bool animate) {
    const auto items = Items();
    if (items.empty())
        return;
    targetIndex_ = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
    const auto [lo, hi] = Range();
    const float target =
        std::clamp(OffsetFor(items[static_cast<std::size_t>(targetIndex_)]), lo, hi);
    if (!animate || snapDuration <= 0) {
        animating_ = false;
        Place(target);
        onSnapped.Invoke(targetIndex_);
        return;
    }
    animating_ = true;
    from_ = Offset();
    to_ = target;
    elapsed_ = 0;
}

void ScrollList::Update() {
    if (!animating_)
        return;
    elapsed_ += GetTime().UnscaledDeltaTime();
    const float t = std::min(1.0f, elapsed_ / snapDuration);
    Place(from_ + (to_ - from_) * EaseOutCubic(t));
    if (t >= 1) {
        animating_ = false;
        onSnapped.Invoke(targetIndex_);
    }
}

void ScrollList::OnBeginDrag(const PointerEvent&) {
    animating_ = false;
}

void ScrollList::OnDrag(const PointerEvent& e) {
    // Pixels to viewport units, through the viewport's own transform (scale and canvas scale).
    const auto inverse = RectTransform::Resolve(gameObject()).toCanvas.Inverse();
    if (!inverse)
        return;
    const Vector2 d = inverse->ApplyVector(e.delta);
    // Finger up moves the content up (later items); finger left moves it left.
    SetOffset(Offset() + (direction == ScrollDirection::Vertical ? d.y : -d.x));
}

void ScrollList::OnEndDrag(const PointerEvent&) {
    if (snap)
        ScrollToIndex(NearestIndex());
}

}  // namespace eng::ui
