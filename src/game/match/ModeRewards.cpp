/*
 * Maps a versus difficulty or a story level to its fixed gold and ruby.
 */
#include "game/match/ModeRewards.h"

ModeRewards::Amount ModeRewards::Versus(VersusDifficult difficulty) {
    switch (difficulty) {
        case VersusDifficult::Easy:
            return {100, 0};
        case VersusDifficult::Normal:
            return {200, 1};
        case VersusDifficult::Hard:
            return {350, 3};
        case VersusDifficult::Extreme:
            return {500, 5};
    }
    return {};
}

ModeRewards::Amount ModeRewards::Story(int level) {
    // Tested before three, which also divides 9: level 9 gives {500, 5}, level 6 gives {350, 2}.
    if (level % 9 == 0)
        return {500, 5};
    if (level % 3 == 0)
        return {350, 2};
    return {200, 0};
}
