// StatChecks: the range checks shared by the fighter number records (PlayerStats, EnemyStats), so
// both reject the same impossible values with the same messages.
#pragma once

#include <array>
#include <string_view>

#include "platform/resources/RecordReader.h"

class StatChecks {
public:
    StatChecks() = delete;

    // Reads an int field that must be at least `min`.
    static bool ReadAtLeast(eng::RecordReader& r, std::string_view name, int& out, int min);
    // Reads a percentage (0..100).
    static bool ReadPercent(eng::RecordReader& r, std::string_view name, int& out);
    // Reads a list of exactly three non-negative damages.
    static bool ReadSkillDamage(eng::RecordReader& r, std::string_view name,
                                std::array<int, 3>& out);
};
