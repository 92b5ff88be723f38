/*
 * Keeps accounts, sessions and seasons in PostgreSQL through a PgPool. The constructor brings the
 * schema up to date before any other call. Each method hands a lambda to Run, which leases a
 * connection, opens the transaction, commits and retries once after a lost connection. Single
 * statements run as nontransaction, where each takes effect by itself; migration and CloseSeason
 * use a real transaction because their steps must succeed together. Lambdas read result columns by
 * number, so they depend on the column order of the prepared statements.
 */
#include "PgStore.h"

#include <pqxx/connection>
#include <pqxx/except>
#include <pqxx/nontransaction>
#include <pqxx/result>
#include <pqxx/transaction>

#include <cctype>

namespace server {
namespace {

// Each entry moves the schema one version on; entries are never edited once released, only
// added. Applied in one transaction under an advisory lock, so the first process to start does
// it and the others find it done.
constexpr const char* kMigrations[] = {
    R"(
CREATE TABLE accounts (
    player_id TEXT COLLATE "C" PRIMARY KEY,
    device_id TEXT NOT NULL UNIQUE,
    salt TEXT NOT NULL,
    secret_hash TEXT NOT NULL,
    display_name TEXT NOT NULL DEFAULT '',
    avatar_url TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT '',
    linked BOOLEAN NOT NULL DEFAULT FALSE,
    push_token TEXT NOT NULL DEFAULT '',
    highscore BIGINT,
    highscore_at BIGINT,
    tier BIGINT,
    created_at BIGINT NOT NULL);
CREATE INDEX accounts_rank ON accounts (highscore DESC, highscore_at, player_id)
    WHERE highscore IS NOT NULL;
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL,
    expires_at BIGINT NOT NULL);
CREATE INDEX sessions_expiry ON sessions (expires_at);
CREATE TABLE seasons (
    season BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    started_at BIGINT NOT NULL,
    closed_at BIGINT);
CREATE UNIQUE INDEX seasons_one_open ON seasons ((closed_at IS NULL)) WHERE closed_at IS NULL;
CREATE TABLE season_results (
    season BIGINT NOT NULL,
    player_id TEXT NOT NULL,
    score BIGINT NOT NULL,
    rank BIGINT NOT NULL,
    tier BIGINT NOT NULL,
    PRIMARY KEY (season, player_id));
)",
};

// Any 64-bit number of our own; it names the schema lock among the database's advisory locks.
constexpr std::int64_t kSchemaLock = 0x436c6173686c696e;

// Statement name, SQL. Values are always bound parameters.
constexpr std::pair<const char*, const char*> kStatements[] = {
    {"find_device", "SELECT player_id, salt, secret_hash FROM accounts WHERE device_id = $1"},
    {"create_account",
     "INSERT INTO accounts (player_id, device_id, salt, secret_hash, created_at) "
     "VALUES ($1, $2, $3, $4, $5) ON CONFLICT DO NOTHING"},
    {"add_session",
     "INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3) "
     "ON CONFLICT DO NOTHING"},
    {"session_player", "SELECT player_id FROM sessions WHERE token_hash = $1 AND expires_at > $2"},
    {"drop_sessions", "DELETE FROM sessions WHERE expires_at <= $1"},
    {"find_account",
     "SELECT player_id, display_name, avatar_url, country, linked FROM accounts "
     "WHERE player_id = $1"},
    {"set_name", "UPDATE accounts SET display_name = $2 WHERE player_id = $1"},
    {"set_avatar", "UPDATE accounts SET avatar_url = $2 WHERE player_id = $1"},
    {"set_linked", "UPDATE accounts SET linked = $2 WHERE player_id = $1"},
    {"set_push", "UPDATE accounts SET push_token = $2 WHERE player_id = $1"},
    {"statistics", "SELECT highscore, tier FROM accounts WHERE player_id = $1"},
    // One statement under the row's lock: two posts at once keep the better score.
    {"raise",
     "UPDATE accounts SET highscore = GREATEST(highscore, $2), "
     "highscore_at = CASE WHEN highscore IS NULL OR highscore < $2 THEN $3 ELSE highscore_at END "
     "WHERE player_id = $1 RETURNING highscore"},
    {"set_tier", "UPDATE accounts SET tier = $2 WHERE player_id = $1"},
    // Better score first, then who reached it first, then the id: a stable order for ties.
    {"leaderboard",
     "SELECT player_id, display_name, avatar_url, country, highscore FROM accounts "
     "WHERE highscore IS NOT NULL ORDER BY highscore DESC, highscore_at, player_id "
     "LIMIT $1 OFFSET $2"},
    {"entry_of",
     "SELECT a.player_id, a.display_name, a.avatar_url, a.country, a.highscore, "
     "(SELECT COUNT(*) FROM accounts b WHERE b.highscore IS NOT NULL AND "
     "(b.highscore > a.highscore OR (b.highscore = a.highscore AND "
     "(b.highscore_at < a.highscore_at OR "
     "(b.highscore_at = a.highscore_at AND b.player_id < a.player_id))))) "
     "FROM accounts a WHERE a.player_id = $1 AND a.highscore IS NOT NULL"},
    {"season_started", "SELECT started_at FROM seasons WHERE closed_at IS NULL"},
    {"lock_open_season",
     "SELECT season, started_at FROM seasons WHERE closed_at IS NULL FOR UPDATE"},
    {"rank_season",
     "INSERT INTO season_results (season, player_id, score, rank, tier) "
     "SELECT $1, player_id, highscore, RANK() OVER (ORDER BY highscore DESC), 0 "
     "FROM accounts WHERE highscore > 0"},
    {"rewarded_ranks",
     "SELECT player_id, rank FROM season_results WHERE season = $1 AND rank <= $2"},
    {"set_result_tier", "UPDATE season_results SET tier = $3 WHERE season = $1 AND player_id = $2"},
    {"clear_board",
     "UPDATE accounts SET highscore = NULL, highscore_at = NULL WHERE highscore IS NOT NULL"},
    {"close_season", "UPDATE seasons SET closed_at = $2 WHERE season = $1"},
    {"open_season", "INSERT INTO seasons (started_at) VALUES ($1)"},
};

// A limit on rank, not on rows. RANK() gives ties the same number, so three players tied behind 98
// others all hold 99 and are included, while the next one holds 102 and is not.
constexpr int kLastRewardedRank = 100;

// libpq ends its messages with a newline, which would break up a log line.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// A failure of the connection rather than of the statement: the database went away, restarted or
// ended the session.
bool ConnectionLost(const pqxx::failure& e, const pqxx::connection& c) {
    if (dynamic_cast<const pqxx::broken_connection*>(&e))
        return true;
    if (const auto* sql = dynamic_cast<const pqxx::sql_error*>(&e)) {
        const std::string& state = sql->sqlstate();
        // SQLSTATE class 08 covers connection errors, and 57P the server shutting down, crashing
        // or not yet accepting sessions. 57014, one cancelled statement, does not match and counts
        // as an ordinary error.
        if (state.starts_with("08") || state.starts_with("57P"))
            return true;
    }
    return !c.is_open();
}

// Prepared statements belong to a single session, so the pool runs this for each connection it
// opens. The names are the ones passed to exec_prepared.
void Prepare(pqxx::connection& c) {
    for (const auto& [name, sql] : kStatements)
        c.prepare(name, sql);
}

void Migrate(pqxx::transaction_base& tx) {
    // Held until the transaction ends, by commit or rollback, so it needs no unlock. It comes
    // before the version is read; otherwise two processes could both see the old version.
    tx.exec_params("SELECT pg_advisory_xact_lock($1)", kSchemaLock);
    tx.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    // A new table has no rows and MAX gives NULL, which counts as version 0.
    const pqxx::row current = tx.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    const int have = current[0].as<int>();
    const int want = static_cast<int>(std::size(kMigrations));
    // Entry v leads from version v to v + 1: with 0 stored and one entry, kMigrations[0] runs and
    // 1 is recorded. A database that is already further on is left alone.
    for (int v = have; v < want; ++v)
        tx.exec(kMigrations[v]);
    if (have < want)
        tx.exec_params("INSERT INTO schema_version (version) VALUES ($1)", want);
    // Makes sure there is an open season, on first start in particular. The start time comes from
    // the database's clock, whereas later seasons get the time passed to CloseSeason.
    tx.exec(
        "INSERT INTO seasons (started_at) SELECT EXTRACT(EPOCH FROM now())::BIGINT "
        "WHERE NOT EXISTS (SELECT 1 FROM seasons WHERE closed_at IS NULL)");
}

}  // namespace

// Runs f in a transaction and returns its result after the commit. f must return a value, which is
// why callers with nothing to report return true. It may be called twice, so it has to build its
// result from scratch and its statements must bear repeating: a nontransaction statement may have
// taken effect just before the connection was lost.
template <class Transaction, class F>
auto PgStore::Run(F&& f) {
    for (int attempt = 0;; ++attempt) {
        // Declared inside the loop and before the transaction: the transaction ends first, then
        // the lease goes back, and only then does a retry ask the pool for another.
        const auto lease = pool_.Acquire();
        try {
            Transaction tx(lease->Connection());
            auto result = f(static_cast<pqxx::transaction_base&>(tx));
            tx.commit();
            return result;
        } catch (const pqxx::in_doubt_error& e) {
            // The commit may or may not have happened; the client tries again later.
            lease->Discard();
            // in_doubt_error is itself a pqxx::failure and has to be caught first. Repeating a
            // commit that did go through could, for a season close without a minimum age, close
            // the new season as well.
            throw StoreUnavailable(Trimmed(e.what()));
        } catch (const pqxx::failure& e) {
            // An error in the statement would only happen again, so it reaches the caller
            // unchanged.
            if (!ConnectionLost(e, lease->Connection()))
                throw;
            lease->Discard();
            pool_.DropIdle();
            // The first loss goes round the loop again on another connection; a second one is
            // reported.
            if (attempt > 0)
                throw StoreUnavailable(Trimmed(e.what()));
        }
    }
}

// Opens the first connection and migrates, so an unreachable database is noticed at startup and
// not on the first request. Other database errors pass through and also stop the construction.
PgStore::PgStore(const std::string& url, int connections) : pool_(url, connections, Prepare) {
    try {
        Run<pqxx::work>([](pqxx::transaction_base& tx) {
            Migrate(tx);
            return true;
        });
    } catch (const StoreUnavailable& e) {
        throw StoreUnavailable(std::string("cannot reach the database: ") + e.what());
    }
}

// Empty when the device has never registered, which the login handler takes as the cue to create
// an account.
std::optional<DeviceCredential> PgStore::FindDevice(const std::string& deviceId) {
    return Run<pqxx::nontransaction>(
        [&](pqxx::transaction_base& tx) -> std::optional<DeviceCredential> {
            const pqxx::result r = tx.exec_prepared("find_device", deviceId);
            if (r.empty())
                return std::nullopt;
            return DeviceCredential{r[0][0].as<std::string>(), r[0][1].as<std::string>(),
                                    r[0][2].as<std::string>()};
        });
}

// False when the device id or the player id is already taken: the statement skips any conflict and
// then reports zero affected rows. The existing account stays as it is.
bool PgStore::CreateAccount(const std::string& deviceId, const DeviceCredential& c,
                            std::int64_t now) {
    return Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        return tx.exec_prepared("create_account", c.playerId, deviceId, c.salt, c.secretHash, now)
                   .affected_rows() == 1;
    });
}

void PgStore::AddSession(const std::string& tokenHash, const std::string& playerId,
                         std::int64_t expiresAt) {
    Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        tx.exec_prepared("add_session", tokenHash, playerId, expiresAt);
        return true;
    });
}

// Expiry is tested here and does not depend on the sweep. A session expiring at 1000 is good at
// 999 and refused at 1000, the same second from which DropExpiredSessions may delete it.
std::optional<std::string> PgStore::SessionPlayer(const std::string& tokenHash, std::int64_t now) {
    return Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) -> std::optional<std::string> {
        const pqxx::result r = tx.exec_prepared("session_player", tokenHash, now);
        if (r.empty())
            return std::nullopt;
        return r[0][0].as<std::string>();
    });
}

void PgStore::DropExpiredSessions(std::int64_t now) {
    Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        tx.exec_prepared("drop_sessions", now);
        return true;
    });
}

// The columns are selected in the order of Account's fields; a change to one needs the same change
// to the other.
std::optional<Account> PgStore::FindAccount(const std::string& playerId) {
    return Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) -> std::optional<Account> {
        const pqxx::result r = tx.exec_prepared("find_account", playerId);
        if (r.empty())
            return std::nullopt;
        const pqxx::row row = r[0];
        return Account{row[0].as<std::string>(), row[1].as<std::string>(), row[2].as<std::string>(),
                       row[3].as<std::string>(), row[4].as<bool>()};
    });
}

// Shared by the setters whose statement takes the player as $1 and the new value as $2. The
// statement name is not checked at compile time, and an unknown player updates no row without
// raising an error.
template <class Value>
void PgStore::SetColumn(const char* statement, const std::string& playerId, const Value& v) {
    Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        tx.exec_prepared(statement, playerId, v);
        return true;
    });
}

void PgStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    SetColumn("set_name", playerId, name);
}

void PgStore::SetAvatarUrl(const std::string& playerId, const std::string& url) {
    SetColumn("set_avatar", playerId, url);
}

void PgStore::SetLinked(const std::string& playerId, bool linked) {
    SetColumn("set_linked", playerId, linked);
}

void PgStore::SetPushToken(const std::string& playerId, const std::string& token) {
    SetColumn("set_push", playerId, token);
}

// CloseSeason runs the same statement directly, because this method would lease a second
// connection and commit apart from the season's transaction.
void PgStore::SetTier(const std::string& playerId, std::int64_t tier) {
    SetColumn("set_tier", playerId, tier);
}

// NULL means the player has no such statistic and it is left out, while a stored 0 is listed.
// After a season close the highscore is therefore missing, but a tier reset to 0 still appears.
std::vector<std::pair<std::string, std::int64_t>> PgStore::Statistics(const std::string& playerId) {
    return Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        std::vector<std::pair<std::string, std::int64_t>> out;
        const pqxx::result r = tx.exec_prepared("statistics", playerId);
        if (r.empty())
            return out;
        if (!r[0][0].is_null())
            out.emplace_back("SurvivalModeHighscore", r[0][0].as<std::int64_t>());
        if (!r[0][1].is_null())
            out.emplace_back("SurvivalScore", r[0][1].as<std::int64_t>());
        return out;
    });
}

// Returns the score now stored. PostgreSQL's GREATEST skips NULL, so a first post is taken as it
// is, even a 0. With 500 reached at time 100, another 500 at time 200 keeps time 100, and 700
// stores both the new score and time 200.
std::int64_t PgStore::RaiseHighscore(const std::string& playerId, std::int64_t score,
                                     std::int64_t now) {
    return Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        const pqxx::result r = tx.exec_prepared("raise", playerId, score, now);
        // No row came back, so the player is unknown.
        return r.empty() ? std::int64_t{0} : r[0][0].as<std::int64_t>();
    });
}

// The statement takes the limit first and the offset second, the reverse of the parameters here.
std::vector<LeaderboardEntry> PgStore::Leaderboard(int start, int count) {
    return Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        std::vector<LeaderboardEntry> out;
        // Positions count from 0 and follow from the row's place in the result: with start 20 the
        // first row is 20 and the next 21.
        for (const pqxx::row row : tx.exec_prepared("leaderboard", count, start))
            out.push_back({start + static_cast<int>(out.size()), row[0].as<std::string>(),
                           row[1].as<std::string>(), row[2].as<std::string>(),
                           row[3].as<std::string>(), row[4].as<std::int64_t>()});
        return out;
    });
}

// The position is the number of accounts ranked ahead, counted with the same tie rules as the
// leaderboard query; the two must change together. With 900, 700 reached at time 5 and 700 at time
// 9, the last has two ahead and stands at 2.
std::optional<LeaderboardEntry> PgStore::EntryOf(const std::string& playerId) {
    return Run<pqxx::nontransaction>(
        [&](pqxx::transaction_base& tx) -> std::optional<LeaderboardEntry> {
            const pqxx::result r = tx.exec_prepared("entry_of", playerId);
            if (r.empty())
                return std::nullopt;
            const pqxx::row row = r[0];
            // The count is the last column selected but the first field of the entry.
            return LeaderboardEntry{row[5].as<int>(),         row[0].as<std::string>(),
                                    row[1].as<std::string>(), row[2].as<std::string>(),
                                    row[3].as<std::string>(), row[4].as<std::int64_t>()};
        });
}

// Ranks the board, hands out tiers, clears the scores and opens the next season in one
// transaction, so a failure before the commit leaves the old season untouched. Empty when no
// season is open or the open one is younger than minSeconds.
std::optional<SeasonResult> PgStore::CloseSeason(std::int64_t now, std::int64_t minSeconds) {
    return Run<pqxx::work>([&](pqxx::transaction_base& tx) -> std::optional<SeasonResult> {
        // The open season's row lock makes closers take turns. A closer that waited finds the
        // row closed; its second look (a fresh snapshot) finds the season just opened.
        pqxx::result open = tx.exec_prepared("lock_open_season");
        if (open.empty())
            open = tx.exec_prepared("lock_open_season");
        // The age is tested again under the row lock. With a minimum of 604800, a second process
        // that arrives after a close finds a new season aged about 0 and does nothing; a minimum
        // of 0 skips the test.
        if (open.empty() || (minSeconds > 0 && now - open[0][1].as<std::int64_t>() < minSeconds))
            return std::nullopt;
        const auto season = open[0][0].as<std::int64_t>();
        // Scores posted meanwhile wait for the new season instead of being wiped unranked.
        tx.exec("LOCK TABLE accounts IN EXCLUSIVE MODE");
        // Has to run before clear_board, since it copies the scores from accounts. Scores of 0 are
        // not ranked.
        tx.exec_prepared("rank_season", season);
        SeasonResult result{static_cast<int>(season), 0};
        // The rows have been fetched in full before the loop starts, so more statements can run on
        // the same connection inside it.
        for (const pqxx::row row : tx.exec_prepared("rewarded_ranks", season, kLastRewardedRank)) {
            const int tier = TierForRank(row[1].as<int>());
            if (tier == 0)
                continue;
            const auto id = row[0].as<std::string>();
            tx.exec_prepared("set_result_tier", season, id, tier);
            tx.exec_prepared("set_tier", id, tier);
            // Counts the players who received a tier, not everyone in season_results.
            ++result.ranked;
        }
        // Clears scores and their times but not tiers, so a player without a reward this season
        // keeps the tier already held.
        tx.exec_prepared("clear_board");
        // The old season is closed before the new one is inserted: the unique index
        // seasons_one_open admits a single open row and would reject the other order.
        tx.exec_prepared("close_season", season, now);
        tx.exec_prepared("open_season", now);
        return result;
    });
}

// Gives 0 when no season is open. The season clock then sees a very old season and calls
// CloseSeason, which finds none open and returns empty.
std::int64_t PgStore::SeasonStartedAt() {
    return Run<pqxx::nontransaction>([&](pqxx::transaction_base& tx) {
        const pqxx::result r = tx.exec_prepared("season_started");
        return r.empty() ? std::int64_t{0} : r[0][0].as<std::int64_t>();
    });
}

}  // namespace server
