/*
 * Keeps accounts, sessions and seasons in one SQLite file through a single connection. Each public
 * call locks the mutex, then prepares short-lived statements, binds their values and steps them;
 * they are declared after the lock, so they are finalized before it is released. A player's
 * highscore and tier are columns of the account row, NULL while there is none, and leaderboard
 * reads are queries over those rows. The constructor makes sure a season is open, because closing
 * a season and reading its start both look for the row whose closed_at is NULL.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace server {

// A prepared statement; values are bound, never spliced into the SQL text.
class SqliteStore::Statement {
public:
    // SQLite keeps its own copy of the SQL, so a temporary string will do, as in EntryOf. After a
    // failed prepare stmt_ is null, so the throwing constructor leaves nothing to finalize.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, as in ?1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the
    // string may go away before Step; returning *this lets callers chain the binds up to Run.
    Statement& Bind(int i, const std::string& v) {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // A broken constraint does not throw: it ends the stepping and is remembered, so that
        // CreateAccount can turn a duplicate into false.
        if (rc == SQLITE_CONSTRAINT) {
            constraint_ = true;
            return false;
        }
        Fail("step");
    }
    void Run() {
        while (Step()) {
        }
    }
    bool ConstraintFailed() const { return constraint_; }
    // Columns count from 0, unlike parameters, and hold values only after Step returned true. NULL
    // becomes an empty string. The byte count is asked for after the text, so it is the length of
    // the UTF-8 form, and zero bytes inside the value survive.
    std::string Text(int col) const {
        const auto* p = sqlite3_column_text(stmt_, col);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    // NULL reads as 0 here, so a caller that must tell a missing value from a real 0 asks IsNull
    // first.
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(stmt_, col) == SQLITE_NULL; }

private:
    // Being noreturn, it lets Step end without a return value. The message comes from the
    // connection, so it has to be read before another call on db_ replaces it.
    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(fmt::format("sqlite {}: {}", what, sqlite3_errmsg(db_)));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool constraint_ = false;
};

namespace {

// highscore, highscore_at and tier may be NULL: no score in the open season, no tier given yet.
// The partial index holds just the rows with a score, in the leaderboard's own order.
// AUTOINCREMENT keeps season numbers from being reused, and the key of season_results allows one
// result per player and season. IF NOT EXISTS lets the whole script run at every start.
constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS accounts (
    player_id TEXT PRIMARY KEY,
    device_id TEXT NOT NULL UNIQUE,
    salt TEXT NOT NULL,
    secret_hash TEXT NOT NULL,
    display_name TEXT NOT NULL DEFAULT '',
    avatar_url TEXT NOT NULL DEFAULT '',
    country TEXT NOT NULL DEFAULT '',
    linked INTEGER NOT NULL DEFAULT 0,
    push_token TEXT NOT NULL DEFAULT '',
    highscore INTEGER,
    highscore_at INTEGER,
    tier INTEGER,
    created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS accounts_rank ON accounts (highscore DESC, highscore_at, player_id)
    WHERE highscore IS NOT NULL;
CREATE TABLE IF NOT EXISTS sessions (
    token_hash TEXT PRIMARY KEY,
    player_id TEXT NOT NULL,
    expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS seasons (
    season INTEGER PRIMARY KEY AUTOINCREMENT,
    started_at INTEGER NOT NULL,
    closed_at INTEGER);
CREATE TABLE IF NOT EXISTS season_results (
    season INTEGER NOT NULL,
    player_id TEXT NOT NULL,
    score INTEGER NOT NULL,
    rank INTEGER NOT NULL,
    tier INTEGER NOT NULL,
    PRIMARY KEY (season, player_id));
)";

// The leaderboard's order: better score first, then who reached it first, then the id, so tied
// players keep a stable order between reads.
constexpr const char* kAhead =
    "highscore IS NOT NULL AND (highscore > ?1 OR (highscore = ?1 AND (highscore_at < ?2 OR "
    "(highscore_at = ?2 AND player_id < ?3))))";

}  // namespace

namespace {

// How long a write waits for another connection's, and the step of the wait for WAL mode.
constexpr int kBusyMs = 5000;
constexpr int kRetryMs = 10;

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file, bool syncFull) {
    // NOMUTEX turns off SQLite's own lock on the connection, so mutex_ has to cover every use of
    // db_ once threads share the store.
    if (sqlite3_open_v2(file.string().c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still hand out a handle, which carries the message and has to be
        // closed; closing a null one does nothing.
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("cannot open {}: {}", file.string(), why));
    }
    try {
        sqlite3_busy_timeout(db_, kBusyMs);
        // Turning a new file to WAL does not wait on the busy handler: a second server starting
        // on the same new file at that moment is told "locked" at once, so it waits here.
        for (int waited = 0;; waited += kRetryMs) {
            const int rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK)
                break;
            // `waited` adds up the sleeps alone: 5000 ms in steps of 10 allow 500 sleeps and 501
            // tries. Errors other than SQLITE_BUSY throw at once.
            if (rc != SQLITE_BUSY || waited >= kBusyMs)
                throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
            std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMs));
        }
        // In WAL mode FULL syncs the log at each commit, while NORMAL leaves syncing to the
        // checkpoints.
        Exec(syncFull ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        Exec("PRAGMA foreign_keys=ON");
        // One writer at a time: two servers starting on a new file would otherwise both find
        // no open season and open one each.
        Exec("BEGIN IMMEDIATE");
        Exec(kSchema);
        Statement open(db_, "SELECT COUNT(*) FROM seasons WHERE closed_at IS NULL");
        open.Step();
        // A new file has no season yet; a later start finds the one left open and carries on with
        // it. strftime yields text, which the INTEGER column stores as a number.
        if (open.Int(0) == 0) {
            Statement first(db_, "INSERT INTO seasons (started_at) VALUES (strftime('%s','now'))");
            first.Run();
        }
        Exec("COMMIT");
    } catch (const std::exception& e) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here. Unwinding has already finalized the statements of the try block, and closing rolls
        // back a transaction still open.
        sqlite3_close(db_);
        throw std::runtime_error(fmt::format("cannot set up {}: {}", file.string(), e.what()));
    }
}

SqliteStore::~SqliteStore() {
    sqlite3_close(db_);
}

void SqliteStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        // Copied first, because SQLite allocated the message and it must go back through
        // sqlite3_free before the throw.
        const std::string why = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + why);
    }
}

std::optional<DeviceCredential> SqliteStore::FindDevice(const std::string& deviceId) {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT player_id, salt, secret_hash FROM accounts WHERE device_id = ?1");
    s.Bind(1, deviceId);
    if (!s.Step())
        return std::nullopt;
    return DeviceCredential{s.Text(0), s.Text(1), s.Text(2)};
}

bool SqliteStore::CreateAccount(const std::string& deviceId, const DeviceCredential& c,
                                std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The insert itself decides: the table refuses a player id or device id already taken, so no
    // lookup comes first and two logins at the same moment cannot both succeed.
    Statement s(db_,
                "INSERT INTO accounts (player_id, device_id, salt, secret_hash, created_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5)");
    s.Bind(1, c.playerId).Bind(2, deviceId).Bind(3, c.salt).Bind(4, c.secretHash).Bind(5, now);
    s.Run();
    return !s.ConstraintFailed();
}

void SqliteStore::AddSession(const std::string& tokenHash, const std::string& playerId,
                             std::int64_t expiresAt) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "INSERT INTO sessions (token_hash, player_id, expires_at) VALUES (?1, ?2, ?3)");
    s.Bind(1, tokenHash).Bind(2, playerId).Bind(3, expiresAt).Run();
}

std::optional<std::string> SqliteStore::SessionPlayer(const std::string& tokenHash,
                                                      std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The exact counterpart of DropExpiredSessions: a session with expires_at 1000 is good at 999,
    // and at 1000 it is refused here and deleted there.
    Statement s(db_, "SELECT player_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    s.Bind(1, tokenHash).Bind(2, now);
    if (!s.Step())
        return std::nullopt;
    return s.Text(0);
}

void SqliteStore::DropExpiredSessions(std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement(db_, "DELETE FROM sessions WHERE expires_at <= ?1").Bind(1, now).Run();
}

std::optional<Account> SqliteStore::FindAccount(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    Statement s(db_,
                "SELECT player_id, display_name, avatar_url, country, linked FROM accounts "
                "WHERE player_id = ?1");
    s.Bind(1, playerId);
    if (!s.Step())
        return std::nullopt;
    return Account{s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Int(4) != 0};
}

void SqliteStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    std::lock_guard lock(mutex_);
    // An unknown player id matches no row, so nothing changes and no error is raised; the other
    // setters behave the same way.
    Statement(db_, "UPDATE accounts SET display_name = ?2 WHERE player_id = ?1")
        .Bind(1, playerId)
        .Bind(2, name)
        .Run();
}

void SqliteStore::SetAvatarUrl(const std::string& playerId, const std::string& url) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE accounts SET avatar_url = ?2 WHERE player_id = ?1")
        .Bind(1, playerId)
        .Bind(2, url)
        .Run();
}

void SqliteStore::SetLinked(const std::string& playerId, bool linked) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE accounts SET linked = ?2 WHERE player_id = ?1")
        .Bind(1, playerId)
        .Bind(2, std::int64_t{linked ? 1 : 0})
        .Run();
}

void SqliteStore::SetPushToken(const std::string& playerId, const std::string& token) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE accounts SET push_token = ?2 WHERE player_id = ?1")
        .Bind(1, playerId)
        .Bind(2, token)
        .Run();
}

std::vector<std::pair<std::string, std::int64_t>> SqliteStore::Statistics(
    const std::string& playerId) {
    std::lock_guard lock(mutex_);
    // A statistic is listed only if its column holds a value, so a fresh account gives an empty
    // list, just as an unknown id does. A highscore of 0 is listed, since it is not NULL.
    Statement s(db_, "SELECT highscore, tier FROM accounts WHERE player_id = ?1");
    s.Bind(1, playerId);
    std::vector<std::pair<std::string, std::int64_t>> out;
    if (!s.Step())
        return out;
    if (!s.IsNull(0))
        out.emplace_back("SurvivalModeHighscore", s.Int(0));
    if (!s.IsNull(1))
        out.emplace_back("SurvivalScore", s.Int(1));
    return out;
}

std::int64_t SqliteStore::RaiseHighscore(const std::string& playerId, std::int64_t score,
                                         std::int64_t now) {
    std::lock_guard lock(mutex_);
    // The comparison is strict, so posting an equal score leaves highscore_at alone and the player
    // keeps the earlier place among ties. The NULL case lets a first score of 0 in.
    Statement(db_,
              "UPDATE accounts SET highscore = ?2, highscore_at = ?3 WHERE player_id = ?1 AND "
              "(highscore IS NULL OR highscore < ?2)")
        .Bind(1, playerId)
        .Bind(2, score)
        .Bind(3, now)
        .Run();
    // Read back because the update may have changed nothing: with 500 stored, posting 300 returns
    // 500. An unknown player gives 0.
    Statement s(db_, "SELECT highscore FROM accounts WHERE player_id = ?1");
    s.Bind(1, playerId);
    return s.Step() ? s.Int(0) : 0;
}

void SqliteStore::SetTier(const std::string& playerId, std::int64_t tier) {
    std::lock_guard lock(mutex_);
    Statement(db_, "UPDATE accounts SET tier = ?2 WHERE player_id = ?1")
        .Bind(1, playerId)
        .Bind(2, tier)
        .Run();
}

std::vector<LeaderboardEntry> SqliteStore::Leaderboard(int start, int count) {
    std::lock_guard lock(mutex_);
    // This order and kAhead must stay in step, or EntryOf would report other positions than this
    // list.
    Statement s(db_,
                "SELECT player_id, display_name, avatar_url, country, highscore FROM accounts "
                "WHERE highscore IS NOT NULL ORDER BY highscore DESC, highscore_at, player_id "
                "LIMIT ?1 OFFSET ?2");
    s.Bind(1, std::int64_t{count}).Bind(2, std::int64_t{start});
    std::vector<LeaderboardEntry> out;
    // size() is read before the row is added, so with start 20 the rows get positions 20, 21 and
    // so on.
    while (s.Step())
        out.push_back({start + static_cast<int>(out.size()), s.Text(0), s.Text(1), s.Text(2),
                       s.Text(3), s.Int(4)});
    return out;
}

std::optional<LeaderboardEntry> SqliteStore::EntryOf(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    Statement me(db_,
                 "SELECT player_id, display_name, avatar_url, country, highscore, highscore_at "
                 "FROM accounts WHERE player_id = ?1 AND highscore IS NOT NULL");
    me.Bind(1, playerId);
    if (!me.Step())
        return std::nullopt;
    LeaderboardEntry e{0, me.Text(0), me.Text(1), me.Text(2), me.Text(3), me.Int(4)};
    // The position is the number of entries ahead: 300 points behind scores of 500 and 400 give 2.
    // At equal scores the earlier highscore_at is ahead, then the smaller id.
    Statement ahead(db_, fmt::format("SELECT COUNT(*) FROM accounts WHERE {}", kAhead).c_str());
    ahead.Bind(1, e.value).Bind(2, me.Int(5)).Bind(3, e.playerId);
    ahead.Step();
    e.position = static_cast<int>(ahead.Int(0));
    return e;
}

std::optional<SeasonResult> SqliteStore::CloseSeason(std::int64_t now, std::int64_t minSeconds) {
    std::lock_guard lock(mutex_);
    // IMMEDIATE takes the file's write lock first, so the check below sees what another process
    // closed before.
    Exec("BEGIN IMMEDIATE");
    try {
        Statement cur(db_, "SELECT season, started_at FROM seasons WHERE closed_at IS NULL");
        cur.Step();
        const std::int64_t season = cur.Int(0);
        // With a start at 1000 and minSeconds 86400, a call at 87399 is too early and one at 87400
        // closes the season. The COMMIT has no changes to save; it ends the transaction and so
        // gives up the write lock.
        if (minSeconds > 0 && now - cur.Int(1) < minSeconds) {
            Exec("COMMIT");
            return std::nullopt;
        }
        // RANK leaves gaps after ties: scores 500, 500 and 300 get ranks 1, 1 and 3, hence tiers
        // 1, 1 and 3, and nobody gets tier 2. The tier column starts at 0 and is filled in below.
        Statement rank(db_,
                       "INSERT INTO season_results (season, player_id, score, rank, tier) "
                       "SELECT ?1, player_id, highscore, RANK() OVER (ORDER BY highscore DESC), 0 "
                       "FROM accounts WHERE highscore > 0");
        rank.Bind(1, season).Run();
        Statement tiers(db_, "SELECT player_id, rank FROM season_results WHERE season = ?1");
        tiers.Bind(1, season);
        SeasonResult result{static_cast<int>(season), 0};
        while (tiers.Step()) {
            const int tier = TierForRank(static_cast<int>(tiers.Int(1)));
            // Ranks beyond the rewarded ones stay in the archive with tier 0 and are not counted
            // in `ranked`.
            if (tier == 0)
                continue;
            const std::string id = tiers.Text(0);
            Statement(db_,
                      "UPDATE season_results SET tier = ?3 WHERE season = ?1 AND player_id = ?2")
                .Bind(1, season)
                .Bind(2, id)
                .Bind(3, std::int64_t{tier})
                .Run();
            Statement(db_, "UPDATE accounts SET tier = ?2 WHERE player_id = ?1")
                .Bind(1, id)
                .Bind(2, std::int64_t{tier})
                .Run();
            ++result.ranked;
        }
        // Has to come after the ranking, which reads these scores. NULL rather than 0 empties the
        // leaderboard, because a score of 0 is still an entry.
        Statement(db_, "UPDATE accounts SET highscore = NULL, highscore_at = NULL").Run();
        Statement(db_, "UPDATE seasons SET closed_at = ?2 WHERE season = ?1")
            .Bind(1, season)
            .Bind(2, now)
            .Run();
        // Part of the same transaction as the closing, so another connection sees either the old
        // season open or the new one.
        Statement(db_, "INSERT INTO seasons (started_at) VALUES (?1)").Bind(1, now).Run();
        Exec("COMMIT");
        return result;
    } catch (...) {
        // Calls SQLite directly instead of Exec, so a failing rollback cannot throw in place of
        // the first error. BEGIN stands outside the try block: if it fails, there is no
        // transaction to undo.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::int64_t SqliteStore::SeasonStartedAt() {
    std::lock_guard lock(mutex_);
    Statement s(db_, "SELECT started_at FROM seasons WHERE closed_at IS NULL");
    // The open season starts at the `now` its predecessor was closed with, or when the file was
    // set up.
    return s.Step() ? s.Int(0) : 0;
}

}  // namespace server
