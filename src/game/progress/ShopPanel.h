// ShopPanel: the shop's three tabs — gold and ruby pages, each with a pack free every two hours
// and one for a rewarded video every three minutes, and the free page's daily combo of three
// video packs taken one after the other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ui/BaseUIMenu.h"
#include "game/ui/ShopType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui
class AdsPack;
class CollectFreePack;
class ShopPanel;

// A tab: its button, the page it shows. Layout component "ShopButton": "shopType" ("Coin",
// "Gem", "Free"), "mainShop" (the page element).
class ShopButton : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    ShopType type = ShopType::Coin;
    eng::Ref<eng::GameObject> mainShop;

    void Active(const std::string& sprite);
    void DeActive(const std::string& sprite);
    void BindLayout(eng::ui::LayoutBinder& binder) override;
};

// The gold or the ruby page. Layout component "BuyShopPage": "shopType" ("Coin" or "Gem"),
// "shopNotice" (the tab's dot), "freePack" and "freePackAds" (elements with a CollectFreePack).
//
// A claim is refused while its saved clock has not run out, whatever the button shows, and a
// video that completes after its pack was already taken pays nothing.
class BuyShopPage : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    ShopType shopType = ShopType::Coin;
    eng::Ref<eng::GameObject> shopNotice;
    eng::Ref<CollectFreePack> freePack;
    eng::Ref<CollectFreePack> freePackAds;

    // Binds the claims and the countdown ends and lays both packs out (the panel calls it).
    void Setup(ShopPanel& panel);
    void UpdateFreePackStatus();
    void UpdateFreeAdsPackStatus();
    void StartTimeFree(CollectFreePack& pack, int second);
    void OnClaimFree();
    void OnClaimAds();

    void BindLayout(eng::ui::LayoutBinder& binder) override;

private:
    bool IsGem() const { return shopType == ShopType::Gem; }
    int FreeLeft() const;
    int AdsLeft() const;
    void Pay();

    eng::Ref<ShopPanel> panel_;
    bool videoPending_ = false;
};

// The daily combo page. Layout component "FreeShopPage": "shopNotice", "packList" (elements with
// an AdsPack, pack 0 first).
class FreeShopPage : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    static constexpr eng::Color goldColor{249 / 255.0f, 201 / 255.0f, 9 / 255.0f, 1};
    static constexpr eng::Color gemColor{80 / 255.0f, 208 / 255.0f, 195 / 255.0f, 1};
    static constexpr eng::Color grayColor{133 / 255.0f, 133 / 255.0f, 133 / 255.0f, 1};

    eng::Ref<eng::GameObject> shopNotice;
    std::vector<eng::Ref<AdsPack>> packList;

    void Setup(ShopPanel& panel);
    void SetPackButtons();
    void CheckPackStatus();
    // Pack `index` for a rewarded video; only the pack the combo stands at.
    void OnClaim(int index);

    void BindLayout(eng::ui::LayoutBinder& binder) override;

private:
    eng::Ref<ShopPanel> panel_;
    bool videoPending_ = false;
};

// Opened as "ShopPanel" with [previous panel: string, tab: ShopType]; without a tab it shows the
// gold tab. Bindings: backButton, ListButtons (elements with a ShopButton), goldPage, rubyPage
// (BuyShopPage), freePage (FreeShopPage). Settings: the sprites below.
class ShopPanel : public API::UI::BaseUIMenu {
public:
    static constexpr const char* kPanelClass = "ShopPanel";

    std::vector<eng::Ref<ShopButton>> ListButtons;
    eng::Ref<eng::ui::Button> backButton;
    eng::Ref<BuyShopPage> goldPage;
    eng::Ref<BuyShopPage> rubyPage;
    eng::Ref<FreeShopPage> freePage;
    std::string prevPanelName;

    std::string shopActive = "UI/TabButtonYellow";
    std::string shopDeactive = "UI/TabButtonGrey";
    std::string claimButtonSprite = "UI/ButtonGreen";
    std::string watchVideoButtonSprite = "UI/ButtonOrange";
    std::string disableButtonSprite = "UI/ButtonGrey";
    std::string packFreeActive = "UI/PackPanel";
    std::string packFreeDeactive = "UI/PackBg";
    std::string packFreeMarkActive = "UI/IconStar";
    std::string packFreeMarkDeactive = "UI/IconLock";

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    void ActiveShop(ShopType type);
    // The tab shown now, or nullopt.
    std::optional<ShopType> ActiveTab() const;
    void OnBack();

protected:
    void Awake() override;

private:
    std::optional<ShopType> active_;
};
