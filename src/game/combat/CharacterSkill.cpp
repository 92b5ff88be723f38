/*
 * Ties each skill state name to one of three slots and checks a single skill record against that
 * binding. The three name tables are the source for everything else: SkillsOfSlot exposes them,
 * SlotOf searches them, AnimationCountOf builds on SlotOf, and Read uses the count both to
 * recognise a name and to size its animation list.
 */
#include "game/combat/CharacterSkill.h"

#include <fmt/format.h>

#include <array>

#include "game/combat/StaticStrings.h"

namespace {

using S = StaticStrings;

// The skill routines take their animation and damage from a fixed slot, so a skill state in
// the wrong slot would play another skill's animation with another skill's damage.
constexpr std::array<std::string_view, 1> kSlotOne{S::spiritCannonAnimation};
// A name should appear in one table only, since SlotOf returns the first slot that holds it.
constexpr std::array<std::string_view, 11> kSlotTwo{
    S::kamekamehaAnimation,     S::deadpoolKameha,          S::luffyKamehaAnimation,
    S::badmanThunderAnimation,  S::greenLanternAnimation,   S::thunderBulletAnimation,
    S::grenadeAnimation,        S::superBallAnimation,      S::superRasenganAnimation,
    S::superBallCyrasAnimation, S::superBallAsukaAnimation,
};
constexpr std::array<std::string_view, 12> kSlotThree{
    S::spiritBombAnimation,     S::spiritBombCyrasAnimation, S::spiritRasenganAnimation,
    S::spiritBombFizeAnimation, S::spiritBombSakeAnimation,  S::heatdomAnimation,
    S::specialBeamAnimation,    S::kamehaAsukaAnimation,     S::circlePowerAnimation,
    S::flashAnimation,          S::deadpoolFlashAnimation,   S::gomuJ4FlashAnimation,
};

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    for (std::string_view n : names) {
        if (n == name)
            return true;
    }
    return false;
}

}  // namespace

// The spans view constants with static storage, so callers may keep them. A slot outside 0 to 2
// gives an empty span.
std::span<const std::string_view> CharacterSkill::SkillsOfSlot(int slot) {
    switch (slot) {
        case 0:
            return kSlotOne;
        case 1:
            return kSlotTwo;
        case 2:
            return kSlotThree;
        default:
            return {};
    }
}

std::optional<int> CharacterSkill::SlotOf(std::string_view skillName) {
    for (int slot = 0; slot < 3; ++slot) {
        if (Contains(SkillsOfSlot(slot), skillName))
            return slot;
    }
    return std::nullopt;
}

int CharacterSkill::AnimationCountOf(std::string_view skillName) {
    // The energy shot alternates two arms; a flash skill plays its dash-in, then its strike.
    if (skillName == S::spiritCannonAnimation || skillName == S::flashAnimation ||
        skillName == S::deadpoolFlashAnimation || skillName == S::gomuJ4FlashAnimation) {
        return 2;
    }
    // A name added to a slot table counts as one animation by default; a state that plays two must
    // be listed in the condition above as well.
    return SlotOf(skillName) ? 1 : 0;
}

bool CharacterSkill::Read(eng::RecordReader& r) {
    r.Field("skillAnim", skillAnim);
    r.Field("skillName", skillName);
    r.Field("skillMana", skillMana);
    r.Field("isZoomInWhenUse", isZoomInWhenUse);
    // A skill without animations is accepted here with its name and cost unchecked, because it may
    // be a super-form replacement. The owning record rejects it as a base skill.
    if (!r.Ok() || IsEmpty())
        return r.Ok();

    const int expected = AnimationCountOf(skillName);
    // Zero doubles as the sign of an unknown name, so it must be handled before the size
    // comparison.
    if (expected == 0) {
        return r.Fail("skillName",
                      fmt::format("unknown skill \"{}\"; expected one of {}, {}, {}", skillName,
                                  fmt::join(kSlotOne, ", "), fmt::join(kSlotTwo, ", "),
                                  fmt::join(kSlotThree, ", ")));
    }
    // The count must match exactly: "SpiritCannon" with one animation fails with "plays 2
    // animation(s), got 1".
    if (static_cast<int>(skillAnim.size()) != expected) {
        return r.Fail("skillAnim", fmt::format("\"{}\" plays {} animation(s), got {}", skillName,
                                               expected, skillAnim.size()));
    }
    for (std::size_t i = 0; i < skillAnim.size(); ++i) {
        if (skillAnim[i].empty())
            return r.Fail(fmt::format("skillAnim[{}]", i), "must name an animation");
    }
    if (skillMana < 0)
        return r.Fail("skillMana", fmt::format("must not be negative, got {}", skillMana));
    return true;
}
