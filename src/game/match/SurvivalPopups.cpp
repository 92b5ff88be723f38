/*
 * Drives three popups around the survival data: one sells chances, one only informs and one lists
 * the rewards of each tier. BindLayout has to run before Awake, because Awake hooks its listeners
 * to the bound buttons. The purchase popup looks up the shared SurvivalModeData instance on Init
 * and again on the click, and after a purchase has the survival panel rewrite its fight button.
 * The reward rows are built once in Awake from static tier tables, so they need no data instance.
 */
#include "game/match/SurvivalPopups.h"

#include <string>

#include "game/match/ModePanelParts.h"
#include "game/match/SurvivalModeData.h"
#include "game/match/SurvivalPanel.h"
#include "game/ui/UILinks.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using P = ModePanelParts;

// The listener holds the popup by reference, so the popup must live as long as the button can be
// clicked; callers pass a button from their own layout.
void CloseOnClick(Popup& popup, const eng::Ref<eng::ui::Button>& button) {
    P::OnClick(button, [&popup] {
        UILinks::PlayClickSound();
        popup.ClosePopup();
    });
}

}  // namespace

void BuyMoreSurvivalChancePopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("closeButton", closeButton);
    binder.Bind("purchaseButton", purchaseButton);
    binder.Bind("purchaseButtonText", purchaseButtonText);
    binder.Bind("haveChanceHolder", haveChanceHolder);
    binder.Bind("valueText", valueText);
    binder.Bind("noChanceHolder", noChanceHolder);
    binder.Bind("chanceRemainText", chanceRemainText);
}

void BuyMoreSurvivalChancePopup::Awake() {
    CloseOnClick(*this, closeButton);
    P::OnClick(purchaseButton, [this] { OnPurchaseClick(); });
}

void BuyMoreSurvivalChancePopup::Init(const API::UI::UIParams& parameters) {
    Popup::Init(parameters);
    Refresh();
}

void BuyMoreSurvivalChancePopup::Refresh() {
    const SurvivalModeData* data = SurvivalModeData::Ins();
    // Without a data instance the count is 0, and the popup takes its "Close" form.
    const int left = data ? data->SurvivalChanceBuyRemain() : 0;
    P::SetText(chanceRemainText, "REMAINING PURCHASE: " + std::to_string(left) + "/" +
                                     std::to_string(SurvivalModeData::MaximumBuyChancePerDay));
    P::SetText(purchaseButtonText, left > 0 ? "Purchase" : "Close");
    P::Show(haveChanceHolder.Get(), left > 0);
    P::Show(noChanceHolder.Get(), left <= 0);
    // A count above 0 also proves that `data` is not null, which makes this the only branch that
    // may read the price.
    if (left > 0)
        P::SetText(valueText, std::to_string(data->CurrentPriceChance()));
}

void BuyMoreSurvivalChancePopup::OnPurchaseClick() {
    UILinks::PlayClickSound();
    SurvivalModeData* data = SurvivalModeData::Ins();
    // A missing data instance or a false from BuyChance ends in a plain close, and the fight
    // button keeps its text.
    if (!data || !data->BuyChance()) {
        ClosePopup();
        return;
    }
    ClosePopup();
    if (SurvivalPanel* panel = SurvivalPanel::Ins())
        panel->SetFightButtonText();
}

void SurvivalInfoPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("closeButton", closeButton);
}

void SurvivalInfoPopup::Awake() {
    CloseOnClick(*this, closeButton);
}

void SurvivalRewardPopup::SurvivalRewardRow::onUpdateItem(int index) {
    P::SetText(ranking, std::string(SurvivalModeData::TierText(index)));
    // Guards the reward arrays. For -1 or tierCount, `i` falls back to 0 merely to stay a valid
    // index; both reward texts test `tier` again and are left blank.
    const bool tier = index >= 0 && index < SurvivalModeData::tierCount;
    const auto i = static_cast<std::size_t>(tier ? index : 0);
    P::SetText(goldReward, tier ? std::to_string(SurvivalModeData::GoldReward[i]) : "");
    P::SetText(gemReward, tier ? std::to_string(SurvivalModeData::GemReward[i]) : "");
}

void SurvivalRewardPopup::BindLayout(eng::ui::LayoutBinder& binder) {
    Popup::BindLayout(binder);
    binder.Bind("topCloseButton", topCloseButton);
    binder.Bind("closeButton", closeButton);
    binder.Bind("rewardList", rewardList);
    binder.Fields().Optional("rowLayout", rowLayout, rowLayout);
}

void SurvivalRewardPopup::Awake() {
    CloseOnClick(*this, topCloseButton);
    CloseOnClick(*this, closeButton);
    // A missing list gives no rows at all. A failed spawn ends the loop, since the remaining rows
    // would use the same layout.
    for (int i = 0; rewardList && i < SurvivalModeData::tierCount; ++i) {
        eng::GameObject* row =
            P::Spawn(GetWorld(), rowLayout, rewardList->gameObject().transform());
        if (!row)
            break;
        SurvivalRewardRow r;
        r.ranking = P::Find<eng::ui::Text>(*row, "ranking");
        r.goldReward = P::Find<eng::ui::Text>(*row, "goldReward");
        r.gemReward = P::Find<eng::ui::Text>(*row, "gemReward");
        r.onUpdateItem(i);
        rows.push_back(r);
    }
}
