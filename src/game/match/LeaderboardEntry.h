// LeaderboardEntry: one row of the survival leaderboard as the backend reports it.
#pragma once

#include <string>
#include <vector>

struct LeaderboardEntry {
    int position = 0;  // rank from 0 (shown from 1)
    std::string displayName;
    int score = 0;
};

using Leaderboard = std::vector<LeaderboardEntry>;
