/*
 * Turns match modes into names and back by scanning one constant table, so both directions and the
 * table handed to callers use the same spellings.
 */
#include "game/match/GamePlayMode.h"

#include <array>

namespace {

// A new mode needs a row here and a larger array size; without the row, ToString returns an empty
// name for it.
constexpr std::array<eng::EnumName<GamePlayMode>, 7> kNames{{
    {"Tutorial", GamePlayMode::Tutorial},
    {"FirstBattle", GamePlayMode::FirstBattle},
    {"Story", GamePlayMode::Story},
    {"Versus", GamePlayMode::Versus},
    {"Trainning", GamePlayMode::Trainning},
    {"Survival", GamePlayMode::Survival},
    {"None", GamePlayMode::None},
}};

}  // namespace

std::span<const eng::EnumName<GamePlayMode>> GamePlayModeNames() {
    return kNames;
}

std::string_view ToString(GamePlayMode value) {
    for (const eng::EnumName<GamePlayMode>& row : kNames) {
        if (row.value == value)
            return row.name;
    }
    return {};
}

std::optional<GamePlayMode> GamePlayModeFromString(std::string_view name) {
    for (const eng::EnumName<GamePlayMode>& row : kNames) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}
