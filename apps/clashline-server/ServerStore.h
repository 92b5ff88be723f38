// ServerStore: what the leaderboard server keeps — accounts, sessions, the two statistics, push
// tokens and closed seasons. SqliteStore is the embedded implementation, PgStore the shared one
// several server processes use at once.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

struct Account {
    std::string playerId;
    std::string displayName;  // empty until set
    std::string avatarUrl;    // empty until set
    std::string country;      // two letters or empty
    bool linked = false;
};

// The device's credential as stored: never the secret itself.
struct DeviceCredential {
    std::string playerId;
    std::string salt;
    std::string secretHash;
};

struct LeaderboardEntry {
    int position = 0;  // 0 = first; tied values keep distinct positions in a stable order
    std::string playerId;
    std::string displayName;
    std::string avatarUrl;
    std::string country;
    std::int64_t value = 0;
};

struct SeasonResult {
    int season = 0;
    int ranked = 0;  // players given a tier
};

// The database cannot be reached right now (down, restarting, out of connections); the request
// may be tried again later. The server answers 503.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every call is safe from several threads (and, for a shared database, several processes) at
// once. Failures of the database itself throw (the server answers 500 and logs; StoreUnavailable:
// 503); "not found" is an empty optional. Times are Unix seconds.
class ServerStore {
public:
    virtual ~ServerStore() = default;

    virtual std::optional<DeviceCredential> FindDevice(const std::string& deviceId) = 0;
    // False when the device or the player id exists already (a concurrent first login).
    virtual bool CreateAccount(const std::string& deviceId, const DeviceCredential& credential,
                               std::int64_t now) = 0;

    virtual void AddSession(const std::string& tokenHash, const std::string& playerId,
                            std::int64_t expiresAt) = 0;
    // The player of an unexpired session.
    virtual std::optional<std::string> SessionPlayer(const std::string& tokenHash,
                                                     std::int64_t now) = 0;
    virtual void DropExpiredSessions(std::int64_t now) = 0;

    virtual std::optional<Account> FindAccount(const std::string& playerId) = 0;
    virtual void SetDisplayName(const std::string& playerId, const std::string& name) = 0;
    virtual void SetAvatarUrl(const std::string& playerId, const std::string& url) = 0;
    virtual void SetLinked(const std::string& playerId, bool linked) = 0;
    virtual void SetPushToken(const std::string& playerId, const std::string& token) = 0;

    // The statistics the player has, by name ("SurvivalModeHighscore", "SurvivalScore").
    virtual std::vector<std::pair<std::string, std::int64_t>> Statistics(
        const std::string& playerId) = 0;
    // Keeps the better of the stored and the given score; returns the one kept. A player gets a
    // leaderboard entry at the first call, whatever the score.
    virtual std::int64_t RaiseHighscore(const std::string& playerId, std::int64_t score,
                                        std::int64_t now) = 0;
    virtual void SetTier(const std::string& playerId, std::int64_t tier) = 0;

    virtual std::vector<LeaderboardEntry> Leaderboard(int start, int count) = 0;
    // The player's own entry with its position; none before the first score.
    virtual std::optional<LeaderboardEntry> EntryOf(const std::string& playerId) = 0;

    // Ranks every positive highscore (tied scores share the better rank), writes each ranked
    // player's tier, archives the season and starts the next with an empty leaderboard; one
    // transaction. Only when the open season has run at least `minSeconds` (0: always), checked
    // inside that transaction: of several processes that find the period over, one closes it and
    // the others get none.
    virtual std::optional<SeasonResult> CloseSeason(std::int64_t now, std::int64_t minSeconds) = 0;
    // When the last season closed (or the store was created).
    virtual std::int64_t SeasonStartedAt() = 0;
};

// The ranking-reward tier of a final rank counted from 1; 0 outside the rewarded ranks.
int TierForRank(int rank);

}  // namespace server
