#include "game/app/GamePanels.h"

#include "game/app/LoadingController.h"
#include "game/audio/SettingController.h"
#include "game/match/GameUIController.h"
#include "game/ui/UICanvasManager.h"
#include "platform/ui/LayoutLoader.h"

void RegisterGamePanels(eng::ui::LayoutLoader& loader) {
    UICanvasManager::RegisterGenericPopups(loader);
    LoadingController::Register(loader);
    SettingController::Register(loader);
    GameUIController::RegisterLayoutTypes(loader);
}
