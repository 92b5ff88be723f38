/*
 * Pulses the scale of its own object. Start plays it when IsAutoPlay is set; Play stops what runs,
 * then either loops one sequence or starts a routine that plays single pulses between random
 * pauses. pulse_ holds the latest tween in both modes, while running_ and routine_ serve the
 * random mode.
 */
#include "game/ui/ScaleAnim.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenService.h"

void ScaleAnim::BindLayout(eng::ui::LayoutBinder& b) {
    b.Fields().Optional("IsAutoPlay", IsAutoPlay, IsAutoPlay);
    b.Fields().Optional("scaleTarget", scaleTarget, scaleTarget);
    b.Fields().Optional("timeScale", timeScale, timeScale);
    std::string type = "normal";
    b.Fields().Optional("Type", type, type);
    // A layout without "Type" keeps the "normal" set above and passes; another spelling fails the
    // binding.
    if (type == "random")
        Type = ScaleAnimType::random;
    else if (type != "normal")
        b.Fail("Type", "expected normal or random");
}

void ScaleAnim::Start() {
    if (IsAutoPlay)
        Play();
}

void ScaleAnim::OnDestroy() {
    pulse_.Kill();
}

// One loop takes twice timeScale, 1 second at the default 0.5, and ends at scale 1 whatever the
// object's scale was before.
eng::Sequence ScaleAnim::MakePulse(int loops) {
    eng::Transform& t = gameObject().transform();
    eng::Sequence s = eng::Tweens(GetWorld()).CreateSequence();
    s.Append(eng::TransformTweens::Scale(t, scaleTarget, timeScale).SetEase(eng::Ease::InOutSine))
        .Append(eng::TransformTweens::Scale(t, 1.0f, timeScale).SetEase(eng::Ease::InOutSine))
        .SetLoops(loops)
        .SetTarget(&gameObject());
    return s;
}

void ScaleAnim::Play() {
    Stop();
    if (Type == ScaleAnimType::normal) {
        pulse_ = MakePulse(-1);
        return;
    }
    running_ = true;
    routine_ = StartRoutine(RandomPulses());
}

void ScaleAnim::Stop() {
    pulse_.Kill();
    if (running_)
        StopRoutine(routine_);
    running_ = false;
}

eng::Routine ScaleAnim::RandomPulses() {
    for (;;) {
        co_await eng::Seconds(random_.Range(0.0f, kRandomPauseMax));
        pulse_ = MakePulse(1);
        const eng::Tween pulse = pulse_;
        // The next pause begins once this pulse is over, so random pulses never overlap.
        co_await eng::Until([pulse] { return !pulse.IsActive(); });
    }
}
