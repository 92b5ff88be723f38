/*
 * Draws one calendar day in one of three looks by choosing a background sprite and switching the
 * icon, amount and claimed mark.
 */
#include "game/progress/DailyCard.h"

#include "game/progress/EconomyUI.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void DailyCard::SetLook(Look look, const std::string& activeSprite,
                        const std::string& inactiveSprite) {
    if (eng::ui::Image* image = cardImage.Get())
        image->sprite = look == Look::Available ? activeSprite : inactiveSprite;
    // One flag drives all three parts, so SetLook never leaves the mark showing together with the
    // icon or amount.
    const bool claimed = look == Look::Claimed;
    economy::Show(rewardIcon, !claimed);
    economy::Show(rewardValue, !claimed);
    economy::Show(claimedBox, claimed);
}

void DailyCard::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.BindOptional("cardImage", cardImage);
    binder.Bind("rewardIcon", rewardIcon);
    binder.Bind("rewardValue", rewardValue);
    binder.Bind("claimedBox", claimedBox);
    binder.WarnUnknownFields({"cardImage", "rewardIcon", "rewardValue", "claimedBox"});
}

// An image that is already set is kept; the lookup fills only an empty ref.
void DailyCard::Awake() {
    if (!cardImage)
        cardImage = gameObject().GetComponent<eng::ui::Image>();
}
