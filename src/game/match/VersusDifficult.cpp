/*
 * Translates difficulties to and from their names by scanning one table, so both directions agree.
 */
#include "game/match/VersusDifficult.h"

#include <array>

namespace {

// An enumerator without a row here would turn into an empty name and could not be read back; the
// array size has to grow with the rows.
constexpr std::array<eng::EnumName<VersusDifficult>, 4> kNames{{
    {"Easy", VersusDifficult::Easy},
    {"Normal", VersusDifficult::Normal},
    {"Hard", VersusDifficult::Hard},
    {"Extreme", VersusDifficult::Extreme},
}};

}  // namespace

std::span<const eng::EnumName<VersusDifficult>> VersusDifficultNames() {
    return kNames;
}

std::string_view ToString(VersusDifficult value) {
    for (const eng::EnumName<VersusDifficult>& row : kNames) {
        if (row.value == value)
            return row.name;
    }
    return {};
}

std::optional<VersusDifficult> VersusDifficultFromString(std::string_view name) {
    for (const eng::EnumName<VersusDifficult>& row : kNames) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}
