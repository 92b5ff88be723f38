/*
 * Fills one quest card in two steps: SetData stores the quest and writes its fixed parts, and
 * SetStatus draws progress and claim state against the stored quest. SetData therefore comes
 * first, or SetStatus would measure against the default quest with a target of 1. The card decides
 * nothing about claiming; its caller passes in the flags and the sprites that go with them.
 */
#include "game/progress/QuestCard.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/progress/EconomyUI.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void QuestCard::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Bind("Title", Title);
    binder.Bind("ProgressText", ProgressText);
    binder.Bind("RewardQuantities", RewardQuantities);
    binder.Bind("ProgressImage", ProgressImage);
    binder.Bind("RewardIcon", RewardIcon);
    binder.BindOptional("CardImages", CardImages);
    binder.BindOptional("RewardFrame", RewardFrame);
    binder.Bind("Tick", Tick);
    binder.Bind("RewardButton", RewardButton);
    // The current value doubles as the default, so a layout without this field keeps the two
    // sprites set in the class.
    binder.Fields().Optional("rewardSprites", rewardSprites, rewardSprites);
    // SetStatus indexes entries 0 and 1 without a check, so a shorter list is reported here.
    if (rewardSprites.size() < 2)
        binder.Fail("rewardSprites", "needs two sprites");
    binder.WarnUnknownFields({"Title", "ProgressText", "RewardQuantities", "ProgressImage",
                              "RewardIcon", "CardImages", "RewardFrame", "Tick", "RewardButton",
                              "rewardSprites"});
}

void QuestCard::SetData(const QuestDataItem& item) {
    // A copy, so the card does not depend on the list the quest came from.
    data = item;
    economy::SetText(Title, item.Title);
    economy::SetText(RewardQuantities, std::to_string(item.rewardItem.value));
    if (eng::ui::Image* icon = RewardIcon.Get())
        icon->sprite = item.rewardItem.icon;
}

void QuestCard::SetStatus(int progress, const std::string& buttonSprite,
                          const std::string& cardSprite, bool canClaim, bool isClaimed) {
    // Progress past the target is shown as complete: 7 of 5 reads "5/5" with a full bar.
    const int shown = std::min(progress, data.target);
    economy::SetText(ProgressText, fmt::format("{}/{}", shown, data.target));
    // The lower bound keeps a negative count from giving a negative fill. The division relies on a
    // target of at least 1, which QuestDataItem::Read enforces.
    if (eng::ui::Image* bar = ProgressImage.Get())
        bar->fillAmount = static_cast<float>(std::max(shown, 0)) / static_cast<float>(data.target);
    if (eng::ui::Button* button = RewardButton.Get()) {
        if (auto* image = button->gameObject().GetComponent<eng::ui::Image>())
            image->sprite = buttonSprite;
        button->interactable = canClaim;
    }
    eng::ui::Image* card =
        CardImages ? CardImages.Get() : gameObject().GetComponent<eng::ui::Image>();
    if (card)
        card->sprite = cardSprite;
    // The button and the tick replace each other; an unclaimed quest short of its target keeps its
    // button visible but not clickable.
    economy::Show(RewardButton, !isClaimed);
    economy::Show(Tick, isClaimed);
    if (eng::ui::Image* frame = RewardFrame.Get())
        frame->sprite =
            data.rewardItem.type == ItemRewardType::gold_free ? rewardSprites[1] : rewardSprites[0];
}
