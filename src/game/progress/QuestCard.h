// QuestCard: one quest on the quest panel — title, progress bar and count, the reward, and the
// claim button or the claimed tick.
#pragma once

#include <string>
#include <vector>

#include "game/progress/QuestData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

// Layout component "QuestCard" on the card template's root: "Title", "ProgressText",
// "RewardQuantities" (Texts), "ProgressImage" (a filled Image), "RewardIcon", "RewardFrame"
// (Images), "Tick", "RewardButton"; "CardImages" defaults to the root's Image; "rewardSprites"
// (two sprite ids: ruby and other rewards, gold rewards).
class QuestCard : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    eng::Ref<eng::ui::Text> Title;
    eng::Ref<eng::ui::Text> ProgressText;
    eng::Ref<eng::ui::Text> RewardQuantities;
    eng::Ref<eng::ui::Image> ProgressImage;
    eng::Ref<eng::ui::Image> RewardIcon;
    eng::Ref<eng::ui::Image> CardImages;
    eng::Ref<eng::ui::Image> RewardFrame;
    eng::Ref<eng::GameObject> Tick;
    eng::Ref<eng::ui::Button> RewardButton;
    std::vector<std::string> rewardSprites{"UI/QuestRewardFrame", "UI/QuestRewardFrameBright"};
    QuestDataItem data;

    void SetData(const QuestDataItem& item);
    void SetStatus(int progress, const std::string& buttonSprite, const std::string& cardSprite,
                   bool canClaim, bool isClaimed);

    void BindLayout(eng::ui::LayoutBinder& binder) override;
};
