// SurvivalPopups: the small popups of the survival panel — buying more chances, the info text,
// and the ranking reward tiers.
#pragma once

#include <string_view>
#include <vector>

#include "game/ui/Popup.h"
#include "platform/engine/Ref.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class RectTransform;
class Text;
}  // namespace eng::ui

// "SurvivalBuyMoreChancePopup": the purchases left today with the price of the next; purchase
// moves one to the usable chances and refreshes the survival panel's fight button. With none
// left the button only closes.
class BuyMoreSurvivalChancePopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "BuyMoreSurvivalChancePopup";

    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::Button> purchaseButton;
    eng::Ref<eng::ui::Text> purchaseButtonText;
    eng::Ref<eng::GameObject> haveChanceHolder;
    eng::Ref<eng::ui::Text> valueText;
    eng::Ref<eng::GameObject> noChanceHolder;
    eng::Ref<eng::ui::Text> chanceRemainText;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
    void Init(const API::UI::UIParams& parameters) override;
    void OnPurchaseClick();

protected:
    void Awake() override;

private:
    void Refresh();
};

// "SurvivalInfoPopup": how survival works; its close button closes it.
class SurvivalInfoPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "SurvivalInfoPopup";

    eng::Ref<eng::ui::Button> closeButton;

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
};

// "SurvivalRewardPopup": one row per ranking tier (the sub-layout in "rowLayout", filled by
// SurvivalRewardRow) under `rewardList`; both close buttons close it.
class SurvivalRewardPopup : public Popup {
public:
    static constexpr std::string_view kPanelClass = "SurvivalRewardPopup";

    // One list row.
    struct SurvivalRewardRow {
        eng::Ref<eng::ui::Text> ranking;
        eng::Ref<eng::ui::Text> goldReward;
        eng::Ref<eng::ui::Text> gemReward;
        // Fills the row for tier `index` (an index past the tiers shows an empty rank).
        void onUpdateItem(int index);
    };

    eng::Ref<eng::ui::Button> topCloseButton;
    eng::Ref<eng::ui::Button> closeButton;
    eng::Ref<eng::ui::RectTransform> rewardList;
    std::string rowLayout = "UI/Survival/RewardRow";
    std::vector<SurvivalRewardRow> rows;

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
};
