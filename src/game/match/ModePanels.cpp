#include "game/match/ModePanels.h"

#include "game/match/OpponentInformationPopup.h"
#include "game/match/StoryModeController.h"
#include "platform/ui/LayoutLoader.h"

void RegisterModePanels(eng::ui::LayoutLoader& loader) {
    loader.RegisterPanelClass<StoryModeController>(std::string(StoryModeController::kPanelClass));
    loader.RegisterPanelClass<OpponentInformationPopup>(
        std::string(OpponentInformationPopup::kPanelClass));
}
