// PanelOpener: opens a panel of another subsystem by name, and tells the player a mode is on its
// way when its panel is not part of the game yet.
#pragma once

#include <string_view>

#include "game/ui/UIParams.h"

namespace API::UI {
class BaseUIMenu;
}
class UICanvasManager;

struct PanelOpener {
    // The panel's layout is among the assets (quietly: a probe, nothing is logged).
    static bool Exists(const UICanvasManager& manager, std::string_view name);
    // Opens `name`; when its layout is missing from the assets or cannot be built, the message
    // popup (its `CommingSoon` kind) tells the player instead, so a broken asset never leaves a
    // dead button. Null then.
    static API::UI::BaseUIMenu* OpenOrTell(UICanvasManager& manager, std::string_view name,
                                           const API::UI::UIParams& parameters = {});
};
