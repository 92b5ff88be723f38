#include "platform/store/ProfileDatabase.h"

#include "platform/log/Log.h"
#include "platform/store/WallClock.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Synchronous level. In WAL mode NORMAL commits without an fsync (the WAL is synced at
// checkpoints) and FULL syncs the WAL on every commit. StoreBench, SetInt on ext4: NORMAL ~28 us,
// FULL ~160-210 us median; phone flash fsyncs are slower and spikier still. NORMAL keeps every
// acknowledged write across the game being killed, which is how mobile games end; only a power
// cut can drop the last commits, and it never corrupts the file. That window is not worth an
// fsync on every coin, so NORMAL is the default; FULL stays available per profile.
const char* SyncPragma(SyncMode mode) {
    return mode == SyncMode::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
}

// Another process holding the profile is only waited for this long before giving up.
constexpr int kBusyTimeoutMs = 1000;

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a cached statement when a call is done with it, releasing its read snapshot and the
// bound key (bound without copying, so it must not outlive the call).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

struct TableStatements {
    Statement read;
    Statement write;
    Statement contains;
    Statement erase;
    Statement eraseAll;
};

constexpr std::array<StoreTable, 2> kTables = {StoreTable::Save, StoreTable::Preference};

std::size_t Index(StoreTable table) {
    return table == StoreTable::Save ? 0 : 1;
}
const char* SqlName(StoreTable table) {
    return table == StoreTable::Save ? "save" : "pref";
}
const char* LogName(StoreTable table) {
    return table == StoreTable::Save ? "save" : "preference";
}

std::string TypeName(std::int64_t tag) {
    switch (static_cast<StoredType>(tag)) {
        case StoredType::Int:
            return "int";
        case StoredType::Bool:
            return "bool";
        case StoredType::DateTime:
            return "date-time";
        case StoredType::Enum:
            return "enum";
        case StoredType::Float:
            return "float";
        case StoredType::String:
            return "string";
    }
    return fmt::format("unknown (type {})", tag);
}

std::string TypeName(StoredType type) {
    return TypeName(static_cast<std::int64_t>(type));
}

struct Failure {
    int code = SQLITE_OK;
    std::string message;
};

Failure FailureOf(sqlite3* db, int code) {
    return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

// These say the disk or another process is in the way, not that the file is damaged, so the
// file is left where it is.
bool LeavesFileAlone(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
        case SQLITE_READONLY:
            return true;
        default:
            return false;
    }
}

Statement Prepare(sqlite3* db, const std::string& sql, Failure& failure) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        failure = FailureOf(db, rc);
        return nullptr;
    }
    return statement;
}

// Runs a statement that yields one text row (a pragma) and returns that text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, Failure& failure) {
    Statement statement = Prepare(db, sql, failure);
    if (!statement)
        return std::nullopt;
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        failure = FailureOf(db, rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return std::string(text != nullptr ? text : "");
}

bool Exec(sqlite3* db, const char* sql, Failure& failure) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        failure = FailureOf(db, rc);
    return rc == SQLITE_OK;
}

// Binds without copying; an empty view may carry a null pointer, which SQLite would bind as NULL.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

bool BindKey(sqlite3_stmt* statement, std::string_view key) {
    return BindText(statement, 1, key) == SQLITE_OK;
}

std::string CorruptStamp(DateTime now) {
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", now.Year(), now.Month(), now.Day(),
                       now.Hour(), now.Minute(), now.Second());
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

bool Occupied(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames the database with its WAL and shared-memory files, all or none: a WAL left behind
// would be replayed into the fresh database.
std::optional<fs::path> MoveAside(const fs::path& file, DateTime now, std::string& error) {
    static constexpr std::array<std::string_view, 3> kParts = {"", "-wal", "-shm"};
    const std::string base = ".corrupt-" + CorruptStamp(now);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path target =
            WithSuffix(file, attempt == 0 ? base : fmt::format("{}-{}", base, attempt));
        bool taken = false;
        for (std::string_view part : kParts)
            taken = taken || Occupied(WithSuffix(target, part));
        if (taken)
            continue;

        std::vector<std::pair<fs::path, fs::path>> moved;
        for (std::string_view part : kParts) {
            const fs::path from = WithSuffix(file, part);
            if (!part.empty() && !Occupied(from))
                continue;
            const fs::path to = WithSuffix(target, part);
            std::error_code ec;
            fs::rename(from, to, ec);
            if (ec) {
                error = fmt::format("renaming '{}' failed: {}", from.string(), ec.message());
                for (const auto& [original, renamed] : moved)
                    fs::rename(renamed, original, ec);
                return std::nullopt;
            }
            moved.emplace_back(from, to);
        }
        return target;
    }
    error = "every corrupt-file name for this second is taken";
    return std::nullopt;
}

}  // namespace

struct ProfileDatabase::Impl {
    DbHandle db;
    fs::path file;
    fs::path movedAsideTo;
    std::array<TableStatements, kTables.size()> tables;

    // Opens `file` (in memory when empty) and makes it ready for the stores, or says why not.
    static std::unique_ptr<Impl> Connect(const fs::path& file, SyncMode sync, Failure& failure);

    std::string Label() const { return file.empty() ? std::string(":memory:") : file.string(); }
    const TableStatements& Of(StoreTable table) const { return tables[Index(table)]; }

    // Steps the read statement for `key`. On a row holding `type` in the storage class
    // `sqlType`, returns what `take` makes of the statement; otherwise nullopt, logged.
    template <class Take>
    auto Read(StoredType type, StoreTable table, std::string_view key, int sqlType, Take take) const
        -> std::optional<decltype(take(nullptr))> {
        sqlite3_stmt* statement = Of(table).read.get();
        StatementUse use(statement);
        const int rc = BindKey(statement, key) ? sqlite3_step(statement) : SQLITE_TOOBIG;
        if (rc == SQLITE_DONE)
            return std::nullopt;
        if (rc != SQLITE_ROW) {
            Log::Error("ProfileDatabase: reading {} key '{}' from '{}' failed: {}", LogName(table),
                       key, Label(), sqlite3_errmsg(db.get()));
            return std::nullopt;
        }
        const std::int64_t tag = sqlite3_column_int64(statement, 0);
        if (tag != static_cast<std::int64_t>(type)) {
            Log::Warning("ProfileDatabase: {} key '{}' is stored as {}, not {}; using the default",
                         LogName(table), key, TypeName(tag), TypeName(type));
            return std::nullopt;
        }
        if (sqlite3_column_type(statement, 1) != sqlType) {
            Log::Warning("ProfileDatabase: {} key '{}' holds a damaged {} value; using the default",
                         LogName(table), key, TypeName(type));
            return std::nullopt;
        }
        return take(statement);
    }

    // Binds the key, the type and (through `bindValue`, parameter 3) the value, then commits.
    template <class BindValue>
    bool Write(StoredType type, StoreTable table, std::string_view key, BindValue bindValue) {
        sqlite3_stmt* statement = Of(table).write.get();
        StatementUse use(statement);
        int rc = BindKey(statement, key) ? SQLITE_OK : SQLITE_TOOBIG;
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int64(statement, 2, static_cast<std::int64_t>(type));
        if (rc == SQLITE_OK)
            rc = bindValue(statement);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE) {
            Log::Error("ProfileDatabase: storing {} key '{}' in '{}' failed: {}", LogName(table),
                       key, Label(), sqlite3_errmsg(db.get()));
            return false;
        }
        return true;
    }

    // Steps one of the statements that return no value (bound to `key` unless it is nullopt);
    // true when the step gave `expected`.
    bool Run(sqlite3_stmt* statement, std::optional<std::string_view> key, std::string_view what,
             StoreTable table, int expected) const {
        StatementUse use(statement);
        const bool bound = !key || BindKey(statement, *key);
        const int rc = bound ? sqlite3_step(statement) : SQLITE_TOOBIG;
        if (rc == expected)
            return true;
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            Log::Error("ProfileDatabase: {} {} {} in '{}' failed: {}", what, LogName(table),
                       key ? fmt::format("key '{}'", *key) : std::string("keys"), Label(),
                       sqlite3_errmsg(db.get()));
        }
        return false;
    }
};

std::unique_ptr<ProfileDatabase::Impl> ProfileDatabase::Impl::Connect(const fs::path& file,
                                                                      SyncMode sync,
                                                                      Failure& failure) {
    const bool inMemory = file.empty();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(inMemory ? ":memory:" : file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto impl = std::make_unique<Impl>();
    impl->db.reset(raw);
    impl->file = file;
    sqlite3* db = raw;
    if (rc != SQLITE_OK) {
        failure = FailureOf(db, rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Closing checkpoints the WAL into the main file and deletes it. Until the file has passed
    // the checks that must not happen: a damaged profile is moved aside with its WAL as found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Checked before anything is written, so a damaged file is moved aside as it was found.
    const auto integrity = QueryText(db, "PRAGMA integrity_check", failure);
    if (!integrity)
        return nullptr;
    if (*integrity != "ok") {
        std::string report = *integrity;
        std::replace(report.begin(), report.end(), '\n', ' ');
        failure = {SQLITE_CORRUPT, "integrity check: " + report};
        return nullptr;
    }
    if (!inMemory) {
        const auto mode = QueryText(db, "PRAGMA journal_mode=WAL", failure);
        if (!mode)
            return nullptr;
        // Some file systems cannot share memory between processes; the rollback journal SQLite
        // keeps then is just as safe, only slower.
        if (*mode != "wal") {
            Log::Warning("ProfileDatabase: '{}' stays in {} journal mode", file.string(), *mode);
        }
    }
    if (!Exec(db, SyncPragma(sync), failure))
        return nullptr;
    for (StoreTable table : kTables) {
        const std::string create = fmt::format(
            "CREATE TABLE IF NOT EXISTS {}(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
            "value) WITHOUT ROWID",
            SqlName(table));
        if (!Exec(db, create.c_str(), failure))
            return nullptr;
    }
    // A database of the right name but someone else's shape fails here.
    for (StoreTable table : kTables) {
        const char* name = SqlName(table);
        TableStatements& s = impl->tables[Index(table)];
        s.read =
            Prepare(db, fmt::format("SELECT type, value FROM {} WHERE key = ?1", name), failure);
        s.write = Prepare(db,
                          fmt::format("INSERT INTO {}(key, type, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                      "value = excluded.value",
                                      name),
                          failure);
        s.contains = Prepare(db, fmt::format("SELECT 1 FROM {} WHERE key = ?1", name), failure);
        s.erase = Prepare(db, fmt::format("DELETE FROM {} WHERE key = ?1", name), failure);
        s.eraseAll = Prepare(db, fmt::format("DELETE FROM {}", name), failure);
        if (!s.read || !s.write || !s.contains || !s.erase || !s.eraseAll)
            return nullptr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!inMemory && sqlite3_db_readonly(db, "main") == 1) {
        Log::Error("ProfileDatabase: '{}' is read-only; changes to the profile will not be saved",
                   file.string());
    }
    return impl;
}

ProfileDatabase::ProfileDatabase(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ProfileDatabase::~ProfileDatabase() = default;

std::unique_ptr<ProfileDatabase> ProfileDatabase::OpenInMemory() {
    Failure failure;
    auto impl = Impl::Connect({}, SyncMode::Normal, failure);
    if (!impl) {
        Log::Error("ProfileDatabase: cannot create an in-memory profile: {}", failure.message);
        return nullptr;
    }
    return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
}

std::unique_ptr<ProfileDatabase> ProfileDatabase::Open(const fs::path& file,
                                                       const ProfileOpenOptions& options) {
    if (file.empty())
        return OpenInMemory();
    Failure failure;
    if (auto impl = Impl::Connect(file, options.sync, failure)) {
        return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
    }
    if (!Occupied(file) || LeavesFileAlone(failure.code)) {
        Log::Error(
            "ProfileDatabase: cannot open '{}': {}; the profile lives in memory and this run "
            "saves nothing",
            file.string(), failure.message);
        return OpenInMemory();
    }

    const SystemWallClock systemClock;
    const WallClock& clock = options.clock != nullptr ? *options.clock : systemClock;
    std::string moveError;
    const auto movedTo = MoveAside(file, clock.Now(), moveError);
    if (!movedTo) {
        Log::Error(
            "ProfileDatabase: '{}' is unusable ({}) and could not be moved aside ({}); left it "
            "untouched, the profile lives in memory and this run saves nothing",
            file.string(), failure.message, moveError);
        return OpenInMemory();
    }
    Log::Error(
        "ProfileDatabase: '{}' is unusable ({}); moved it to '{}' and started a fresh "
        "profile",
        file.string(), failure.message, movedTo->string());

    Failure freshFailure;
    auto impl = Impl::Connect(file, options.sync, freshFailure);
    if (!impl) {
        Log::Error(
            "ProfileDatabase: cannot create a fresh '{}': {}; the profile lives in memory and "
            "this run saves nothing",
            file.string(), freshFailure.message);
        return OpenInMemory();
    }
    impl->movedAsideTo = *movedTo;
    return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
}

bool ProfileDatabase::IsInMemory() const {
    return impl_->file.empty();
}
const fs::path& ProfileDatabase::File() const {
    return impl_->file;
}
const fs::path& ProfileDatabase::MovedAsideTo() const {
    return impl_->movedAsideTo;
}

std::optional<std::int64_t> ProfileDatabase::ReadInteger(StoredType type, StoreTable table,
                                                         std::string_view key) const {
    return impl_->Read(type, table, key, SQLITE_INTEGER,
                       [](sqlite3_stmt* s) { return sqlite3_column_int64(s, 1); });
}

std::optional<double> ProfileDatabase::ReadReal(StoredType type, StoreTable table,
                                                std::string_view key) const {
    return impl_->Read(type, table, key, SQLITE_FLOAT,
                       [](sqlite3_stmt* s) { return sqlite3_column_double(s, 1); });
}

std::optional<std::string> ProfileDatabase::ReadText(StoredType type, StoreTable table,
                                                     std::string_view key) const {
    return impl_->Read(type, table, key, SQLITE_TEXT, [](sqlite3_stmt* s) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const int size = sqlite3_column_bytes(s, 1);
        return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
    });
}

bool ProfileDatabase::WriteInteger(StoredType type, StoreTable table, std::string_view key,
                                   std::int64_t value) {
    return impl_->Write(type, table, key,
                        [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

bool ProfileDatabase::WriteReal(StoredType type, StoreTable table, std::string_view key,
                                double value) {
    return impl_->Write(type, table, key,
                        [value](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, value); });
}

bool ProfileDatabase::WriteText(StoredType type, StoreTable table, std::string_view key,
                                std::string_view value) {
    return impl_->Write(type, table, key,
                        [value](sqlite3_stmt* s) { return BindText(s, 3, value); });
}

bool ProfileDatabase::Contains(StoreTable table, std::string_view key) const {
    return impl_->Run(impl_->Of(table).contains.get(), key, "looking up", table, SQLITE_ROW);
}

bool ProfileDatabase::Erase(StoreTable table, std::string_view key) {
    return impl_->Run(impl_->Of(table).erase.get(), key, "deleting", table, SQLITE_DONE);
}

bool ProfileDatabase::EraseAll(StoreTable table) {
    return impl_->Run(impl_->Of(table).eraseAll.get(), std::nullopt, "deleting all", table,
                      SQLITE_DONE);
}

}  // namespace eng
