// SqliteStore: the server's embedded store — one SQLite file in WAL mode.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "ServerStore.h"

struct sqlite3;

namespace server {

// One connection behind a mutex; WAL lets another process (the season-close command) work on the
// same file meanwhile. A commit has reached the operating system before the call returns, so a
// killed server loses nothing it acknowledged; `syncFull` also waits for the disk (power loss).
class SqliteStore final : public ServerStore {
public:
    // Throws std::runtime_error naming the file when it cannot be opened or set up.
    explicit SqliteStore(const std::filesystem::path& file, bool syncFull = false);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::optional<DeviceCredential> FindDevice(const std::string& deviceId) override;
    bool CreateAccount(const std::string& deviceId, const DeviceCredential& credential,
                       std::int64_t now) override;
    void AddSession(const std::string& tokenHash, const std::string& playerId,
                    std::int64_t expiresAt) override;
    std::optional<std::string> SessionPlayer(const std::string& tokenHash,
                                             std::int64_t now) override;
    void DropExpiredSessions(std::int64_t now) override;
    std::optional<Account> FindAccount(const std::string& playerId) override;
    void SetDisplayName(const std::string& playerId, const std::string& name) override;
    void SetAvatarUrl(const std::string& playerId, const std::string& url) override;
    void SetLinked(const std::string& playerId, bool linked) override;
    void SetPushToken(const std::string& playerId, const std::string& token) override;
    std::vector<std::pair<std::string, std::int64_t>> Statistics(
        const std::string& playerId) override;
    std::int64_t RaiseHighscore(const std::string& playerId, std::int64_t score,
                                std::int64_t now) override;
    void SetTier(const std::string& playerId, std::int64_t tier) override;
    std::vector<LeaderboardEntry> Leaderboard(int start, int count) override;
    std::optional<LeaderboardEntry> EntryOf(const std::string& playerId) override;
    std::optional<SeasonResult> CloseSeason(std::int64_t now, std::int64_t minSeconds) override;
    std::int64_t SeasonStartedAt() override;

private:
    class Statement;
    void Exec(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace server
