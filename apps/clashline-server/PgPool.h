// PgPool: a small pool of PostgreSQL connections shared by the server's worker threads; each
// connection serves one thread at a time, and a broken one is replaced by a fresh one.
#pragma once

#include <pqxx/connection>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

class PgPool {
public:
    // `setup` runs on every new connection (prepared statements). Opens nothing yet.
    PgPool(std::string url, int size, std::function<void(pqxx::connection&)> setup);
    ~PgPool();
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    // One connection, given back when the lease ends; Discard() when it broke.
    class Lease {
    public:
        Lease(PgPool& pool, std::unique_ptr<pqxx::connection> c);
        ~Lease();
        Lease(Lease&&) = delete;
        pqxx::connection& Connection() { return *connection_; }
        void Discard() { broken_ = true; }

    private:
        PgPool& pool_;
        std::unique_ptr<pqxx::connection> connection_;
        bool broken_ = false;
    };

    // Waits for a free connection or opens one. Throws StoreUnavailable when the database cannot
    // be reached (then, for a second, fails at once instead of trying again on every request) or
    // every connection stays busy for 10 s.
    std::unique_ptr<Lease> Acquire();
    // Closes the idle connections: after one broke (the database restarted), the others opened
    // before it are broken too, and a retry should not meet them one by one.
    void DropIdle();

private:
    void Release(std::unique_ptr<pqxx::connection> c, bool broken);

    const std::string url_;
    const int size_;
    const std::function<void(pqxx::connection&)> setup_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<std::unique_ptr<pqxx::connection>> idle_;
    int open_ = 0;  // idle and leased
    std::chrono::steady_clock::time_point quietUntil_{};
    std::string lastFailure_;
};

// The URL with its password (user information or a password parameter) replaced by "***", for
// log lines.
std::string MaskedUrl(const std::string& url);
// True for a postgresql:// or postgres:// address.
bool IsPostgresUrl(const std::string& database);

}  // namespace server
