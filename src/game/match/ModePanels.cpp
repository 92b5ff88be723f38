/*
 * Makes the mode panels and popups known to a layout loader by class name, then fills two UILinks
 * hooks and registers two component types, SkeletonGraphic and Boost. Each step first checks
 * whether its entry exists, so a repeated call, or an earlier registration made elsewhere, is left
 * as it stands.
 */
#include "game/match/ModePanels.h"

#include <string>

#include "game/match/Boost.h"
#include "game/match/OpponentInformationPopup.h"
#include "game/match/PreFightPopup.h"
#include "game/match/SelectModePanel.h"
#include "game/match/StoryModeController.h"
#include "game/match/SurvivalPanel.h"
#include "game/match/SurvivalPopups.h"
#include "game/match/SurvivalResultPopup.h"
#include "game/match/VersusModePanel.h"
#include "game/match/VersusPopups.h"
#include "game/ui/UILinks.h"
#include "platform/animation/SkeletonGraphic.h"
#include "platform/ui/LayoutLoader.h"

namespace {
// T must offer a static kPanelClass, which serves both as the key checked and as the name
// registered, so the two cannot drift apart.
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
    Register<VersusModePanel>(loader);
    Register<VersusUnlockCharacterPopup>(loader);
    Register<VersusInfoPopup>(loader);
    Register<SelectModePanel>(loader);
    // What the generic popups ask of the versus panel.
    UILinks& links = UILinks::Get();
    if (!links.initVersus) {
        links.initVersus = [] {
            // The panel is looked up when the link runs, not captured here, so the link outlives
            // any one panel and does nothing while there is none.
            if (VersusModePanel* panel = VersusModePanel::Ins())
                panel->InitVersus();
        };
    }
    if (!links.unlockVersusHero) {
        links.unlockVersusHero = [] {
            if (VersusModePanel* panel = VersusModePanel::Ins())
                panel->UnlockHero();
        };
    }
    if (!loader.HasComponent("SkeletonGraphic"))
        loader.RegisterComponent<eng::SkeletonGraphic>("SkeletonGraphic");
    if (!loader.HasComponent(Boost::kComponentType))
        loader.RegisterComponent<Boost>(Boost::kComponentType);
}
