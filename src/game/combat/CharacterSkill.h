// CharacterSkill: one skill of a hero record — its animations, the skill state it enters, its
// mana cost and whether the camera closes in — plus the binding of skill states to skill slots.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/resources/RecordReader.h"

// A value record nested in CharacterInformation; fighters copy it.
class CharacterSkill {
public:
    // Animation names: two for "SpiritCannon" (one per arm, used alternately), dash-in then strike
    // for the flash skills, one for every other skill. Empty only in a super-form replacement
    // that keeps the base skill.
    std::vector<std::string> skillAnim;
    // The skill state (a StaticStrings skill name) that selects the skill's routine.
    std::string skillName;
    int skillMana = 0;
    bool isZoomInWhenUse = false;

    // A skill with no animation: as a super-form replacement it leaves the base skill in place.
    bool IsEmpty() const { return skillAnim.empty(); }

    // Reads the four fields. A non-empty skill must name a known skill state with the number of
    // animations that state plays, and cost no negative mana; any breach is a reader error on the
    // field concerned. Which slot the skill may sit in is checked by the owning record.
    bool Read(eng::RecordReader& r);

    // The slot (0, 1 or 2) a skill state is bound to, or nullopt for an unknown name.
    static std::optional<int> SlotOf(std::string_view skillName);
    // How many animations the skill state plays (1 or 2); 0 for an unknown name.
    static int AnimationCountOf(std::string_view skillName);
    // Every skill state of one slot, in a fixed order (for messages and content checks).
    static std::span<const std::string_view> SkillsOfSlot(int slot);
};
