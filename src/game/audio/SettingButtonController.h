// SettingButtonController: makes the button it sits on show the settings screen of the
// MenuUIController's screen stack.
#pragma once

#include "platform/engine/Behaviour.h"

// Needs a Button on its object (warned at start when there is none). Each press plays the click
// sound, then shows the settings screen without touching the stack; the controller is looked up
// at each press, so the button works across scene changes (none: warned, nothing shown).
class SettingButtonController : public eng::Behaviour {
protected:
    void Start() override;
};
