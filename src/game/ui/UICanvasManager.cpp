/*
 * Keeps the game's record of the current panel on top of a PanelHost, which does the showing and
 * closing. Waking sets up the canvas, the layers and the loader's classes and effects. Init opens
 * its panel through OpenUI too, so currentPanel_ is written in one place, and both CloseUI
 * overloads only forward to the host.
 */
#include "game/ui/UICanvasManager.h"

#include "game/ui/InterfaceEffects.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/YesOrNoPopup.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"

namespace {

bool UnderCanvas(const eng::GameObject& object) {
    for (const eng::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (t->gameObject().GetComponent<eng::ui::Canvas>())
            return true;
    }
    return false;
}

}  // namespace

void UICanvasManager::SingletonAwake() {
    if (!UnderCanvas(gameObject()))
        gameObject().AddComponent<eng::ui::Canvas>();
    host_.BuildLayers(gameObject(), false);
    RegisterGenericPopups(eng::ui::UISystem::Of(GetWorld()).Loader());
    RegisterInterfaceEffects(eng::ui::UISystem::Of(GetWorld()).Loader());
}

// Checking each name first keeps a class already registered under it, for instance by an earlier
// manager in the same world.
void UICanvasManager::RegisterGenericPopups(eng::ui::LayoutLoader& loader) {
    if (!loader.HasPanelClass("MessagePopup"))
        loader.RegisterPanelClass<MessagePopup>("MessagePopup");
    if (!loader.HasPanelClass("YesOrNoPopup"))
        loader.RegisterPanelClass<YesOrNoPopup>("YesOrNoPopup");
}

API::UI::BaseUIMenu* UICanvasManager::OpenUI(std::string_view name,
                                             const API::UI::UIParams& parameters,
                                             int overrideChildIndex) {
    API::UI::BaseUIMenu* panel = host_.OpenUI(name, parameters, overrideChildIndex);
    // A failed open, or a panel on the Popup or Top layer, leaves the previous Menu panel's id in
    // place.
    if (panel && panel->UILayer == API::UI::UILayer::Menu)
        currentPanel_ = panel->UIID;
    return panel;
}

bool UICanvasManager::CloseUI(API::UI::BaseUIMenu& panel) {
    return host_.CloseUI(panel);
}

bool UICanvasManager::CloseUI(std::string_view name) {
    return host_.CloseUI(name);
}

API::UI::BaseUIMenu* UICanvasManager::Init(std::string_view firstOpenUI,
                                           const API::UI::UIParams& parameters,
                                           std::string uiDataPath) {
    // The path must be set before the open, because the first panel's layout is looked up under
    // it.
    host_.UIPath = std::move(uiDataPath);
    return OpenUI(firstOpenUI, parameters, kOnTop);
}
