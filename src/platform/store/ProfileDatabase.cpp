#include "platform/store/ProfileDatabase.h"

#include "platform/log/Log.h"
#include "platform/store/WallClock.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <fstream>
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
// What a failed open says about the file. Only proof of damage moves a file aside: a file that
// merely cannot be opened now (permissions, no descriptors left, a read-only folder, a lock) may
// be a good profile, and replacing it would lose it at the next normal start.
enum class Verdict {
    Unavailable,  // the file is left where it is; this run lives in memory
    Damaged,      // not a database, fails the integrity check, or another shape of our tables
    Unwritable,   // reads fine, but SQLite refuses every write to what the file holds
};

struct Failure {
    int code = SQLITE_OK;
    std::string message;
    Verdict verdict = Verdict::Unavailable;
};

bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Failure FailureOf(sqlite3* db, int code) {
    return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code),
            IsDamage(code) ? Verdict::Damaged : Verdict::Unavailable};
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
// The database file and the files SQLite keeps beside it, by the suffix of their names.
constexpr std::array<std::string_view, 3> kParts = {"", "-wal", "-shm"};

std::optional<fs::path> MoveAside(const fs::path& file, DateTime now, std::string& error) {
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

DbHandle OpenHandle(const fs::path& file, Failure& failure) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.empty() ? ":memory:" : file.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    DbHandle db(raw);
    if (rc != SQLITE_OK) {
        failure = FailureOf(db.get(), rc);
        // Whatever the reason, a file that cannot even be opened has shown no damage.
        failure.verdict = Verdict::Unavailable;
        return nullptr;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    // Closing checkpoints the WAL into the main file and deletes it. Until the file has passed
    // the checks that must not happen: a damaged profile is moved aside with its WAL as found.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return db;
}

// Copies all of `source` into the empty `target`. A WAL target gets write version 2 in its
// header whatever the source's says, which is what makes a copy of an unwritable file writable.
bool Backup(sqlite3* target, sqlite3* source, Failure& failure) {
    // Backup into WAL or memory needs matching page sizes; an empty target still takes any.
    const auto pageSize = QueryText(source, "PRAGMA page_size", failure);
    if (!pageSize)
        return false;
    const std::string setPageSize = "PRAGMA page_size=" + *pageSize;
    if (!Exec(target, setPageSize.c_str(), failure))
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr) {
        failure = FailureOf(target, sqlite3_errcode(target));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK) {
        failure = FailureOf(target, stepped != SQLITE_DONE ? stepped : finished);
        return false;
    }
    return true;
}

// Our tables, where they exist, must have our columns; an index or view under their names, or a
// table of another shape, means the file is not our profile. Checked before anything is written.
bool CheckShape(sqlite3* db, Failure& failure) {
    for (StoreTable table : kTables) {
        const std::string select =
            fmt::format("SELECT key, type, value FROM {} LIMIT 0", SqlName(table));
        const std::string exists =
            fmt::format("SELECT coalesce((SELECT type FROM sqlite_schema WHERE name = '{}'), '')",
                        SqlName(table));
        const auto type = QueryText(db, exists.c_str(), failure);
        if (!type)
            return false;
        if (type->empty())
            continue;
        if (*type != "table" || !Prepare(db, select, failure)) {
            failure = {SQLITE_CORRUPT,
                       fmt::format("its '{}' is not the profile's table", SqlName(table)),
                       Verdict::Damaged};
            return false;
        }
    }
    return true;
}

// A database header's write version above 2 makes SQLite read the file but never write it.
bool HeaderForbidsWriting(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 20> header{};
    if (!in.read(header.data(), header.size()))
        return false;
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    return std::string_view(header.data(), kMagic.size()) == kMagic &&
           static_cast<unsigned char>(header[18]) > 2;
}

// Says so when what is at `file` is not what a profile normally is: an empty file, or another
// program's database that the profile's tables will be added to.
void NoteUnusualFile(sqlite3* db, const fs::path& file, bool wasEmpty) {
    if (wasEmpty) {
        Log::Warning("ProfileDatabase: '{}' is an empty file; the profile starts fresh in it",
                     file.string());
        return;
    }
    Failure ignored;
    const auto others = QueryText(
        db,
        "SELECT coalesce(group_concat(name, ', '), '') || '|' || "
        "(SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('save', 'pref')) "
        "FROM sqlite_schema WHERE type = 'table' AND name NOT IN ('save', 'pref') "
        "AND name NOT LIKE 'sqlite_%'",
        ignored);
    if (!others)
        return;
    const std::size_t bar = others->rfind('|');
    const std::string names = others->substr(0, bar);
    if (!names.empty() && others->substr(bar + 1) == "0") {
        Log::Warning(
            "ProfileDatabase: '{}' holds another program's database (tables {}); the profile's "
            "tables are added beside them",
            file.string(), names);
    }
}

}  // namespace

struct ProfileDatabase::Impl {
    DbHandle db;
    fs::path file;
    fs::path movedAsideTo;
    std::string openProblem;
    std::array<TableStatements, kTables.size()> tables;

    // Opens `file` (in memory when empty) and makes it ready for the stores, or says why not.
    // When the file reads fine but refuses writes, its connection is handed out in `unwritable`
    // so its values can be carried over.
    static std::unique_ptr<Impl> Connect(const fs::path& file, SyncMode sync, Failure& failure,
                                         DbHandle* unwritable = nullptr);
    // A fresh database at `file` (in memory when empty) holding a copy of `source`.
    static std::unique_ptr<Impl> CopyOf(sqlite3* source, const fs::path& file, SyncMode sync,
                                        Failure& failure);

    // Journal, sync level, tables and statements; false with `failure` filled in.
    bool MakeReady(SyncMode sync, Failure& failure);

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
            Log::Error("ProfileDatabase: reading {} key '{}' from '{}' failed: {}",
                       StoreTableName(table), key, Label(), sqlite3_errmsg(db.get()));
            return std::nullopt;
        }
        const std::int64_t tag = sqlite3_column_int64(statement, 0);
        if (tag != static_cast<std::int64_t>(type)) {
            Log::Warning("ProfileDatabase: {} key '{}' is stored as {}, not {}; using the default",
                         StoreTableName(table), key, StoredTypeName(tag), StoredTypeName(type));
            return std::nullopt;
        }
        if (sqlite3_column_type(statement, 1) != sqlType) {
            Log::Warning("ProfileDatabase: {} key '{}' holds a damaged {} value; using the default",
                         StoreTableName(table), key, StoredTypeName(type));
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
            Log::Error("ProfileDatabase: storing {} key '{}' in '{}' failed: {}",
                       StoreTableName(table), key, Label(), sqlite3_errmsg(db.get()));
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
            Log::Error("ProfileDatabase: {} {} {} in '{}' failed: {}", what, StoreTableName(table),
                       key ? fmt::format("key '{}'", *key) : std::string("keys"), Label(),
                       sqlite3_errmsg(db.get()));
        }
        return false;
    }
};

bool ProfileDatabase::Impl::MakeReady(SyncMode sync, Failure& failure) {
    sqlite3* raw = db.get();
    const bool inMemory = file.empty();
    if (!inMemory) {
        // Files SQLite opened read-only, and files whose header forbids writing, fail here
        // rather than on the player's first coin.
        if (!Exec(raw, "BEGIN IMMEDIATE", failure))
            return false;
        if (!Exec(raw, "ROLLBACK", failure))
            return false;
        if (sqlite3_db_readonly(raw, "main") == 1) {
            failure = {SQLITE_READONLY, "the file can only be read", Verdict::Unavailable};
            return false;
        }
        const auto mode = QueryText(raw, "PRAGMA journal_mode=WAL", failure);
        if (!mode)
            return false;
        // Some file systems cannot share memory between processes; the rollback journal SQLite
        // keeps then is just as safe, only slower.
        if (*mode != "wal") {
            Log::Warning("ProfileDatabase: '{}' stays in {} journal mode", file.string(), *mode);
        }
    }
    if (!Exec(raw, SyncPragma(sync), failure))
        return false;
    for (StoreTable table : kTables) {
        const std::string create = fmt::format(
            "CREATE TABLE IF NOT EXISTS {}(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
            "value) WITHOUT ROWID",
            SqlName(table));
        if (!Exec(raw, create.c_str(), failure))
            return false;
    }
    for (StoreTable table : kTables) {
        const char* name = SqlName(table);
        TableStatements& s = tables[Index(table)];
        s.read =
            Prepare(raw, fmt::format("SELECT type, value FROM {} WHERE key = ?1", name), failure);
        s.write = Prepare(raw,
                          fmt::format("INSERT INTO {}(key, type, value) VALUES(?1, ?2, ?3) "
                                      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                                      "value = excluded.value",
                                      name),
                          failure);
        s.contains = Prepare(raw, fmt::format("SELECT 1 FROM {} WHERE key = ?1", name), failure);
        s.erase = Prepare(raw, fmt::format("DELETE FROM {} WHERE key = ?1", name), failure);
        s.eraseAll = Prepare(raw, fmt::format("DELETE FROM {}", name), failure);
        if (!s.read || !s.write || !s.contains || !s.erase || !s.eraseAll)
            return false;
    }
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
}

std::unique_ptr<ProfileDatabase::Impl> ProfileDatabase::Impl::Connect(const fs::path& file,
                                                                      SyncMode sync,
                                                                      Failure& failure,
                                                                      DbHandle* unwritable) {
    std::error_code ec;
    const bool wasEmpty =
        !file.empty() && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->db = OpenHandle(file, failure);
    if (!impl->db)
        return nullptr;
    // Checked before anything is written, so a damaged file is moved aside as it was found.
    const auto integrity = QueryText(impl->db.get(), "PRAGMA integrity_check", failure);
    if (!integrity)
        return nullptr;
    if (*integrity != "ok") {
        std::string report = *integrity;
        std::replace(report.begin(), report.end(), '\n', ' ');
        failure = {SQLITE_CORRUPT, "integrity check: " + report, Verdict::Damaged};
        return nullptr;
    }
    if (!CheckShape(impl->db.get(), failure))
        return nullptr;
    if (!file.empty())
        NoteUnusualFile(impl->db.get(), file, wasEmpty);
    if (!impl->MakeReady(sync, failure)) {
        // Refused by the file's own header rather than by the system: only a copy can be written.
        if ((failure.code & 0xff) == SQLITE_READONLY && HeaderForbidsWriting(file)) {
            failure.verdict = Verdict::Unwritable;
            if (unwritable != nullptr)
                *unwritable = std::move(impl->db);
        }
        return nullptr;
    }
    return impl;
}

std::unique_ptr<ProfileDatabase::Impl> ProfileDatabase::Impl::CopyOf(sqlite3* source,
                                                                     const fs::path& file,
                                                                     SyncMode sync,
                                                                     Failure& failure) {
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->db = OpenHandle(file, failure);
    if (!impl->db)
        return nullptr;
    if (!file.empty()) {
        const auto mode = QueryText(impl->db.get(), "PRAGMA journal_mode=WAL", failure);
        if (!mode)
            return nullptr;
        if (*mode != "wal") {
            failure = {SQLITE_CANTOPEN, "the copy cannot use a write-ahead log",
                       Verdict::Unavailable};
            return nullptr;
        }
    }
    if (!Backup(impl->db.get(), source, failure) || !impl->MakeReady(sync, failure))
        return nullptr;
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

namespace {

// Undoes MoveAside after the fresh file could not be made: whatever was created at `file` goes,
// and the original comes back, so the next start finds the profile where it was.
void MoveBack(const fs::path& file, const fs::path& aside) {
    for (std::string_view part : kParts) {
        std::error_code ec;
        fs::remove(WithSuffix(file, part), ec);
        if (Occupied(WithSuffix(aside, part)))
            fs::rename(WithSuffix(aside, part), WithSuffix(file, part), ec);
    }
}

}  // namespace

std::unique_ptr<ProfileDatabase> ProfileDatabase::Open(const fs::path& file,
                                                       const ProfileOpenOptions& options) {
    if (file.empty())
        return OpenInMemory();
    // Every way of not using the file as found is logged as an error and kept for the game to
    // tell the player.
    std::string problem;
    const auto inMemory = [&problem, &file](std::string why) {
        problem = fmt::format(
            "cannot use '{}' ({}); the profile lives in memory and this run saves nothing",
            file.string(), why);
        Log::Error("ProfileDatabase: {}", problem);
        auto db = OpenInMemory();
        if (db)
            db->impl_->openProblem = problem;
        return db;
    };
    const auto replaced = [&problem](std::unique_ptr<Impl> impl, const fs::path& aside,
                                     std::string what) {
        problem = std::move(what);
        Log::Error("ProfileDatabase: {}", problem);
        impl->movedAsideTo = aside;
        impl->openProblem = problem;
        return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
    };

    Failure failure;
    DbHandle unwritable;
    if (auto impl = Impl::Connect(file, options.sync, failure, &unwritable)) {
        return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
    }
    if (!Occupied(file) || failure.verdict == Verdict::Unavailable)
        return inMemory(failure.message);

    // Carried through memory: the original is closed before it is renamed.
    std::unique_ptr<Impl> salvage;
    if (failure.verdict == Verdict::Unwritable) {
        Failure copyFailure;
        salvage = Impl::CopyOf(unwritable.get(), {}, SyncMode::Normal, copyFailure);
        unwritable.reset();
        if (!salvage) {
            return inMemory(fmt::format("{}; its values could not be read: {}", failure.message,
                                        copyFailure.message));
        }
    }

    const SystemWallClock systemClock;
    const WallClock& clock = options.clock != nullptr ? *options.clock : systemClock;
    std::string moveError;
    const auto movedTo = MoveAside(file, clock.Now(), moveError);
    if (!movedTo) {
        return inMemory(fmt::format("{}; left untouched, as it could not be moved aside: {}",
                                    failure.message, moveError));
    }

    Failure freshFailure;
    auto impl = salvage ? Impl::CopyOf(salvage->db.get(), file, options.sync, freshFailure)
                        : Impl::Connect(file, options.sync, freshFailure);
    if (!impl) {
        MoveBack(file, *movedTo);
        return inMemory(fmt::format("{}; a fresh file cannot be made: {}", failure.message,
                                    freshFailure.message));
    }
    if (salvage) {
        return replaced(std::move(impl), *movedTo,
                        fmt::format("'{}' opens but cannot be written ({}); kept it as '{}' and "
                                    "carried its values into a fresh profile",
                                    file.string(), failure.message, movedTo->string()));
    }
    return replaced(std::move(impl), *movedTo,
                    fmt::format("'{}' is unusable ({}); moved it to '{}' and started a fresh "
                                "profile",
                                file.string(), failure.message, movedTo->string()));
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
const std::string& ProfileDatabase::OpenProblem() const {
    return impl_->openProblem;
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
