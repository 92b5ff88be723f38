#include "game/match/ModePanels.h"

#include <string>

#include "game/match/Boost.h"
#include "game/match/OpponentInformationPopup.h"
#include "game/match/PreFightPopup.h"
#include "game/match/StoryModeController.h"
#include "game/match/SurvivalPanel.h"
#include "game/match/SurvivalPopups.h"
#include "game/match/SurvivalResultPopup.h"
#include "platform/ui/LayoutLoader.h"

namespace {
template <class T>
void Register(eng::ui::LayoutLoader& loader) {
    if (!loader.HasPanelClass(T::kPanelClass))
        loader.RegisterPanelClass<T>(std::string(T::kPanelClass));
}
}  // namespace

void RegisterModePanels(eng::ui::LayoutLoader& loader) {
    Register<StoryModeController>(loader);
    Register<OpponentInformationPopup>(loader);
    Register<VersusBoostPopup>(loader);
    Register<SurvivalBoostPopup>(loader);
    Register<SurvivalPanel>(loader);
    Register<BuyMoreSurvivalChancePopup>(loader);
    Register<SurvivalInfoPopup>(loader);
    Register<SurvivalRewardPopup>(loader);
    Register<SurvivalResultPopup>(loader);
    if (!loader.HasComponent(Boost::kComponentType))
        loader.RegisterComponent<Boost>(Boost::kComponentType);
}
