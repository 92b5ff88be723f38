/*
 * Turns a wheel with two chained tweens: a long turn that overshoots the target by additionAngle,
 * then a bouncing turn back by the same amount. SpinAngle works out the long turn from the slot of
 * the previous spin, and PlaySpinAnim records the new slot for the next one. A spin must start
 * with the wheel at rest, because its angle is added to the rotation at that moment.
 */
#include "game/progress/LuckySpinAnim.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/log/Log.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"

float LuckySpinAnim::OutCirc(float t) {
    const float u = std::clamp(t, 0.0f, 1.0f) - 1;
    return std::sqrt(1 - u * u);
}

// n is d squared, so neighbouring arcs meet at exactly 1: at t = 1/d the first gives 7.5625 /
// 7.5625 = 1. The later arcs dip to 0.75, 0.9375 and 0.984375 in between.
float LuckySpinAnim::OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float LuckySpinAnim::SpinAngle(int rewardIndex) const {
    const float a = static_cast<float>(rewardIndex) * kSlotAngle;
    float b = static_cast<float>(round) * 360 + additionAngle + currentAngle - a;
    // Only the first spin adds delta; later ones start from a rotation that already holds it. From
    // rotation 0 to slot 3: 4320 + 14 + 0 - 135 + 5.9 = 4204.9, and the turn back leaves 4190.9,
    // which is 5.9 - 135 plus twelve whole turns.
    if (timeSpin == 0)
        b += delta;
    return b;
}

bool LuckySpinAnim::PlaySpinAnim(int rewardIndex, std::function<void()> finish) {
    eng::GameObject* wheel = Spiner.Get();
    if (!wheel) {
        eng::Log::Error("LuckySpinAnim: no wheel to turn");
        return false;
    }
    // Computed before the two updates below, as SpinAngle reads currentAngle and timeSpin as the
    // previous spin left them.
    const float b = SpinAngle(rewardIndex);
    currentAngle = static_cast<float>(rewardIndex) * kSlotAngle;
    ++timeSpin;
    spinning_ = true;

    eng::Transform& t = wheel->transform();
    // Copied now, so that the turn back undoes exactly the overshoot in b even if the field
    // changes during the spin.
    const float back = additionAngle;
    const float time2 = spinTime2;
    eng::Ref<LuckySpinAnim> self(this);
    eng::TransformTweens::RotateZ(t, t.localRotation + b, spinTime)
        .SetEase(ease)
        .SetUpdate(true)
        .OnComplete([&t, back, time2, self, finish = std::move(finish)] {
            eng::TransformTweens::RotateZ(t, t.localRotation - back, time2)
                .SetEase(OutBounce)
                .SetUpdate(true)
                .OnComplete([self, finish] {
                    // Cleared before finish runs, so finish already sees IsSpinning() as false.
                    if (LuckySpinAnim* anim = self.Get())
                        anim->spinning_ = false;
                    if (finish)
                        finish();
                });
        });
    return true;
}

void LuckySpinAnim::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.BindOptional("Spiner", Spiner);
    auto& f = binder.Fields();
    f.Optional("round", round, 12);
    f.Optional("additionAngle", additionAngle, 14.0f);
    f.Optional("delta", delta, 5.9f);
    f.Optional("spinTime", spinTime, 10.0f);
    f.Optional("spinTime2", spinTime2, 3.0f);
    binder.WarnUnknownFields(
        {"Spiner", "round", "additionAngle", "delta", "spinTime", "spinTime2"});
}

void LuckySpinAnim::Awake() {
    if (!Spiner)
        Spiner = &gameObject();
}
