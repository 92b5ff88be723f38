/*
 * Opens panels by name after checking that their layout can be found, and falls back to the
 * message popup when no panel results.
 */
#include "game/app/PanelOpener.h"

#include <filesystem>
#include <string>

#include "game/ui/MessagePopupType.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/World.h"
#include "platform/resources/Resources.h"

bool PanelOpener::Exists(const UICanvasManager& manager, std::string_view name) {
    // A panel already loaded counts as existing, which spares the disk lookup.
    if (manager.LoadedUI().count(name) > 0)
        return true;
    const eng::Resources* resources = manager.GetWorld().GetServices().resources.get();
    if (!resources)
        return false;
    std::error_code ec;
    const std::string path = manager.UIPath() + std::string(name) + ".json";
    // With an error code passed in, a failed lookup gives false instead of throwing.
    return std::filesystem::is_regular_file(resources->Root() / path, ec);
}

API::UI::BaseUIMenu* PanelOpener::OpenOrTell(UICanvasManager& manager, std::string_view name,
                                             const API::UI::UIParams& parameters) {
    if (Exists(manager, name)) {
        // A layout that exists can still yield no panel, so a null here falls through to the
        // popup.
        if (API::UI::BaseUIMenu* panel = manager.OpenUI(name, parameters))
            return panel;
    }
    manager.OpenUI(PanelNames::MESSAGE_POPUP, {MessagePopupType::CommingSoon});
    return nullptr;
}
