// ModeRewards: what a win pays — per versus difficulty, and per story level in a cycle of nine
// levels — as the pre-fight popups show it.
#pragma once

#include "game/match/VersusDifficult.h"

struct ModeRewards {
    struct Amount {
        int gold = 0;
        int ruby = 0;
    };
    // Versus wins pay while the difficulty's daily count lasts.
    static constexpr int dailyVersusRewards = 10;

    static Amount Versus(VersusDifficult difficulty);
    // `level` counted from 1 within its map: every ninth pays most, every third more.
    static Amount Story(int level);
};
