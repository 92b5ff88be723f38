// GamePlayMode: the mode of the match being set up or played. None until a menu sets one up;
// `Trainning` keeps the spelling every other part of the game uses.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/resources/RecordReader.h"

enum class GamePlayMode : int {
    Tutorial = 0,
    FirstBattle = 1,
    Story = 2,
    Versus = 3,
    Trainning = 4,
    Survival = 5,
    None = 6,
};

// The name table for record fields and save keys that name a GamePlayMode value.
std::span<const eng::EnumName<GamePlayMode>> GamePlayModeNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(GamePlayMode value);
// The value with exactly that enumerator name (case matters), or nullopt.
std::optional<GamePlayMode> GamePlayModeFromString(std::string_view name);
