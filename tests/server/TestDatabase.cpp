#include "TestDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <pqxx/connection>
#include <pqxx/nontransaction>
#include <pqxx/result>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

#include "PgStore.h"
#include "SqliteStore.h"

namespace {

const char* PgUrl() {
    const char* url = std::getenv("CLASHLINE_TEST_PG_URL");
    return url && *url ? url : nullptr;
}

// The cluster's own maintenance database, for creating and dropping the tests' ones.
pqxx::connection Admin() {
    return pqxx::connection(PgUrl());
}

// One statement with bound values on the SQLite file; the first column of the first row.
std::int64_t SqliteRun(const std::filesystem::path& file, const char* sql, std::int64_t value = 0) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error(sql);
    }
    sqlite3_bind_int64(stmt, 1, value);
    const std::int64_t out = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

const char* BackendLabel(Backend backend) {
    return backend == Backend::Sqlite ? "Sqlite" : "Postgres";
}

std::filesystem::path MakeTempFolder(const std::string& prefix) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

std::string WithDatabaseName(const std::string& url, const std::string& name) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const std::size_t pathStart = url.find_first_of("/?", scheme + 3);
    if (pathStart == std::string::npos)
        return url + "/" + name;
    if (url[pathStart] == '?')
        return url.substr(0, pathStart) + "/" + name + url.substr(pathStart);
    const std::size_t pathEnd = std::min(url.find('?', pathStart), url.size());
    return url.substr(0, pathStart + 1) + name + url.substr(pathEnd);
}

bool TestDatabase::Available(Backend backend) {
    return backend == Backend::Sqlite || PgUrl() != nullptr;
}

TestDatabase::TestDatabase(Backend backend)
    : backend_(backend), folder_(MakeTempFolder("clashline-srv")) {
    if (backend_ == Backend::Sqlite) {
        address_ = (folder_ / "server.db").string();
        return;
    }
    static std::atomic<int> counter{0};
    std::random_device rd;
    name_ = "clashline_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
            std::to_string(rd() % 100000);
    pqxx::connection admin = Admin();
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + admin.quote_name(name_));
    address_ = WithDatabaseName(PgUrl(), name_);
}

TestDatabase::~TestDatabase() {
    if (backend_ == Backend::Postgres) {
        try {
            pqxx::connection admin = Admin();
            // FORCE: a killed server's connections may still be open.
            pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + admin.quote_name(name_) +
                                             " WITH (FORCE)");
        } catch (const std::exception&) {
            // Left for the throwaway cluster to take with it.
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::unique_ptr<server::ServerStore> TestDatabase::Open() const {
    if (backend_ == Backend::Sqlite)
        return std::make_unique<server::SqliteStore>(address_);
    return std::make_unique<server::PgStore>(address_);
}

std::string TestDatabase::StoredText() const {
    if (backend_ == Backend::Sqlite)
        return ReadFile(address_) + ReadFile(address_ + "-wal");
    pqxx::connection c(address_);
    pqxx::nontransaction tx(c);
    std::string out;
    for (const char* sql : {"SELECT string_agg(t::text, ' ') FROM accounts t",
                            "SELECT string_agg(t::text, ' ') FROM sessions t"}) {
        const pqxx::result r = tx.exec(sql);
        if (!r[0][0].is_null())
            out += r[0][0].as<std::string>() + "\n";
    }
    return out;
}

void TestDatabase::BackdateSeason(std::int64_t seconds) const {
    if (backend_ == Backend::Sqlite) {
        SqliteRun(address_,
                  "UPDATE seasons SET started_at = started_at - ?1 WHERE closed_at IS NULL",
                  seconds);
        return;
    }
    pqxx::connection c(address_);
    pqxx::nontransaction(c).exec_params(
        "UPDATE seasons SET started_at = started_at - $1 WHERE closed_at IS NULL", seconds);
}

std::int64_t TestDatabase::ClosedSeasons() const {
    constexpr const char* kSql = "SELECT COUNT(*) FROM seasons WHERE closed_at IS NOT NULL";
    if (backend_ == Backend::Sqlite)
        return SqliteRun(address_, kSql);
    pqxx::connection c(address_);
    return pqxx::nontransaction(c).exec(kSql)[0][0].as<std::int64_t>();
}

void TestDatabase::SetReachable(bool reachable) const {
    if (backend_ != Backend::Postgres)
        throw std::logic_error("only a PostgreSQL database can be taken away");
    pqxx::connection admin = Admin();
    pqxx::nontransaction tx(admin);
    tx.exec("ALTER DATABASE " + admin.quote_name(name_) + " ALLOW_CONNECTIONS " +
            (reachable ? "true" : "false"));
    if (!reachable)
        tx.exec_params("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1",
                       name_);
}
