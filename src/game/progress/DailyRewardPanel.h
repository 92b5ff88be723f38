// DailyRewardPanel: the seven-day login calendar — today's card claimable once a day, the cycle
// moving on with each claim and starting again after the seventh day.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/progress/DailyRewardData.h"
#include "game/ui/BaseUIMenu.h"
#include "platform/engine/Ref.h"

namespace eng::ui {
class Button;
}
class DailyCard;

// Opened as "DailyRewardPanel" with no parameters. The days' rewards come from the calendar
// asset (DailyRewardCalendar::kPath); the cards are the children of "cardsInfo", day 1 first.
// The day and whether it is claimable are the saved data's (CurrentDailyRewardDay,
// CanClaimDailyReward); a claim is refused unless today's reward is still claimable, so a
// second tap never pays the next day too.
//
// Layout settings: "activeSprite", "deactiveSprite" (days 1 to 6), "activeSpriteBig",
// "deactiveSpriteBig" (day 7). Bindings: claimButton, backButton (optional), cardsInfo.
class DailyRewardPanel : public API::UI::BaseUIMenu {
public:
    static constexpr const char* kPanelClass = "DailyRewardPanel";
    static constexpr int kDays = 7;

    struct CardInfo {
        int cardDay = 0;
        const DailyRewardData* cardData = nullptr;  // null when the calendar lacks the day
        eng::Ref<DailyCard> cardPanel;
    };

    std::vector<CardInfo> cardsInfo;
    std::string activeSprite = "UI/DailyCardPanel";
    std::string deactiveSprite = "UI/DailyCardBg";
    std::string activeSpriteBig = "UI/DailyBigPanel";
    std::string deactiveSpriteBig = "UI/DailyBigBg";
    eng::Ref<eng::ui::Button> claimButton;
    eng::Ref<eng::ui::Button> backButton;
    int day = 1;

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    // The cards and the claim button for the stored day.
    void LayOut();
    void OnClickButtonClaim();
    void OnBackButtonClicked();
    // Hands one day's reward to the reward popup (ruby_gold_free is paid here: the popup only
    // shows that kind).
    void Claim(const DailyRewardData& item);
    void OnClaimFinish();

protected:
    void Awake() override;

private:
    std::vector<eng::Ref<DailyCard>> cards_;
    std::shared_ptr<const DailyRewardCalendar> calendar_;
};
