/*
 * Fills the references of the shop's timed and daily packs from a layout and finds the Image to
 * paint on each. The image getters work out their fallback on each call and store nothing, so an
 * optional reference the layout leaves out stays empty.
 */
#include "game/progress/ShopPackParts.h"

#include "game/progress/Timer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CollectFreePack::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Bind("timer", timer);
    binder.Bind("collectButton", collectButton);
    binder.BindOptional("buttonImage", buttonImage);
    // Decides the kind of pack: BuyShopPage::StartTimeFree treats a pack with this icon as a video
    // pack and one without it as a free pack.
    binder.BindOptional("adsImage", adsImage);
    binder.Bind("normalText", normalText);
    binder.WarnUnknownFields({"timer", "collectButton", "buttonImage", "adsImage", "normalText"});
}

namespace {

// The bound image wins, then the Image on the button's own element. Null when there is no button
// or it carries no Image, so callers must check.
eng::ui::Image* Own(const eng::Ref<eng::ui::Image>& image,
                    const eng::Ref<eng::ui::Button>& button) {
    if (eng::ui::Image* i = image.Get())
        return i;
    return button ? button->gameObject().GetComponent<eng::ui::Image>() : nullptr;
}

}  // namespace

eng::ui::Image* CollectFreePack::ButtonImage() const {
    return Own(buttonImage, collectButton);
}

void AdsPack::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Fields().Field("packIndex", packIndex);
    binder.BindOptional("packHolderImage", packHolderImage);
    binder.Bind("markImage", markImage);
    binder.Bind("rewardImage", rewardImage);
    binder.Bind("rewardText", rewardText);
    binder.Bind("claimButton", claimButton);
    binder.BindOptional("buttonImage", buttonImage);
    binder.Bind("adsImage", adsImage);
    binder.Bind("buttonText", buttonText);
    binder.WarnUnknownFields({"packIndex", "packHolderImage", "markImage", "rewardImage",
                              "rewardText", "claimButton", "buttonImage", "adsImage",
                              "buttonText"});
}

eng::ui::Image* AdsPack::HolderImage() const {
    if (eng::ui::Image* i = packHolderImage.Get())
        return i;
    return gameObject().GetComponent<eng::ui::Image>();
}

eng::ui::Image* AdsPack::ButtonImage() const {
    return Own(buttonImage, claimButton);
}
