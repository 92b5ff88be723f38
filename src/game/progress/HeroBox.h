// HeroBox: one hero on the hero selection grid — its portrait, the outline and icon of its price
// kind, the locked look, the free-trial mark and the highlight.
#pragma once

#include <functional>
#include <string>

#include "game/combat/Hero.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/LayoutBinder.h"

namespace eng::ui {
class Button;
class Image;
}  // namespace eng::ui

// Layout component "HeroBox" on the box template's root: "heroAva", "buyTypeOutline",
// "buyTypeIcon" (Images), "lockPanel", "lockObject", "freeTrial", "selectedLight" (elements);
// its button is the Button on the same element. `onSelect` is what a press does (the owning
// panel's choice).
class HeroBox : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    Hero hero = Hero::Gomu;
    eng::Ref<eng::ui::Image> heroAva;
    eng::Ref<eng::ui::Image> buyTypeOutline;
    eng::Ref<eng::ui::Image> buyTypeIcon;
    eng::Ref<eng::GameObject> lockPanel;
    eng::Ref<eng::GameObject> lockObject;
    eng::Ref<eng::GameObject> freeTrial;
    eng::Ref<eng::GameObject> selectedLight;
    std::function<void(HeroBox&)> onSelect;

    void InitHeroBox(Hero boxHero, const std::string& ava, const std::string& outline,
                     const std::string& icon);
    // The locked look; the free-trial mark shows on a locked box when `trialAvailable`.
    void SetLockStatus(bool isLocked, bool trialAvailable);
    void SetLight(bool on);
    bool IsLit() const;

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
};
