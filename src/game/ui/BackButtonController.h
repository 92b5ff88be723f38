// BackButtonController: makes the button it sits on go back one screen of the MenuUIController.
#pragma once

#include "platform/engine/Behaviour.h"

// Needs a Button on its object (warned at start when there is none). The controller is looked up
// at each click, so the button works across scene changes; no controller, no effect (warned).
class BackButtonController : public eng::Behaviour {
protected:
    void Start() override;
};
