// LeaderboardEntry: one row of the survival leaderboard as the backend reports it.
#pragma once

#include <string>
#include <vector>

struct LeaderboardEntry {
    int position = 0;         // rank from 0 (shown from 1)
    std::string displayName;  // may be empty: the row shows the player id
    int score = 0;
    std::string playerId;
    std::string avatarUrl;    // may be empty: the default picture
    std::string countryCode;  // two letters, or empty
};

using Leaderboard = std::vector<LeaderboardEntry>;
