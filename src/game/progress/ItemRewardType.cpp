/*
 * Translates reward kinds to and from text through one constant table, which record reading and
 * ToString share.
 */
#include "game/progress/ItemRewardType.h"

#include <array>

namespace {

using T = ItemRewardType;

constexpr std::array<eng::EnumName<ItemRewardType>, 7> kNames{{
    {"ruby_gold", T::ruby_gold},
    {"ruby_gold_free", T::ruby_gold_free},
    {"ruby", T::ruby},
    {"ruby_free", T::ruby_free},
    {"gold", T::gold},
    {"gold_free", T::gold_free},
    {"character", T::character},
}};

}  // namespace

std::span<const eng::EnumName<ItemRewardType>> ItemRewardTypeNames() {
    return kNames;
}

// Searches by value, since the gaps in the numbering rule out indexing: gold is 6 but sits in row
// 4.
std::string_view ToString(ItemRewardType type) {
    for (const eng::EnumName<ItemRewardType>& row : kNames) {
        if (row.value == type)
            return row.name;
    }
    return {};
}
