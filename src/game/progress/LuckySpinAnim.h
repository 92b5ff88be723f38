// LuckySpinAnim: the lucky wheel's motion — a dozen turns and a little more, a bounce back, and a
// stop with the drawn slot under the pointer.
#pragma once

#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/ui/LayoutBinder.h"

namespace eng {
class Transform;
}

// Slot i of the wheel sits 45 × i degrees counter-clockwise from the pointer when the wheel
// rests at `delta`. Each spin turns on from wherever the last one stopped, so after any number
// of spins the wheel's rotation is delta − 45 × slot plus whole turns: the drawn slot always
// comes to rest under the pointer.
//
// The turns run on real time (like every menu animation), as tweens targeting the wheel: a
// wheel destroyed mid-spin never runs `finish`.
//
// Layout component "LuckySpinAnim": "Spiner" (reference to the turning element; default this
// element), "round", "additionAngle", "delta", "spinTime", "spinTime2" (numbers).
class LuckySpinAnim : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    static constexpr int kSlots = 8;
    static constexpr float kSlotAngle = 360.0f / kSlots;

    eng::Ref<eng::GameObject> Spiner;
    int round = 12;
    float additionAngle = 14;
    float delta = 5.9f;
    float spinTime = 10;
    float spinTime2 = 3;
    eng::EaseFunction ease = OutCirc;
    // 45 × the slot of the previous spin.
    float currentAngle = 0;
    // Spins played so far by this wheel.
    int timeSpin = 0;

    // The degrees the main turn adds for a spin to `rewardIndex` from the present state.
    float SpinAngle(int rewardIndex) const;
    // Turns the wheel to `rewardIndex`, then back by additionAngle, then runs `finish` (may be
    // empty). False, running nothing, without a wheel to turn.
    bool PlaySpinAnim(int rewardIndex, std::function<void()> finish);
    bool IsSpinning() const { return spinning_; }

    static float OutCirc(float t);
    static float OutBounce(float t);

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;

private:
    bool spinning_ = false;
};
