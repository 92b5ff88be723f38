// ShopPackParts: the parts of one shop pack as a layout component — the timed free or video pack
// of the gold and ruby pages (CollectFreePack) and a daily combo pack (AdsPack).
#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui
class Timer;

// Layout component "CollectFreePack": "timer" (an element with a Timer), "collectButton",
// "normalText" (the label shown when ready), "adsImage" (the video icon; video packs only).
// "buttonImage" defaults to the collect button's own Image.
class CollectFreePack : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    eng::Ref<Timer> timer;
    eng::Ref<eng::ui::Button> collectButton;
    eng::Ref<eng::ui::Image> buttonImage;
    eng::Ref<eng::ui::Image> adsImage;
    eng::Ref<eng::GameObject> normalText;

    // buttonImage, else the collect button's Image; may be null.
    eng::ui::Image* ButtonImage() const;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
};

// Layout component "AdsPack": "packIndex" (0, 1 or 2), "packHolderImage" (default this
// element's Image), "markImage", "rewardImage", "rewardText", "claimButton", "adsImage",
// "buttonText"; "buttonImage" defaults to the claim button's Image.
class AdsPack : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    int packIndex = 0;
    eng::Ref<eng::ui::Image> packHolderImage;
    eng::Ref<eng::ui::Image> markImage;
    eng::Ref<eng::ui::Image> rewardImage;
    eng::Ref<eng::ui::Text> rewardText;
    eng::Ref<eng::ui::Button> claimButton;
    eng::Ref<eng::ui::Image> buttonImage;
    eng::Ref<eng::ui::Image> adsImage;
    eng::Ref<eng::ui::Text> buttonText;

    // packHolderImage, else this element's Image; buttonImage, else the claim button's.
    eng::ui::Image* HolderImage() const;
    eng::ui::Image* ButtonImage() const;

    void BindLayout(eng::ui::LayoutBinder& binder) override;
};
