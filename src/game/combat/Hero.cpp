/*
 * Converts heroes to and from their names through one constant table, from which the list of all
 * heroes is also built at compile time. ToString indexes the table by enum value, while
 * HeroFromString scans it by name.
 */
#include "game/combat/Hero.h"

#include <array>

namespace {

// Row order must match the enumerator values because ToString uses the value as the index: GomuSS
// is 3 and sits in row 3.
constexpr std::array<eng::EnumName<Hero>, heroCount> kNames{{
    {"Gomu", Hero::Gomu},
    {"Geta", Hero::Geta},
    {"Nato", Hero::Nato},
    {"GomuSS", Hero::GomuSS},
    {"Late", Hero::Late},
    {"Sake", Hero::Sake},
    {"Polo", Hero::Polo},
    {"Cyras", Hero::Cyras},
    {"GomuSSJ4", Hero::GomuSSJ4},
    {"Kell", Hero::Kell},
    {"Asuka", Hero::Asuka},
    {"Fize", Hero::Fize},
    {"DP9", Hero::DP9},
    {"Puffy", Hero::Puffy},
    {"Suman", Hero::Suman},
    {"Badman", Hero::Badman},
}};

constexpr std::array<Hero, heroCount> kAll = [] {
    std::array<Hero, heroCount> all{};
    for (int i = 0; i < heroCount; ++i)
        all[i] = kNames[i].value;
    return all;
}();

}  // namespace

std::span<const Hero> AllHeroes() {
    return kAll;
}

std::span<const eng::EnumName<Hero>> HeroNames() {
    return kNames;
}

std::string_view ToString(Hero hero) {
    const int index = static_cast<int>(hero);
    return index >= 0 && index < heroCount ? kNames[index].name : std::string_view{};
}

std::optional<Hero> HeroFromString(std::string_view name) {
    for (const eng::EnumName<Hero>& row : kNames) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}
