// ScaleAnim: a pulse — the object swells to scaleTarget and back, for ever (normal) or at random
// moments (random).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/random/Random.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/LayoutBinder.h"

class ScaleAnim : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    enum class ScaleAnimType { normal = 0, random = 1 };
    // The longest random pause between two pulses (seconds).
    static constexpr float kRandomPauseMax = 3.0f;

    bool IsAutoPlay = true;
    ScaleAnimType Type = ScaleAnimType::normal;
    float scaleTarget = 1.2f;
    float timeScale = 0.5f;  // each half of a pulse

    // Starts pulsing (again); what was running stops first.
    void Play();
    void Stop();
    bool IsPlaying() const { return pulse_.IsActive() || running_; }
    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Sequence MakePulse(int loops);
    eng::Routine RandomPulses();

    eng::Tween pulse_;
    bool running_ = false;
    eng::RoutineHandle routine_;
    // Its own stream: menu effects never shift the match's random sequence.
    eng::RandomGenerator random_{0x5ca1e};
};
