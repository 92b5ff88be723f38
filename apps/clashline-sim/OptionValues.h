// OptionValues: strict parsing of the numbers both executables take on the command line, so a
// value out of range is refused instead of wrapping, and "nan" is not a skill.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// A match seed: decimal digits only, 0 to 2^64 - 1. Nothing for a sign, a fraction or overflow.
std::optional<std::uint64_t> ParseSeed(std::string_view text);
// A bot's skill: a finite number from 0 to 1. Nothing for "nan", "inf" or anything outside.
std::optional<float> ParseSkill(std::string_view text);
