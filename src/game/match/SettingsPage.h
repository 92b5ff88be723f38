// SettingsPage: a popup opened from the settings popup that leads back to it — and through it to
// wherever the settings were opened from.
#pragma once

#include <string>

#include "game/ui/Popup.h"

// Opening parameters: [0] the panel to reopen on close (the settings popup), [1] that panel's own
// parameter [0] (the panel the settings return to), both optional.
class SettingsPage : public Popup {
public:
    std::string PrevPanel;
    std::string PrevPanelParam;

    // Popup.Init (the opening animation), then the two parameters.
    void Init(const API::UI::UIParams& parameters) override;
    // The closing animation, then PrevPanel with PrevPanelParam (as they were now) if not empty.
    void CloseToPrevious();
};
