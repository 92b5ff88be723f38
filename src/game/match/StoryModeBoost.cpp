/*
 * Draws one boost box for whichever boost a level offers. Set maps the kind to one of three
 * setters, each setter picks its sprite and words, and all of them end in Show, which updates
 * picture, text, tick and colour together.
 */
#include "game/match/StoryModeBoost.h"

#include "game/match/ModePanelParts.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutBinder.h"
#include "platform/ui/Text.h"

void StoryModeBoost::Bind(eng::ui::LayoutBinder& binder) {
    binder.BindOptional("boostedImage", boostedImage);
    binder.BindOptional("boostedText", boostedText);
    binder.BindOptional("doneTick", doneTick);
}

void StoryModeBoost::SetHealthBoosted(bool isBoosted) {
    Show(healthBoosted, healthString, isBoosted);
}

void StoryModeBoost::SetAttackBoosted(bool isBoosted) {
    Show(attackBoosted, attackString, isBoosted);
}

void StoryModeBoost::SetFullManaBoosted(bool isBoosted) {
    Show(fullManaBoosted, fullManaString, isBoosted);
}

void StoryModeBoost::Set(BoostType kind, bool isBoosted) {
    switch (kind) {
        case BoostType::Health:
            SetHealthBoosted(isBoosted);
            break;
        case BoostType::Attack:
            SetAttackBoosted(isBoosted);
            break;
        // The Sayan kind is the one shown as full mana.
        case BoostType::Sayan:
            SetFullManaBoosted(isBoosted);
            break;
    }
}

void StoryModeBoost::Show(const std::string& sprite, const std::string& text, bool isBoosted) {
    ModePanelParts::SetSprite(boostedImage, sprite);
    ModePanelParts::SetText(boostedText, text);
    ModePanelParts::Show(doneTick, isBoosted);
    // The colour is set in both cases, so a box dimmed for a bought boost turns white again for
    // one not bought.
    if (eng::ui::Image* image = boostedImage.Get())
        image->color = isBoosted ? disableColor : eng::Color{1, 1, 1, 1};
}
