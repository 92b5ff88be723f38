// StoryModeBoost: the boost box of the opponent popup — the kind of a level's boost with its
// picture and words, ticked and dimmed once bought.
#pragma once

#include <string>

#include "game/match/BoostType.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

namespace eng::ui {
class Image;
class LayoutBinder;
class Text;
}  // namespace eng::ui

// Not a component: the popup that shows it binds its elements (all optional).
class StoryModeBoost {
public:
    eng::Ref<eng::ui::Image> boostedImage;
    eng::Ref<eng::ui::Text> boostedText;
    eng::Ref<eng::ui::Image> doneTick;
    std::string healthBoosted = "UI/IconHeart";
    std::string attackBoosted = "UI/IconAttack";
    std::string fullManaBoosted = "UI/IconCharge";
    std::string healthString = "+30% HP";
    std::string attackString = "+30% ATK";
    std::string fullManaString = "FULL POWER";
    eng::Color disableColor{200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 128 / 255.0f};

    void Bind(eng::ui::LayoutBinder& binder);

    void SetHealthBoosted(bool isBoosted);
    void SetAttackBoosted(bool isBoosted);
    void SetFullManaBoosted(bool isBoosted);
    void Set(BoostType kind, bool isBoosted);

private:
    void Show(const std::string& sprite, const std::string& text, bool isBoosted);
};
