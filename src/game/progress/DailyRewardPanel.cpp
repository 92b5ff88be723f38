/*
 * Shows the week's cards, pays today's reward once and returns to home. Awake pairs each bound
 * card with its calendar day and fills in the amounts and icons; LayOut then sets the looks from
 * the saved day and claim flag each time the panel is initialised. A claim moves the saved state
 * on first, then Claim hands the amounts to the reward popup, whose finish callback closes this
 * panel and opens home.
 */
#include "game/progress/DailyRewardPanel.h"

#include <string>

#include "game/online/AdManager.h"
#include "game/progress/DailyCard.h"
#include "game/progress/EconomyUI.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Gold comes first in the mixed form: 500 gold with 10 ruby reads "500 + 10". The default branch
// is gold_free, as the calendar's Read refuses other kinds.
std::string AmountText(const DailyRewardData& d) {
    switch (d.type) {
        case ItemRewardType::ruby_gold_free:
            return std::to_string(d.goldValue) + " + " + std::to_string(d.gemValue);
        case ItemRewardType::ruby_free:
            return std::to_string(d.gemValue);
        default:
            return std::to_string(d.goldValue);
    }
}

const char* IconOf(const DailyRewardData& d) {
    switch (d.type) {
        case ItemRewardType::ruby_gold_free:
            return "UI/IconChest";
        case ItemRewardType::ruby_free:
            return "UI/IconRuby";
        default:
            return "UI/IconGold";
    }
}

}  // namespace

void DailyRewardPanel::BindLayout(eng::ui::LayoutBinder& binder) {
    BaseUIMenu::BindLayout(binder);
    binder.Bind("claimButton", claimButton);
    binder.BindOptional("backButton", backButton);
    binder.BindList("cardsInfo", cards_);
    auto& f = binder.Fields();
    f.Optional("activeSprite", activeSprite, activeSprite);
    f.Optional("deactiveSprite", deactiveSprite, deactiveSprite);
    f.Optional("activeSpriteBig", activeSpriteBig, activeSpriteBig);
    f.Optional("deactiveSpriteBig", deactiveSpriteBig, deactiveSpriteBig);
}

void DailyRewardPanel::Awake() {
    calendar_ =
        GetWorld().GetServices().resources->Load<DailyRewardCalendar>(DailyRewardCalendar::kPath);
    if (!calendar_)
        eng::Log::Error("DailyRewardPanel: no calendar; the days pay nothing");
    // Needs cards_ already filled by BindLayout. A card beyond the calendar's last day keeps a
    // null cardData and whatever text and icon its layout gave it.
    for (std::size_t i = 0; i < cards_.size(); ++i) {
        CardInfo info;
        info.cardDay = static_cast<int>(i) + 1;
        info.cardPanel = cards_[i];
        // Points into the calendar's own vector, so calendar_ must be held for as long as
        // cardsInfo is used.
        if (calendar_ && i < calendar_->days.size())
            info.cardData = &calendar_->days[i];
        if (DailyCard* card = info.cardPanel.Get(); card && info.cardData) {
            economy::SetText(card->rewardValue, AmountText(*info.cardData));
            if (eng::ui::Image* icon = card->rewardIcon.Get())
                icon->sprite = IconOf(*info.cardData);
        }
        cardsInfo.push_back(info);
    }
    economy::OnClick(claimButton, [this] { OnClickButtonClaim(); });
    economy::OnClick(backButton, [this] { OnBackButtonClicked(); });
    if (GameDataManager* data = GameDataManager::Ins())
        day = data->CurrentDailyRewardDay();
}

void DailyRewardPanel::Init(const API::UI::UIParams& parameters) {
    BaseUIMenu::Init(parameters);
    // The banner strip would lie over the claim button on wide phones; home shows it again.
    if (API::Ads::AdManager* ads = API::Ads::AdManager::Ins())
        ads->HideBanner();
    LayOut();
}

void DailyRewardPanel::LayOut() {
    GameDataManager* data = GameDataManager::Ins();
    if (!data)
        return;
    day = data->CurrentDailyRewardDay();
    const bool canClaim = data->CanClaimDailyReward();
    // With day 3 claimable, cards 1 and 2 are claimed, 3 is available and the rest are not yet.
    // Once it is claimed the saved day is 4, so card 3 shows claimed and card 4 waits as not yet.
    for (const CardInfo& info : cardsInfo) {
        DailyCard* card = info.cardPanel.Get();
        if (!card)
            continue;
        DailyCard::Look look = DailyCard::Look::NotYet;
        // Right after day 7 was claimed the cycle has wrapped to 1 with nothing claimable: the
        // whole week shows claimed until the next daily reset.
        if (day < 2 && !(day == 1 && canClaim))
            look = DailyCard::Look::Claimed;
        else if (info.cardDay < day)
            look = DailyCard::Look::Claimed;
        else if (info.cardDay == day && canClaim)
            look = DailyCard::Look::Available;
        const bool big = info.cardDay == kDays;
        card->SetLook(look, big ? activeSpriteBig : activeSprite,
                      big ? deactiveSpriteBig : deactiveSprite);
    }
    economy::Show(claimButton, canClaim);
}

void DailyRewardPanel::OnClickButtonClaim() {
    economy::PlayClick();
    GameDataManager* data = GameDataManager::Ins();
    if (!data || !data->CanClaimDailyReward())
        return;
    // Kept before the day moves on, because the card lookup below needs the day being paid.
    const int today = data->CurrentDailyRewardDay();
    // Marked claimed before anything is paid, so nothing that follows can claim it again.
    data->SetCanClaimDailyReward(false);
    data->SetCurrentDailyRewardDay(today + 1);
    // Read back rather than computed, since the setter wraps: after day 7 it is given 8 and stores
    // 1.
    day = data->CurrentDailyRewardDay();
    economy::Show(claimButton, false);
    for (const CardInfo& info : cardsInfo) {
        if (info.cardDay == today) {
            if (info.cardData)
                Claim(*info.cardData);
            return;
        }
    }
    eng::Log::Warning("DailyRewardPanel: no card for day {}; nothing paid", today);
}

// Fills only the amounts the kind pays, so the popup gets 0 for the other: a ruby_free day of 5
// opens with gold 0 and ruby 5.
void DailyRewardPanel::Claim(const DailyRewardData& item) {
    int gold = 0, ruby = 0;
    switch (item.type) {
        case ItemRewardType::ruby_gold_free:
            gold = item.goldValue;
            ruby = item.gemValue;
            if (GameDataManager* data = GameDataManager::Ins()) {
                data->AddGold(gold);
                data->AddRuby(ruby);
            }
            break;
        case ItemRewardType::ruby_free:
            ruby = item.gemValue;
            break;
        case ItemRewardType::gold_free:
            gold = item.goldValue;
            break;
        default:
            return;
    }
    // The callback runs later, when this panel may be gone, so it goes through a ref and then does
    // nothing.
    eng::Ref<DailyRewardPanel> self(this);
    economy::OpenReward(item.type, gold, ruby, [self] {
        if (DailyRewardPanel* panel = self.Get())
            panel->OnClaimFinish();
    });
}

// Reached from the popup's finish and from the back button. After CloseUI it uses only the
// manager, not this panel.
void DailyRewardPanel::OnClaimFinish() {
    if (UICanvasManager* manager = economy::Panels("go home")) {
        manager->CloseUI(*this);
        manager->OpenUI(PanelNames::HOME_PANEL);
    }
}

void DailyRewardPanel::OnBackButtonClicked() {
    economy::PlayClick();
    OnClaimFinish();
}
