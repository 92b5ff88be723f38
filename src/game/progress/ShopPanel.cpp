/*
 * Runs the shop: switches its tabs, shows which packs can be taken, and pays out claims. Awake
 * wires the tabs and gives each page this panel through Setup; the pages read their button and
 * pack sprites from it. Init then refreshes the combo and picks the tab. Each claim checks the
 * saved state in GameDataManager, moves that state on, and only then opens the reward. Video
 * claims check it again on completion, since it can change while the video plays.
 */
#include "game/progress/ShopPanel.h"

#include <array>

#include "game/progress/Constants.h"
#include "game/progress/EconomyUI.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/OfferClock.h"
#include "game/progress/ShopPackParts.h"
#include "game/progress/Timer.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

constexpr std::string_view kPanel = "ShopPanel";

constexpr std::array<eng::EnumName<ShopType>, 3> kShopTypes{{
    {"Coin", ShopType::Coin},
    {"Gem", ShopType::Gem},
    {"Free", ShopType::Free},
}};

// Accepts null because the packs' image getters return null when the layout offers no Image.
void SetSprite(eng::ui::Image* image, const std::string& sprite) {
    if (image)
        image->sprite = sprite;
}

void SetGrey(const eng::Ref<eng::ui::Image>& image, bool grey) {
    if (eng::ui::Image* i = image.Get())
        i->grey = grey;
}

// The seconds left of a saved clock, as a countdown shows them: never over one period.
int Left(void (GameDataManager::*ask)(const GameDataManager::TimeLeftCallback&) const, int period) {
    GameDataManager* data = GameDataManager::Ins();
    // Without saved data a whole period counts as left, so the packs show as waiting and claims
    // are refused.
    if (!data)
        return period;
    // The callback writes into this local, which is read on the next statement, so the getter has
    // to call back before it returns.
    int left = 0;
    (data->*ask)([&left](int s) { left = s; });
    return economy::CappedSecondsLeft(left, period);
}

}  // namespace

// --- tabs ---

void ShopButton::Active(const std::string& sprite) {
    SetSprite(gameObject().GetComponent<eng::ui::Image>(), sprite);
    economy::Show(mainShop, true);
}

void ShopButton::DeActive(const std::string& sprite) {
    SetSprite(gameObject().GetComponent<eng::ui::Image>(), sprite);
    economy::Show(mainShop, false);
}

void ShopButton::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Fields().Field("shopType", type, kShopTypes);
    binder.Bind("mainShop", mainShop);
    binder.WarnUnknownFields({"shopType", "mainShop"});
}

// --- gold and ruby pages ---

void BuyShopPage::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Fields().Field("shopType", shopType, kShopTypes);
    binder.BindOptional("shopNotice", shopNotice);
    binder.Bind("freePack", freePack);
    binder.Bind("freePackAds", freePackAds);
    binder.WarnUnknownFields({"shopType", "shopNotice", "freePack", "freePackAds"});
}

// Only Gem selects the ruby clock; any other type reads the gold one. Setup therefore binds no
// claims on a page that is neither Coin nor Gem.
int BuyShopPage::FreeLeft() const {
    return Left(
        IsGem() ? &GameDataManager::GetRubyFreeTimeLeft : &GameDataManager::GetGoldFreeTimeLeft,
        Constants::FREE_REWARD_COUNT_DOWN_TIME);
}

int BuyShopPage::AdsLeft() const {
    return Left(
        IsGem() ? &GameDataManager::GetRubyAdsTimeLeft : &GameDataManager::GetGoldAdsTimeLeft,
        Constants::FREE_REWARD_ADS_COUNT_DOWN_TIME);
}

void BuyShopPage::Setup(ShopPanel& panel) {
    panel_ = &panel;
    if (shopType != ShopType::Coin && shopType != ShopType::Gem)
        return;
    const eng::Ref<BuyShopPage> self(this);
    if (CollectFreePack* pack = freePack.Get()) {
        economy::OnClick(pack->collectButton, [this] { OnClaimFree(); });
        if (pack->timer) {
            // push_back adds a handler on each call, so Setup must run once per page, as Awake
            // does. The handler holds a Ref and looks the page up again, because the countdown may
            // end after the page is gone.
            pack->timer->onCountDownComplete.push_back([self] {
                if (BuyShopPage* p = self.Get())
                    p->UpdateFreePackStatus();
            });
        }
    }
    if (CollectFreePack* pack = freePackAds.Get()) {
        economy::OnClick(pack->collectButton, [this] { OnClaimAds(); });
        if (pack->timer) {
            pack->timer->onCountDownComplete.push_back([self] {
                if (BuyShopPage* p = self.Get())
                    p->UpdateFreeAdsPackStatus();
            });
        }
    }
    // Laid out after the handlers are bound, so a countdown started here already has its end
    // handler.
    UpdateFreePackStatus();
    UpdateFreeAdsPackStatus();
}

// Asks the saved clock again instead of taking the end of the countdown as proof. If the clock
// still has 5 seconds left, the pack counts those down rather than opening early.
void BuyShopPage::UpdateFreePackStatus() {
    if (CollectFreePack* pack = freePack.Get(); pack && pack->collectButton)
        StartTimeFree(*pack, FreeLeft());
}

void BuyShopPage::UpdateFreeAdsPackStatus() {
    if (CollectFreePack* pack = freePackAds.Get(); pack && pack->collectButton)
        StartTimeFree(*pack, AdsLeft());
}

// Puts a pack into its waiting or ready look. The look is one function of a ready flag, handed to
// the timer to apply; a pack without a timer gets it once, ready when second is 0 or less.
void BuyShopPage::StartTimeFree(CollectFreePack& pack, int second) {
    ShopPanel* panel = panel_.Get();
    const eng::Ref<CollectFreePack> packRef(&pack);
    const auto look = [this, panel, packRef](bool ready) {
        CollectFreePack* p = packRef.Get();
        if (!p || !panel)
            return;
        economy::Show(p->timer, !ready);
        economy::SetInteractable(p->collectButton, ready);
        economy::Show(p->normalText, ready);
        const bool video = static_cast<bool>(p->adsImage);
        if (video) {
            SetGrey(p->adsImage, !ready);
            SetSprite(p->ButtonImage(),
                      ready ? panel->watchVideoButtonSprite : panel->disableButtonSprite);
        } else {
            SetSprite(p->ButtonImage(),
                      ready ? panel->claimButtonSprite : panel->disableButtonSprite);
            // Only the free pack drives the tab's notice. A video pack leaves it alone, otherwise
            // the two packs on the page would overwrite each other's state.
            economy::Show(shopNotice, ready);
        }
    };
    if (Timer* timer = pack.timer.Get())
        timer->CountDown(second, look);
    else
        look(second <= 0);
}

// OpenReward takes the gold amount before the ruby amount, so the currency not paid is passed as
// 0.
void BuyShopPage::Pay() {
    if (IsGem())
        economy::OpenReward(ItemRewardType::ruby_free, 0, Constants::FREE_RUBY_REWARD);
    else
        economy::OpenReward(ItemRewardType::gold_free, Constants::FREE_GOLD_REWARD, 0);
}

void BuyShopPage::OnClaimFree() {
    economy::PlayClick();
    GameDataManager* data = GameDataManager::Ins();
    CollectFreePack* pack = freePack.Get();
    if (!data || !pack || FreeLeft() > 0)
        return;
    // The countdown look and the saved time are both set before Pay opens the reward, so a second
    // press finds time left on the clock and is refused.
    StartTimeFree(*pack, Constants::FREE_REWARD_COUNT_DOWN_TIME);
    if (IsGem())
        data->SetTimeGetFreeRuby(data->Now());
    else
        data->SetTimeGetFreeGold(data->Now());
    Pay();
}

void BuyShopPage::OnClaimAds() {
    economy::PlayClick();
    // The flag belongs to this page: it blocks a second video here but not one on the other
    // currency's page.
    if (videoPending_ || AdsLeft() > 0)
        return;
    // Set before the call, so that a callback run inside WatchRewardedVideo can clear it without
    // being overwritten afterwards.
    videoPending_ = true;
    const eng::Ref<BuyShopPage> self(this);
    const bool started = economy::WatchRewardedVideo(
        IsGem() ? "free_ads_Gem" : "free_ads_Coin",
        [self] {
            BuyShopPage* page = self.Get();
            GameDataManager* data = GameDataManager::Ins();
            CollectFreePack* pack = page ? page->freePackAds.Get() : nullptr;
            if (!pack || !data || page->AdsLeft() > 0)
                return;
            page->StartTimeFree(*pack, Constants::FREE_REWARD_ADS_COUNT_DOWN_TIME);
            if (page->IsGem())
                data->SetTimeGetRubyAds(data->Now());
            else
                data->SetTimeGetGoldAds(data->Now());
            page->Pay();
        },
        [self] {
            // Only this second callback releases the flag; the completion callback above returns
            // early in some cases and never touches it.
            if (BuyShopPage* page = self.Get())
                page->videoPending_ = false;
        });
    // A video that did not start releases the flag here instead of relying on a callback; a flag
    // left set would refuse further claims on this page.
    if (!started)
        videoPending_ = false;
}

// --- the daily combo ---

void FreeShopPage::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.BindOptional("shopNotice", shopNotice);
    binder.BindList("packList", packList);
    binder.WarnUnknownFields({"shopNotice", "packList"});
}

void FreeShopPage::Setup(ShopPanel& panel) {
    panel_ = &panel;
    // panel_ has to be set by now: CheckPackStatus returns without painting anything when it is
    // null.
    SetPackButtons();
    CheckPackStatus();
}

void FreeShopPage::SetPackButtons() {
    for (const auto& ref : packList) {
        AdsPack* pack = ref.Get();
        if (!pack)
            continue;
        // Reward and claim follow the packIndex from the layout, not the position in packList. Any
        // index other than 0 or 1 gets the third amount.
        const int index = pack->packIndex;
        economy::OnClick(pack->claimButton, [this, index] { OnClaim(index); });
        const int amount = index == 0   ? Constants::DAILY_COMBO_REWARD_1
                           : index == 1 ? Constants::DAILY_COMBO_REWARD_2
                                        : Constants::DAILY_COMBO_REWARD_3;
        economy::SetText(pack->rewardText, std::to_string(amount));
    }
}

void FreeShopPage::CheckPackStatus() {
    ShopPanel* panel = panel_.Get();
    GameDataManager* data = GameDataManager::Ins();
    if (!panel || !data)
        return;
    // The combo counts the packs already taken, so it is also the index of the open one. With c =
    // 1, pack 0 reads "Claimed", pack 1 is lit and can be pressed, and pack 2 is grey and reads
    // "Claim". Once c reaches TOTAL_DAILY_COMBO the notice goes.
    const int c = data->CurrentDailyRewardCombo();
    economy::Show(shopNotice, c < Constants::TOTAL_DAILY_COMBO);
    for (const auto& ref : packList) {
        AdsPack* pack = ref.Get();
        if (!pack)
            continue;
        const int i = pack->packIndex;
        const bool now = i == c;
        SetSprite(pack->HolderImage(), now ? panel->packFreeActive : panel->packFreeDeactive);
        SetSprite(pack->markImage.Get(),
                  now ? panel->packFreeMarkActive : panel->packFreeMarkDeactive);
        SetGrey(pack->rewardImage, !now);
        SetGrey(pack->adsImage, !now);
        // Pack 2 pays ruby and the others gold, as in OnClaim, so the amount takes the matching
        // colour; a pack that is not open is grey.
        if (eng::ui::Text* text = pack->rewardText.Get())
            text->color = !now ? grayColor : i == 2 ? gemColor : goldColor;
        SetSprite(pack->ButtonImage(),
                  now ? panel->watchVideoButtonSprite : panel->disableButtonSprite);
        economy::SetInteractable(pack->claimButton, now);
        economy::SetText(pack->buttonText, i < c ? "Claimed" : "Claim");
    }
}

void FreeShopPage::OnClaim(int index) {
    economy::PlayClick();
    GameDataManager* data = GameDataManager::Ins();
    // Refuses packs out of order. One flag serves the whole list, so a single combo video runs at
    // a time.
    if (!data || videoPending_ || data->CurrentDailyRewardCombo() != index)
        return;
    videoPending_ = true;
    const eng::Ref<FreeShopPage> self(this);
    const bool started = economy::WatchRewardedVideo(
        "free_reward_" + std::to_string(index),
        [self, index] {
            FreeShopPage* page = self.Get();
            GameDataManager* d = GameDataManager::Ins();
            // Another completion, or a new day, has moved the combo on: this one pays nothing.
            if (!page || !d || d->CurrentDailyRewardCombo() != index)
                return;
            // Moved on before the reward opens, so a repeated completion for the same index fails
            // the check above and pays nothing.
            d->SetCurrentDailyRewardCombo(index + 1);
            if (index == 0)
                economy::OpenReward(ItemRewardType::gold_free, Constants::DAILY_COMBO_REWARD_1, 0);
            else if (index == 1)
                economy::OpenReward(ItemRewardType::gold_free, Constants::DAILY_COMBO_REWARD_2, 0);
            else
                economy::OpenReward(ItemRewardType::ruby_free, 0, Constants::DAILY_COMBO_REWARD_3);
            // Repaints the whole list: the pack just paid turns to "Claimed" and the next one
            // opens.
            page->CheckPackStatus();
        },
        [self] {
            if (FreeShopPage* page = self.Get())
                page->videoPending_ = false;
        });
    if (!started)
        videoPending_ = false;
}

// --- the panel ---

void ShopPanel::BindLayout(eng::ui::LayoutBinder& binder) {
    BaseUIMenu::BindLayout(binder);
    binder.BindList("ListButtons", ListButtons);
    binder.Bind("backButton", backButton);
    binder.Bind("goldPage", goldPage);
    binder.Bind("rubyPage", rubyPage);
    binder.Bind("freePage", freePage);
    auto& f = binder.Fields();
    for (auto [key, sprite] :
         {std::pair{"shopActive", &shopActive}, std::pair{"shopDeactive", &shopDeactive},
          std::pair{"claimButtonSprite", &claimButtonSprite},
          std::pair{"watchVideoButtonSprite", &watchVideoButtonSprite},
          std::pair{"disableButtonSprite", &disableButtonSprite},
          std::pair{"packFreeActive", &packFreeActive},
          std::pair{"packFreeDeactive", &packFreeDeactive},
          std::pair{"packFreeMarkActive", &packFreeMarkActive},
          std::pair{"packFreeMarkDeactive", &packFreeMarkDeactive}}) {
        // The member's current value is also passed as the default, so a sprite the layout does
        // not set keeps the one from the header.
        f.Optional(key, *sprite, *sprite);
    }
}

void ShopPanel::Awake() {
    economy::OnClick(backButton, [this] { OnBack(); });
    for (const auto& ref : ListButtons) {
        ShopButton* tab = ref.Get();
        if (!tab)
            continue;
        if (auto* button = tab->gameObject().GetComponent<eng::ui::Button>()) {
            // Copied here, so the handler does not need the tab to exist when it is pressed.
            const ShopType type = tab->type;
            button->onClick.AddListener([this, type] {
                economy::PlayClick();
                ActiveShop(type);
            });
        }
    }
    // Must come before a refresh can work: CheckPackStatus, called from Init, does nothing until
    // Setup has given the page its panel.
    for (const auto* page : {&goldPage, &rubyPage}) {
        if (BuyShopPage* p = page->Get())
            p->Setup(*this);
    }
    if (FreeShopPage* p = freePage.Get())
        p->Setup(*this);
}

void ShopPanel::Init(const API::UI::UIParams& parameters) {
    BaseUIMenu::Init(parameters);
    API::UI::ReadParam(parameters, 0, prevPanelName, kPanel);
    // Starts from the tab shown last, so reopening the shop can keep it; gold is used only when no
    // tab is active. The second parameter can replace it.
    ShopType tab = active_.value_or(ShopType::Coin);
    API::UI::ReadParam(parameters, 1, tab, kPanel);
    // The combo moves on elsewhere too (the daily reset at a new start): lay it out again.
    if (FreeShopPage* p = freePage.Get())
        p->CheckPackStatus();
    ActiveShop(tab);
}

// Switches off every tab before switching one on, so at most one tab is active. The first tab of
// the asked kind wins; a second of the same kind stays off.
void ShopPanel::ActiveShop(ShopType type) {
    for (const auto& ref : ListButtons) {
        if (ShopButton* tab = ref.Get())
            tab->DeActive(shopDeactive);
    }
    // Cleared first so that a kind without a tab leaves ActiveTab at nullopt, matching the screen,
    // where each tab's page is hidden. The next Init then starts from gold.
    active_.reset();
    for (const auto& ref : ListButtons) {
        if (ShopButton* tab = ref.Get(); tab && tab->type == type) {
            tab->Active(shopActive);
            active_ = type;
            return;
        }
    }
    eng::Log::Warning("ShopPanel: no tab of kind {}", static_cast<int>(type));
}

std::optional<ShopType> ShopPanel::ActiveTab() const {
    return active_;
}

void ShopPanel::OnBack() {
    economy::PlayClick();
    UICanvasManager* manager = economy::Panels("close the shop");
    // Returning here keeps prevPanelName, so a later press can still go back to it.
    if (!manager)
        return;
    manager->CloseUI(*this);
    if (!prevPanelName.empty()) {
        const std::string previous = std::move(prevPanelName);
        // A moved-from string has no guaranteed content, so it is emptied explicitly. Doing this
        // before OpenUI means the name is used for one return only, even if opening that panel
        // leads back into this one.
        prevPanelName.clear();
        manager->OpenUI(previous);
    }
}
