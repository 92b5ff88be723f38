// Hero: the sixteen playable heroes. The value is what the save store keeps; the enumerator name
// is the file name of the hero's records ("Player/Stats/GomuSS") and the suffix of its save keys.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/RecordReader.h"

enum class Hero : int {
    Gomu = 0,
    Geta = 1,
    Nato = 2,
    GomuSS = 3,
    Late = 4,
    Sake = 5,
    Polo = 6,
    Cyras = 7,
    GomuSSJ4 = 8,
    Kell = 9,
    Asuka = 10,
    Fize = 11,
    DP9 = 12,
    Puffy = 13,
    Suman = 14,
    Badman = 15,
};

inline constexpr int heroCount = 16;

// Every hero in enumeration order.
std::span<const Hero> AllHeroes();
// The name table for record fields that name a hero ("hero": "GomuSS").
std::span<const eng::EnumName<Hero>> HeroNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(Hero hero);
// The hero with exactly that enumerator name (case matters), or nullopt.
std::optional<Hero> HeroFromString(std::string_view name);
