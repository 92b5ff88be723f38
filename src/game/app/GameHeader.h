// GameHeader: the currency header "GameHeader" — gold and ruby as they change, the settings
// button, the two shop shortcuts and the flying-coin effect of rewards.
#pragma once

#include <functional>
#include <string_view>

#include "game/ui/ShopType.h"
#include "game/ui/UISingleton.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

// Opened by name with no parameters, by the home scene before its first panel and by the win
// popup. Binds its buttons and subscribes to the balances once, when it first starts; unsubscribes
// when it goes (if the saved data is still there). Main loop only.
class GameHeader : public UISingleton<GameHeader> {
public:
    static constexpr std::string_view kPanelClass = "GameHeader";

    eng::Ref<eng::ui::Button> SettingButton, GemButton, CoinButton;
    eng::Ref<eng::ui::Text> GoldText, RubyText;
    int EffectQuantities = 20;

    // Takes the rewards' flying-coin effect: (gem or coin kind, pieces, finish). Absent: the
    // finish runs at once.
    static inline std::function<void(int type, int pieces, std::function<void()> finish)>
        rewardEffect;

    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // The balances as decimal numbers.
    void RefreshGold();
    void RefreshRuby();
    // The shop on tab `type`: only a tab switch when the shop is the current panel, else the
    // current panel closes and the shop opens with it as the panel to go back to.
    void OpenShop(ShopType type);
    // The flying coins (type 0 ruby, 1 gold) with EffectQuantities pieces, then `finish`.
    void PlayRewardEffect(int type, std::function<void()> finish);

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    int goldListener_ = 0;
    int rubyListener_ = 0;
};
