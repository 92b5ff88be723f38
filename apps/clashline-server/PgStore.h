// PgStore: the server's shared store on PostgreSQL, so several server processes behind a load
// balancer serve one set of accounts and one leaderboard.
#pragma once

#include <string>

#include "PgPool.h"
#include "ServerStore.h"

namespace server {

// Each call is one statement or one transaction on a pooled connection. A connection that broke
// (the database restarted) is replaced and the call tried once more; while the database stays
// away, calls throw StoreUnavailable. Every write may be repeated safely, so that retry never
// doubles anything.
class PgStore final : public ServerStore {
public:
    // `url`: a postgresql:// address; the password may come from it or from libpq's own sources
    // (PGPASSWORD, ~/.pgpass). Creates or updates the tables (whichever process comes first;
    // the others wait for it). Throws StoreUnavailable when the database cannot be reached.
    PgStore(const std::string& url, int connections = kDefaultConnections);

    // Enough for the default worker threads, which spend most of their time outside the
    // database; small enough that several processes fit a server's default connection limit.
    static constexpr int kDefaultConnections = 16;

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
    template <class Transaction, class F>
    auto Run(F&& f);
    // One column of one player's account.
    template <class Value>
    void SetColumn(const char* statement, const std::string& playerId, const Value& v);

    PgPool pool_;
};

}  // namespace server
