/*
 * Reads an opponent's behaviour settings and checks their ranges, using one helper for waiting
 * times and another for percentages, so that each bad value is reported under its own field.
 */
#include "game/combat/EnemyAI.h"

#include <fmt/format.h>

namespace {

bool ReadTime(eng::RecordReader& r, const char* name, float& out) {
    if (!r.Field(name, out))
        return false;
    // Written as a negated comparison so that NaN, which fails every ordering test, is rejected
    // too.
    if (!(out >= 0.0f))
        return r.Fail(name, fmt::format("must not be negative, got {}", out));
    return true;
}

bool ReadChance(eng::RecordReader& r, const char* name, float& out) {
    if (!r.Field(name, out))
        return false;
    // Both ends are allowed, and NaN is rejected as in ReadTime.
    if (!(out >= 0.0f && out <= 100.0f))
        return r.Fail(name, fmt::format("must be a percentage from 0 to 100, got {}", out));
    return true;
}

}  // namespace

bool EnemyAI::Read(eng::RecordReader& r) {
    // The chain stops at the first failure, leaving later fields at their previous values, so a
    // record that failed to read is only partly filled.
    return ReadTime(r, "decisionTimeAfterAttack", decisionTimeAfterAttack) &&
           ReadTime(r, "decisionTimeAfterBeingAttacked", decisionTimeAfterBeingAttacked) &&
           ReadChance(r, "counterAttackChance", counterAttackChance) &&
           ReadChance(r, "nearPosChance", nearPosChance) &&
           ReadChance(r, "surfChance", surfChance) &&
           ReadChance(r, "useSkillChance", useSkillChance) &&
           ReadChance(r, "goBackBehindChance", goBackBehindChance) &&
           ReadChance(r, "escapeFromBuffManaChance", escapeFromBuffManaChance) &&
           ReadChance(r, "defendChance", defendChance) &&
           ReadChance(r, "defendSkillChance", defendSkillChance);
}
