// TouchControls: the match panel's on-screen joystick and fighter buttons shown or hidden by the
// last input used and the player's setting, placed as the player arranged them, and the share of
// the screen the HUD leaves free handed to the fight camera.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

class TouchSettings;

// Sits on the match panel's root; finds the controls (TouchSettings::ControlNames) and the
// HUD's top elements by name when it wakes and notes their places in the layout. Hidden
// controls are not drawn and take no taps (a CanvasGroup on each, alpha 0, no raycasts) but stay
// active, so keys and pads still press them through the panel's rules; the pause button is not
// one of them and always shows. Every frame (real time, also while paused) it follows the
// setting, the last input and the screen's size, and tells GameManager's camera which shares of
// the screen the HUD covers at the top and the shown controls at the bottom.
class TouchControls : public eng::Behaviour {
public:
    // Controls whose middle lies higher than this share of the screen do not push the floor up,
    // nor does any control further than kMaxBottomInset.
    static constexpr float kBottomHalf = 0.5f;
    static constexpr float kMaxBottomInset = 0.4f;

    // The tutorial's lessons point at the buttons: there they show whatever the input.
    bool alwaysShown = false;

    bool Shown() const { return shown_; }
    // Shares (0..1) of the screen's height covered by the HUD's top row and by the shown
    // controls at the bottom (0 while they are hidden).
    float TopInset() const { return top_; }
    float BottomInset() const { return bottom_; }

    // Applies the setting, the input and the layout now.
    void Refresh();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Control {
        std::string name;
        eng::Ref<eng::GameObject> object;
        eng::Vector2 restPosition;
        eng::Vector3 restScale;
    };

    // What the placement depends on; a change re-applies it.
    struct Signature {
        bool shown = false;
        std::uint64_t settings = 0;
        eng::Vector2 screen;
        std::uint32_t active = 0;  // which controls are active (the mode, the tutorial)
        friend bool operator==(const Signature&, const Signature&) = default;
    };

    Signature Now();
    void Reapply(const Signature& now);
    void Apply(const TouchSettings& settings);
    void MeasureInsets();

    std::vector<Control> controls_;
    std::vector<eng::Ref<eng::GameObject>> top_elements_;
    Signature applied_;
    bool everApplied_ = false;
    bool shown_ = true;
    float top_ = 0;
    float bottom_ = 0;
};
