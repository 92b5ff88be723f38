// SuperSayanLight: the light that plays behind the player's avatar once transformed — one named
// light animation at a time, drawn as a pulsing image whose sprite id names the animation.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Behaviour.h"
#include "platform/ui/LayoutBinder.h"

// Sits on an element with an Image. Play shows the element, sets the Image's sprite to
// `spritePrefix` + the animation name ("UI/SuperLight/gokuSayan") and pulses the Image's alpha
// between `minAlpha` and 1 every `period` seconds of real time, as interface animations run
// while the game is paused. A single play pulses once and then hides the element. Stop hides it.
//
// Layout type "SuperSayanLight": fields `spritePrefix`, `period`, `minAlpha`.
class SuperSayanLight final : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    std::string spritePrefix = "UI/SuperLight/";
    float period = 0.8f;
    float minAlpha = 0.45f;

    void Play(std::string_view animation, bool loop);
    void Stop();
    // The animation playing, empty when none.
    const std::string& Current() const { return current_; }
    bool IsLooping() const { return loop_; }

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Update() override;

private:
    void SetAlpha(float alpha);

    std::string current_;
    bool loop_ = false;
    float elapsed_ = 0;
};
