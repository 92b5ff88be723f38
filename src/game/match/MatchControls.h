// MatchControls: the player's on-screen control buttons as one seam, so the keyboard, a gamepad
// and a replayed script press the same buttons, under the same rules, as a finger does.
#pragma once

#include <optional>
#include <string_view>

enum class ControlButton {
    Attack,
    Defend,    // press and hold
    BuffMana,  // press and hold
    Surf,
    Skill1,
    Skill2,
    Skill3,
    SuperSayan,
    Pause,
};

// The button's name in bindings files and input scripts ("attack", "block", "charge", "surf",
// "skill1", "skill2", "skill3", "transform", "pause"), and back; nothing for an unknown name.
std::string_view ControlButtonName(ControlButton button);
std::optional<ControlButton> ControlButtonFromName(std::string_view name);

// Implemented by the in-match panel, which applies the buttons' rules (which buttons the mode
// shows, the re-press guards) before it calls the player's fighter. The implementer registers
// itself with Set(this) and must stay alive while registered; its destructor clears the
// registration. Current() is null outside a match: presses then go nowhere. Main loop only.
class MatchControls {
public:
    virtual ~MatchControls();

    static MatchControls* Current();
    static void Set(MatchControls* controls);

    // A pointer or key went down / up on the button. Up matters only for the held buttons.
    virtual void ButtonDown(ControlButton button) = 0;
    virtual void ButtonUp(ControlButton button) = 0;

protected:
    MatchControls() = default;
    MatchControls(const MatchControls&) = default;
    MatchControls& operator=(const MatchControls&) = default;
};
