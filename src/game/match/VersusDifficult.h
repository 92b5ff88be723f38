// VersusDifficult: the four versus difficulties. The enumerator name completes the path of the
// opponent's behaviour record ("Enemy/AI/Versus Mode/Hard").
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/RecordReader.h"

enum class VersusDifficult : int {
    Easy = 0,
    Normal = 1,
    Hard = 2,
    Extreme = 3,
};

// The name table for record fields and save keys that name a VersusDifficult value.
std::span<const eng::EnumName<VersusDifficult>> VersusDifficultNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(VersusDifficult value);
// The value with exactly that enumerator name (case matters), or nullopt.
std::optional<VersusDifficult> VersusDifficultFromString(std::string_view name);
