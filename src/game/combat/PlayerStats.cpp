/*
 * Reads the normal and super-form numbers of a fighter, range-checking each as it is read. The
 * chain stops at the first failure, so a false result can leave the object partly filled.
 */
#include "game/combat/PlayerStats.h"

#include "game/combat/StatChecks.h"

using C = StatChecks;

bool PlayerStats::Read(eng::RecordReader& r) {
    // Health and mana must be at least 1, while attack damage may be 0.
    return C::ReadAtLeast(r, "normalHealth", normalHealth, 1) &&
           C::ReadAtLeast(r, "normalAttackDamage", normalAttackDamage, 0) &&
           C::ReadAtLeast(r, "normalMana", normalMana, 1) &&
           C::ReadPercent(r, "normalCritRate", normalCritRate) &&
           C::ReadSkillDamage(r, "normalSkillDamage", normalSkillDamage) &&
           C::ReadAtLeast(r, "superSayanHealth", superSayanHealth, 1) &&
           C::ReadAtLeast(r, "superSayanAttackDamage", superSayanAttackDamage, 0) &&
           C::ReadAtLeast(r, "superSayanMana", superSayanMana, 1) &&
           C::ReadPercent(r, "superSayanCritRate", superSayanCritRate) &&
           C::ReadSkillDamage(r, "superSayanSkillDamage", superSayanSkillDamage);
}
