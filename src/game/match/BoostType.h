// BoostType: the three pre-fight boosts of versus and survival, each bought by a rewarded video
// and good for the next match of its mode.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/RecordReader.h"

enum class BoostType : int {
    Health = 0,
    Attack = 1,
    Sayan = 2,
};

// The name table for record fields and save keys that name a BoostType value.
std::span<const eng::EnumName<BoostType>> BoostTypeNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(BoostType value);
// The value with exactly that enumerator name (case matters), or nullopt.
std::optional<BoostType> BoostTypeFromString(std::string_view name);
