/*
 * Dresses one box of the hero grid with what its owning panel hands over. The layout fills the
 * element references, InitHeroBox sets the hero and its sprites, and SetLockStatus and SetLight
 * then only switch elements on and off. A press travels the other way, to the panel through
 * onSelect.
 */
#include "game/progress/HeroBox.h"

#include "game/progress/EconomyUI.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

void HeroBox::BindLayout(eng::ui::LayoutBinder& binder) {
    binder.Bind("heroAva", heroAva);
    binder.Bind("buyTypeOutline", buyTypeOutline);
    binder.Bind("buyTypeIcon", buyTypeIcon);
    binder.Bind("lockPanel", lockPanel);
    binder.Bind("lockObject", lockObject);
    binder.Bind("freeTrial", freeTrial);
    binder.Bind("selectedLight", selectedLight);
    binder.WarnUnknownFields({"heroAva", "buyTypeOutline", "buyTypeIcon", "lockPanel", "lockObject",
                              "freeTrial", "selectedLight"});
}

void HeroBox::Awake() {
    if (auto* button = gameObject().GetComponent<eng::ui::Button>()) {
        // onSelect is looked up at press time, so the panel may set or replace it after Awake;
        // while it is empty a press does nothing.
        button->onClick.AddListener([this] {
            if (onSelect)
                onSelect(*this);
        });
    }
}

void HeroBox::InitHeroBox(Hero boxHero, const std::string& ava, const std::string& outline,
                          const std::string& icon) {
    hero = boxHero;
    gameObject().name = "HeroBox" + std::string(ToString(boxHero));
    if (eng::ui::Image* i = heroAva.Get())
        i->sprite = ava;
    if (eng::ui::Image* i = buyTypeOutline.Get())
        i->sprite = outline;
    if (eng::ui::Image* i = buyTypeIcon.Get())
        i->sprite = icon;
}

void HeroBox::SetLockStatus(bool isLocked, bool trialAvailable) {
    economy::Show(lockPanel, isLocked);
    economy::Show(lockObject, isLocked);
    economy::Show(buyTypeOutline, isLocked);
    // Both conditions count: an owned box (false, true) keeps the mark hidden.
    economy::Show(freeTrial, isLocked && trialAvailable);
}

void HeroBox::SetLight(bool on) {
    economy::Show(selectedLight, on);
}

// Asks the element itself instead of a separate flag; without a highlight element the answer is
// false.
bool HeroBox::IsLit() const {
    const eng::GameObject* light = selectedLight.Get();
    return light && light->ActiveSelf();
}
