/*
 * Builds tweens that animate one property of an image or rect. Each public function supplies a
 * getter and a setter for its property, and Build wraps them for the tween service of the
 * component's world.
 */
#include "platform/ui/UITweens.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace eng::ui {
namespace {

// Reads and writes go through a Ref: a setter may run for an element that is on its way out.
template <class T, class C, class Get, class Set>
Tween Build(C& component, T end, float duration, Get get, Set set) {
    // The lambdas outlive this call, so they capture the Ref by value; the `component` reference
    // could dangle by the time they run.
    const Ref<C> ref(&component);
    return Tweens(component.gameObject().GetWorld())
        .template To<T>(
            [ref, get]() -> T {
                C* c = ref.Get();
                // The zero value for a vanished element goes nowhere, because the setter checks
                // the same Ref before writing.
                return c ? get(*c) : T{};
            },
            [ref, set](T v) {
                if (C* c = ref.Get())
                    set(*c, v);
            },
            end, duration)
        .SetTarget(Ref<GameObject>(&component.gameObject()));
}

}  // namespace

Tween UITweens::Fade(Image& image, float alpha, float duration) {
    return Build<float>(
        image, alpha, duration, [](Image& i) { return i.color.a; },
        [](Image& i, float a) { i.color.a = a; });
}

// Writes alpha along with the colour, so running it together with Fade on one image makes both set
// alpha.
Tween UITweens::ColorTo(Image& image, Color end, float duration) {
    return Build<Color>(
        image, end, duration, [](Image& i) { return i.color; },
        [](Image& i, Color c) { i.color = c; });
}

Tween UITweens::AnchorPos(RectTransform& rect, Vector2 end, float duration) {
    return Build<Vector2>(
        rect, end, duration, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vector2 v) { r.anchoredPosition = v; });
}

// Leaves y alone, so it can run beside AnchorPosY on the same rect, for instance with different
// durations. AnchorPos writes both axes and would compete with either.
Tween UITweens::AnchorPosX(RectTransform& rect, float x, float duration) {
    return Build<float>(
        rect, x, duration, [](RectTransform& r) { return r.anchoredPosition.x; },
        [](RectTransform& r, float v) { r.anchoredPosition.x = v; });
}

Tween UITweens::AnchorPosY(RectTransform& rect, float y, float duration) {
    return Build<float>(
        rect, y, duration, [](RectTransform& r) { return r.anchoredPosition.y; },
        [](RectTransform& r, float v) { r.anchoredPosition.y = v; });
}

}  // namespace eng::ui
