/*
 * Each helper reads one field, passes on a false from the reader, and reports a bad value under
 * the field's own name.
 */
#include "game/combat/StatChecks.h"

#include <fmt/format.h>

#include <vector>

bool StatChecks::ReadAtLeast(eng::RecordReader& r, std::string_view name, int& out, int min) {
    if (!r.Field(name, out))
        return false;
    // The rejected value is already in `out` here, so a caller must not use it after a failure.
    if (out < min)
        return r.Fail(name, fmt::format("must be at least {}, got {}", min, out));
    return true;
}

bool StatChecks::ReadPercent(eng::RecordReader& r, std::string_view name, int& out) {
    if (!r.Field(name, out))
        return false;
    if (out < 0 || out > 100)
        return r.Fail(name, fmt::format("must be a percentage from 0 to 100, got {}", out));
    return true;
}

bool StatChecks::ReadSkillDamage(eng::RecordReader& r, std::string_view name,
                                 std::array<int, 3>& out) {
    std::vector<int> values;
    if (!r.Field(name, values))
        return false;
    if (values.size() != out.size()) {
        return r.Fail(name, fmt::format("must hold one damage per skill ({}), got {}", out.size(),
                                        values.size()));
    }
    // The size check above keeps `i` inside the array. A failure can leave `out` half written: {5,
    // -1, 7} stores 5, then fails on element 1.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 0) {
            return r.Fail(fmt::format("{}[{}]", name, i),
                          fmt::format("must not be negative, got {}", values[i]));
        }
        out[i] = values[i];
    }
    return true;
}
