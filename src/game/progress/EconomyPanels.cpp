/*
 * Connects the economy to the rest of the interface: it registers each panel and component class
 * by name with the layout loader, and fills two hooks through which the header's coin burst and
 * the purchase question reach the reward effect and the hero panel. The hooks look up their target
 * when called, so they work with whichever object is current then and hold no pointer between
 * scenes.
 */
#include "game/progress/EconomyPanels.h"

#include <functional>
#include <string>

#include "game/app/GameHeader.h"
#include "game/progress/AchievementPanel.h"
#include "game/progress/DailyCard.h"
#include "game/progress/DailyRewardPanel.h"
#include "game/progress/HeroBox.h"
#include "game/progress/LuckySpinAnim.h"
#include "game/progress/LuckySpinPanel.h"
#include "game/progress/QuestCard.h"
#include "game/progress/RewardEffect.h"
#include "game/progress/RewardPopup.h"
#include "game/progress/SelectHeroController.h"
#include "game/progress/ShopPackParts.h"
#include "game/progress/ShopPanel.h"
#include "game/progress/SpineRewardItem.h"
#include "game/progress/Timer.h"
#include "game/ui/UILinks.h"
#include "platform/ui/LayoutLoader.h"

namespace {

// Asks the loader first, so a name already registered keeps its class and a repeated call adds
// nothing.
template <class T>
void Panel(eng::ui::LayoutLoader& loader, const char* name) {
    if (!loader.HasPanelClass(name))
        loader.RegisterPanelClass<T>(name);
}

// The same guard for components, which the loader is asked about separately from panel classes.
template <class T>
void Component(eng::ui::LayoutLoader& loader, const char* name) {
    if (!loader.HasComponent(name))
        loader.RegisterComponent<T>(name);
}

}  // namespace

void RegisterEconomyPanels(eng::ui::LayoutLoader& loader) {
    // The header's burst is the reward effect on its own layout.
    GameHeader::rewardEffect = [](int type, int pieces, std::function<void()> finish) {
        // The type arrives as a plain int and must hold an ObjectPoolType value. With no current
        // effect, finish still runs at once, so whatever waits for it goes on.
        if (RewardEffect* effect = RewardEffect::Current())
            effect->PlayRewardEffect(static_cast<ObjectPoolType>(type), pieces, std::move(finish));
        else if (finish)
            finish();
    };
    Component<Timer>(loader, "Timer");
    Component<LuckySpinAnim>(loader, "LuckySpinAnim");
    Component<RewardEffect>(loader, "RewardEffect");
    Component<DailyCard>(loader, "DailyCard");
    Panel<RewardPopup>(loader, RewardPopup::kPanelClass);
    Panel<DailyRewardPanel>(loader, DailyRewardPanel::kPanelClass);
    Component<SpineRewardItem>(loader, "SpineRewardItem");
    Panel<LuckySpinPanel>(loader, LuckySpinPanel::kPanelClass);
    Component<CollectFreePack>(loader, "CollectFreePack");
    Component<AdsPack>(loader, "AdsPack");
    Component<ShopButton>(loader, "ShopButton");
    Component<BuyShopPage>(loader, "BuyShopPage");
    Component<FreeShopPage>(loader, "FreeShopPage");
    Panel<ShopPanel>(loader, ShopPanel::kPanelClass);
    Component<QuestCard>(loader, "QuestCard");
    Component<MainQuest>(loader, "MainQuest");
    Component<SelectQuestButton>(loader, "SelectQuestButton");
    Panel<AchievementPanel>(loader, AchievementPanel::kPanelClass);
    Component<HeroBox>(loader, "HeroBox");
    Panel<SelectHeroController>(loader, SelectHeroController::kPanelClass);
    // The purchase question's confirm, once it has taken the price.
    if (!UILinks::Get().buySelectedHero) {
        // Set only when empty, so a link made earlier is kept; with no hero panel the call does
        // nothing.
        UILinks::Get().buySelectedHero = [] {
            if (SelectHeroController* panel = SelectHeroController::Ins())
                panel->BuyHero();
        };
    }
}
