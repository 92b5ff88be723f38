// Loading: the animated "Loading" text of the loading overlay — a dot more every half second of
// real time, back to the bare word after three.
#pragma once

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Text;
}

// On a text element. Runs while its object is active; real time, so it moves while the game is
// paused. The step: a text of `resetLength` or more characters goes back to `word`, a shorter one
// gets one more '.'.
class Loading : public eng::Behaviour {
public:
    static constexpr const char* word = "Loading";

    float interval = 0.5f;
    std::size_t resetLength = 10;
    bool realTime = true;

    // One step of the animation on `text`.
    static std::string Next(const std::string& text, std::size_t resetLength);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    eng::Routine Animate();
    eng::Ref<eng::ui::Text> text_;
};
