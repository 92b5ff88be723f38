// PlayerStats: a hero's numbers when the player fights with it, in base and in super form, read
// from "Player/Stats/<Hero>" (and "Player/Tutorial Stats/Tutorial Stats" for the tutorial).
#pragma once

#include <array>

#include "platform/resources/RecordReader.h"

class PlayerStats {
public:
    int normalHealth = 0;
    // Total damage of a full basic combo, split over its hits by the fighter.
    int normalAttackDamage = 0;
    // Maximum mana; a match starts with half of it.
    int normalMana = 0;
    int normalCritRate = 0;  // percent
    std::array<int, 3> normalSkillDamage{};

    int superSayanHealth = 0;
    int superSayanAttackDamage = 0;
    int superSayanMana = 0;
    int superSayanCritRate = 0;
    std::array<int, 3> superSayanSkillDamage{};

    // Reads every field. Fails (reader error on the field) for a health or mana below 1 (the
    // fighter divides by both), a negative damage, a crit rate outside 0..100 or a skill damage
    // list that does not hold exactly three values.
    bool Read(eng::RecordReader& r);
};
