/*
 * Converts SoundName values to their enumerator names and back through a single table, so the two
 * directions cannot disagree. Both lookups scan the rows and compare contents, so they do not
 * depend on row order.
 */
#include "game/audio/SoundName.h"

#include <array>

namespace {

// A new sound needs a row here and a larger array size; without the row, ToString gives an empty
// view and the name cannot be read back. SoundLibrary's default renderer passes these names to the
// synthesiser, so changing one changes what is asked for there.
constexpr std::array<eng::EnumName<SoundName>, 34> kNames{{
    {"MenuMusic", SoundName::MenuMusic},
    {"GameMusic", SoundName::GameMusic},
    {"Fight", SoundName::Fight},
    {"KO", SoundName::KO},
    {"Win", SoundName::Win},
    {"Lose", SoundName::Lose},
    {"ButtonClick", SoundName::ButtonClick},
    {"Attack1", SoundName::Attack1},
    {"Attack2", SoundName::Attack2},
    {"Attack3", SoundName::Attack3},
    {"Hit1", SoundName::Hit1},
    {"Hit2", SoundName::Hit2},
    {"Hit3", SoundName::Hit3},
    {"HitFinal1", SoundName::HitFinal1},
    {"HitFinal2", SoundName::HitFinal2},
    {"Block", SoundName::Block},
    {"Surf", SoundName::Surf},
    {"BuffMana", SoundName::BuffMana},
    {"NotEnoughMana", SoundName::NotEnoughMana},
    {"SuperSayan", SoundName::SuperSayan},
    {"EnemyDead", SoundName::EnemyDead},
    {"PlayerDead", SoundName::PlayerDead},
    {"CannonHit", SoundName::CannonHit},
    {"BombThrow", SoundName::BombThrow},
    {"SkillPush", SoundName::SkillPush},
    {"KamePrepare", SoundName::KamePrepare},
    {"CannonShot", SoundName::CannonShot},
    {"KameShot", SoundName::KameShot},
    {"KameHit", SoundName::KameHit},
    {"BombHit", SoundName::BombHit},
    {"BombPrepare", SoundName::BombPrepare},
    {"ClaimReward", SoundName::ClaimReward},
    {"CollectCoin", SoundName::CollectCoin},
    {"TimeIsUp", SoundName::TimeIsUp},
}};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const eng::EnumName<SoundName>> SoundNameNames() {
    return kNames;
}

std::string_view ToString(SoundName value) {
    for (const eng::EnumName<SoundName>& row : kNames) {
        if (row.value == value)
            return row.name;
    }
    return {};
}

// The text is compared as it stands: "KO" gives SoundName::KO, while "ko" or an empty name gives
// nullopt.
std::optional<SoundName> SoundNameFromString(std::string_view name) {
    for (const eng::EnumName<SoundName>& row : kNames) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}
