/*
 * Registers the game's panel classes and layout components with a layout loader, partly through
 * each subsystem's own function and partly through the local helper.
 */
#include "game/app/GamePanels.h"

#include "game/app/GameHeader.h"
#include "game/app/HomePanelController.h"
#include "game/app/LoadingController.h"
#include "game/app/TutorialPopup.h"
#include "game/audio/SettingController.h"
#include "game/match/GameUIController.h"
#include "game/match/ModePanels.h"
#include "game/progress/EconomyPanels.h"
#include "game/ui/InterfaceEffects.h"
#include "game/ui/UICanvasManager.h"
#include "platform/ui/LayoutLoader.h"

namespace {

// Skips a name the loader already knows, which is what lets the registration run twice on one
// loader. The name is turned into a std::string, so the view only has to last for this call.
template <class T>
void Register(eng::ui::LayoutLoader& loader, std::string_view name) {
    if (!loader.HasPanelClass(name))
        loader.RegisterPanelClass<T>(std::string(name));
}

}  // namespace

void RegisterGamePanels(eng::ui::LayoutLoader& loader) {
    UICanvasManager::RegisterGenericPopups(loader);
    LoadingController::Register(loader);
    SettingController::Register(loader);
    GameUIController::RegisterLayoutTypes(loader);
    RegisterInterfaceEffects(loader);
    Register<HomePanelController>(loader, HomePanelController::kPanelClass);
    Register<GameHeader>(loader, GameHeader::kPanelClass);
    TutorialPopup::Register(loader);
    RegisterModePanels(loader);
    RegisterEconomyPanels(loader);
}
