// DailyCard: one day of the daily-reward calendar — its background, the reward's icon and
// amount, and the claimed mark.
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

// Layout component "DailyCard": "cardImage" (the card's Image; default the one on this
// element), "rewardIcon" (Image), "rewardValue" (Text), "claimedBox" (any element).
class DailyCard : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    enum class Look { Claimed, Available, NotYet };

    eng::Ref<eng::ui::Image> cardImage;
    eng::Ref<eng::ui::Image> rewardIcon;
    eng::Ref<eng::ui::Text> rewardValue;
    eng::Ref<eng::GameObject> claimedBox;

    // Claimed: the inactive sprite, no icon or amount, the mark. Available: the active sprite,
    // icon and amount. Not yet: the inactive sprite, icon and amount.
    void SetLook(Look look, const std::string& activeSprite, const std::string& inactiveSprite);

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
};
