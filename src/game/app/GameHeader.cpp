/*
 * Shows the gold and ruby balances and turns the header's buttons into panel changes. The texts
 * are filled once on waking and then follow listeners on GameDataManager, whose ids are kept so
 * that the same listeners can be removed at the end. OpenShop trades the current panel for the
 * shop and passes its name along for the way back.
 */
#include "game/app/GameHeader.h"

#include <string>

#include "game/app/PanelOpener.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/Text.h"

void GameHeader::BindLayout(eng::ui::LayoutBinder& b) {
    UISingleton<GameHeader>::BindLayout(b);
    b.Bind("SettingButton", SettingButton);
    b.Bind("GemButton", GemButton);
    b.Bind("CoinButton", CoinButton);
    b.Bind("GoldText", GoldText);
    b.Bind("RubyText", RubyText);
    // The current value doubles as the default, so a layout without this field keeps 20.
    b.Fields().Optional("EffectQuantities", EffectQuantities, EffectQuantities);
}

void GameHeader::SingletonAwake() {
    if (eng::ui::Button* b = SettingButton.Get()) {
        b->onClick.AddListener([] {
            UILinks::PlayClickSound();
            if (UICanvasManager* manager = UICanvasManager::Ins())
                manager->OpenUI(PanelNames::SETTING_POPUP);
        });
    }
    if (eng::ui::Button* b = CoinButton.Get()) {
        b->onClick.AddListener([this] {
            UILinks::PlayClickSound();
            OpenShop(ShopType::Coin);
        });
    }
    if (eng::ui::Button* b = GemButton.Get()) {
        b->onClick.AddListener([this] {
            UILinks::PlayClickSound();
            OpenShop(ShopType::Gem);
        });
    }
    // Filled by hand first: the listeners alone would leave the laid-out texts standing until a
    // balance changes.
    RefreshGold();
    RefreshRuby();
    if (GameDataManager* data = GameDataManager::Ins()) {
        goldListener_ = data->OnGoldChange.AddListener([this] { RefreshGold(); });
        rubyListener_ = data->OnRubyChange.AddListener([this] { RefreshRuby(); });
    }
}

void GameHeader::SingletonDestroy() {
    if (GameDataManager* data = GameDataManager::Ins()) {
        data->OnGoldChange.RemoveListener(goldListener_);
        data->OnRubyChange.RemoveListener(rubyListener_);
    }
}

void GameHeader::RefreshGold() {
    if (const GameDataManager* data = GameDataManager::Ins(); data && GoldText)
        GoldText->text = std::to_string(data->Gold());
}

void GameHeader::RefreshRuby() {
    if (const GameDataManager* data = GameDataManager::Ins(); data && RubyText)
        RubyText->text = std::to_string(data->Ruby());
}

void GameHeader::OpenShop(ShopType type) {
    UICanvasManager* manager = UICanvasManager::Ins();
    if (!manager)
        return;
    const std::string current = manager->CurrentPanel();
    // Without this branch the shop would close and reopen with itself as the panel to go back to.
    // The empty std::any keeps the tab in the second slot, where the full opening below passes it
    // too.
    if (current == PanelNames::SHOP_PANEL && PanelOpener::Exists(*manager, current)) {
        // The shop is up: only its tab changes (its Init takes the tab again).
        manager->OpenUI(PanelNames::SHOP_PANEL, {std::any(), type});
        return;
    }
    // Tested before anything is closed, so a missing shop leaves the current panel up.
    if (!PanelOpener::Exists(*manager, PanelNames::SHOP_PANEL)) {
        PanelOpener::OpenOrTell(*manager, PanelNames::SHOP_PANEL);
        return;
    }
    if (!current.empty())
        manager->CloseUI(current);
    PanelOpener::OpenOrTell(*manager, PanelNames::SHOP_PANEL, {current, type});
}

void GameHeader::PlayRewardEffect(int type, std::function<void()> finish) {
    if (rewardEffect) {
        // The effect takes over `finish` and has to call it itself.
        rewardEffect(type, EffectQuantities, std::move(finish));
    } else if (finish) {
        finish();
    }
}
