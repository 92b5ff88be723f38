/*
 * Fills a wheel slot's icon and amount, and cancels the parent's turn at start and again in each
 * late update, after the frame's ordinary updates have moved things.
 */
#include "game/progress/SpineRewardItem.h"

#include "game/progress/EconomyUI.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void SpineRewardItem::SetUp(const std::string& iconSprite, int quantities) {
    if (eng::ui::Image* icon = mainIcon.Get())
        icon->sprite = iconSprite;
    economy::SetText(quantitiesText, std::to_string(quantities));
}

void SpineRewardItem::Level() {
    eng::Transform& t = transform();
    // Parent at 30, local at -30: the two add up to 0. Without a parent the rotation is left
    // alone.
    if (const eng::Transform* parent = t.Parent())
        t.localRotation = -parent->Rotation();
}

void SpineRewardItem::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Bind("mainIcon", mainIcon);
    binder.Bind("quantitiesText", quantitiesText);
    binder.WarnUnknownFields({"mainIcon", "quantitiesText"});
}
