// AchievementPanel: the daily quests and the achievements as two tabs of cards with progress
// bars; a card counted up to its target is claimed once for its gold or ruby.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/progress/QuestData.h"
#include "game/progress/QuestType.h"
#include "game/ui/BaseUIMenu.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui
class QuestCard;

// One list of quests and its cards. Layout component "MainQuest": "questData" (the list's asset
// path), "questCardTemplate" (the layout path of one card), "cardsContainer" (where the cards
// go), "ClaimButtonSprites" and "CardSprites" (two sprite ids each: claimable, not).
//
// A claim marks the quest claimed first and pays at once, so the header shows the payout as the
// coins set off and a claim is never lost to a flight that does not land; the coins fly from
// the header's effect when there is one. A quest that is not claimable (already claimed, or
// short of its target) pays nothing whatever is pressed.
class MainQuest : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    std::string questDataPath;
    std::string questCardTemplate = "UI/Quest/QuestCard";
    eng::Ref<eng::GameObject> cardsContainer;
    std::vector<std::string> ClaimButtonSprites{"UI/ButtonGreen", "UI/ButtonGrey"};
    std::vector<std::string> CardSprites{"UI/QuestCardPanel", "UI/QuestCardBg"};
    std::vector<eng::Ref<QuestCard>> currentQuestCards;

    void InitQuestCard();
    void ResetQuestCardStatus();
    void ResetStatus(QuestCard& card);
    void ClaimQuestReward(QuestCard& card);
    const QuestData* Quests() const { return questDatas_.get(); }

    void BindLayout(eng::ui::LayoutBinder& binder) override;

private:
    std::shared_ptr<const QuestData> questDatas_;
};

// A tab. Layout component "SelectQuestButton": "questType" ("Achievement", "DailyQuest"),
// "mainQuest" (the section element), "buttonSprites" (active, inactive).
class SelectQuestButton : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    QuestType type = QuestType::DailyQuest;
    eng::Ref<eng::GameObject> mainQuest;
    std::vector<std::string> buttonSprites{"UI/TabButtonYellow", "UI/TabButtonGrey"};

    void Active(bool isActive);
    void BindLayout(eng::ui::LayoutBinder& binder) override;
};

// Opened as "AchievementPanel" with [previous panel: string, tab: QuestType]; without a tab it
// shows the daily quests. Bindings: dailyQuest, achievementQuest (MainQuest), BackButton,
// listSelectButton (SelectQuestButton elements).
class AchievementPanel : public API::UI::BaseUIMenu {
public:
    static constexpr const char* kPanelClass = "AchievementPanel";

    eng::Ref<MainQuest> dailyQuest;
    eng::Ref<MainQuest> achievementQuest;
    eng::Ref<eng::ui::Button> BackButton;
    std::vector<eng::Ref<SelectQuestButton>> listSelectButton;
    bool isInit = false;
    std::string prevPanelName;

    void Init(const API::UI::UIParams& parameters) override;
    void BindLayout(eng::ui::LayoutBinder& binder) override;

    void SelectQuest(QuestType type);
    void OnBack();

protected:
    void Awake() override;
};
