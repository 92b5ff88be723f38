/*
 * Reads and validates an opponent's record, then joins it to the hero record it names. Read checks
 * the fields alone, while Load adds the hero and the one rule that needs both records, the super
 * skin. DisplayName relies on that resolved hero.
 */
#include "game/combat/EnemyStats.h"

#include "game/combat/StatChecks.h"
#include "game/combat/StaticStrings.h"
#include "platform/log/Log.h"

using C = StatChecks;

bool EnemyStats::Read(eng::RecordReader& r) {
    r.Field("character", characterPath);
    // The Ok test keeps an earlier reader error from being replaced by this one.
    if (r.Ok() && characterPath.empty())
        return r.Fail("character", "must name a hero record");
    r.Field("skinName", skinName);
    r.Field("skinAva", skinAva);
    // The checks stop at the first failure, so later fields are not read after a bad one.
    return r.Ok() && C::ReadAtLeast(r, "health", health, 1) &&
           C::ReadAtLeast(r, "attackDamage", attackDamage, 0) &&
           C::ReadAtLeast(r, "mana", mana, 1) && C::ReadPercent(r, "critRate", critRate) &&
           C::ReadSkillDamage(r, "skillDamage", skillDamage);
}

std::shared_ptr<const EnemyStats> EnemyStats::Load(eng::Resources& resources,
                                                   std::string_view path) {
    const std::shared_ptr<const EnemyStats> stats = resources.Load<EnemyStats>(path);
    if (!stats)
        return nullptr;
    const std::string file = (resources.Root() / (std::string(path) + ".json")).string();
    // The hero is set on a copy because the loaded record is const and shared through the cache;
    // that record stays unresolved.
    auto resolved = std::make_shared<EnemyStats>(*stats);
    resolved->character = resources.Load<CharacterInformation>(stats->characterPath);
    if (!resolved->character) {
        eng::Log::Error("Resources: {}: field 'character': no hero record at '{}'", file,
                        stats->characterPath);
        return nullptr;
    }
    // The skeleton of a hero without a super form has no "super" skin to apply.
    if (stats->skinName == StaticStrings::sayanSkin && !resolved->character->haveSuperSayan) {
        eng::Log::Error("Resources: {}: field 'skinName': '{}' has no super form", file,
                        stats->characterPath);
        return nullptr;
    }
    return resolved;
}

std::string EnemyStats::DisplayName() const {
    std::string name = character ? character->charName : std::string();
    static constexpr std::pair<std::string_view, std::string_view> kSoldiers[] = {
        {"cr1", " SOLDIER 1"}, {"cr2", " SOLDIER 2"}, {"cr3", " SOLDIER 3"}, {"cr4", " SOLDIER 4"}};
    // A hero named Kell with skin "cr2" becomes "Kell SOLDIER 2"; other skins add nothing.
    for (const auto& [skin, suffix] : kSoldiers) {
        if (skinName == skin)
            name += suffix;
    }
    return name;
}
