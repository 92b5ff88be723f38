// TestDatabase: a fresh, empty database of either backend for one test or benchmark — a SQLite file
// in a temporary folder, or a database of its own on the PostgreSQL cluster that
// CLASHLINE_TEST_PG_URL names — removed afterwards. Tests on their own databases run in parallel.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "ServerStore.h"

enum class Backend { Sqlite, Postgres };

const char* BackendLabel(Backend backend);

class TestDatabase {
public:
    // SQLite always; PostgreSQL when CLASHLINE_TEST_PG_URL is set.
    static bool Available(Backend backend);

    explicit TestDatabase(Backend backend);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    Backend Kind() const { return backend_; }
    // What the server's --database takes: the file, or the database's postgresql:// address.
    const std::string& Address() const { return address_; }
    // A store on it, as the server opens one.
    std::unique_ptr<server::ServerStore> Open() const;
    // A temporary folder of the test's own, removed with the database.
    const std::filesystem::path& Folder() const { return folder_; }

    // Every value the accounts and sessions hold, as text: what a stolen database gives away.
    std::string StoredText() const;
    // What no endpoint does: move the open season's start `seconds` back, count closed seasons.
    void BackdateSeason(std::int64_t seconds) const;
    std::int64_t ClosedSeasons() const;
    // PostgreSQL only: refuse new connections to this database and end the open ones (a database
    // going down), or let them in again.
    void SetReachable(bool reachable) const;

private:
    Backend backend_;
    std::filesystem::path folder_;
    std::string name_;  // PostgreSQL: the database's name
    std::string address_;
};

// A fresh temporary folder; the caller removes it.
std::filesystem::path MakeTempFolder(const std::string& prefix);
// `url` naming the database `name` instead of its own.
std::string WithDatabaseName(const std::string& url, const std::string& name);
