/*
 * Converts between BoostType values and their names through one table, which record fields share,
 * so both directions agree. A new enumerator needs a row here and a larger array size; without the
 * row ToString returns an empty name.
 */
#include "game/match/BoostType.h"

#include <array>

namespace {

constexpr std::array<eng::EnumName<BoostType>, 3> kNames{{
    {"Health", BoostType::Health},
    {"Attack", BoostType::Attack},
    {"Sayan", BoostType::Sayan},
}};

}  // namespace

std::span<const eng::EnumName<BoostType>> BoostTypeNames() {
    return kNames;
}

std::string_view ToString(BoostType value) {
    for (const eng::EnumName<BoostType>& row : kNames) {
        if (row.value == value)
            return row.name;
    }
    return {};
}

std::optional<BoostType> BoostTypeFromString(std::string_view name) {
    for (const eng::EnumName<BoostType>& row : kNames) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}
