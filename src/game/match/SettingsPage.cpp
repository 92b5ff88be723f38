/*
 * Takes the panel to go back to, and that panel's parameter, when the page opens, and reopens it
 * from the callback given to ClosePopup.
 */
#include "game/match/SettingsPage.h"

#include "game/ui/UICanvasManager.h"
#include "platform/log/Log.h"

void SettingsPage::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    // Cleared first, so an opening without parameters does not keep the target of an earlier one.
    PrevPanel.clear();
    PrevPanelParam.clear();
    API::UI::ReadParam(parameters, 0, PrevPanel, gameObject().name);
    API::UI::ReadParam(parameters, 1, PrevPanelParam, gameObject().name);
}

void SettingsPage::CloseToPrevious() {
    ClosePopup([previous = PrevPanel, param = PrevPanelParam] {
        if (previous.empty())
            return;
        UICanvasManager* manager = UICanvasManager::Ins();
        if (!manager) {
            eng::Log::Warning("Settings: no panel manager to reopen '{}'", previous);
            return;
        }
        API::UI::UIParams parameters;
        // An empty parameter is left out, not sent as an empty string.
        if (!param.empty())
            parameters.emplace_back(param);
        manager->OpenUI(previous, parameters);
    });
}
