/*
 * Lends PostgreSQL connections to threads and takes them back when a Lease is destroyed. Acquire
 * reuses an idle connection or opens one within the size limit, and Release stores it or drops it
 * if broken. open_ counts idle, leased and still connecting ones; it changes under mutex_, and
 * freed_ wakes waiters when a connection or a slot comes free. MaskedUrl prepares URLs for
 * logging.
 */
#include "PgPool.h"

#include <pqxx/connection>
#include <pqxx/except>

#include <cstdlib>

#include "ServerStore.h"

namespace server {
namespace {

// libpq waits for ever on an address that never answers; a request should fail within seconds.
std::string WithConnectTimeout(std::string url) {
    if (url.find("connect_timeout=") != std::string::npos || std::getenv("PGCONNECT_TIMEOUT"))
        return url;
    // A URL ending in /db gets ?connect_timeout=5; one that already has parameters gets
    // &connect_timeout=5.
    url += url.find('?') == std::string::npos ? '?' : '&';
    return url + "connect_timeout=5";
}

}  // namespace

PgPool::PgPool(std::string url, int size, std::function<void(pqxx::connection&)> setup)
    : url_(WithConnectTimeout(std::move(url))),
      size_(std::max(1, size)),
      setup_(std::move(setup)) {}

PgPool::~PgPool() = default;

PgPool::Lease::Lease(PgPool& pool, std::unique_ptr<pqxx::connection> c)
    : pool_(pool), connection_(std::move(c)) {}

// Runs on exceptions too, so a lease cannot leak its slot. The pool must outlive its leases.
PgPool::Lease::~Lease() {
    pool_.Release(std::move(connection_), broken_);
}

std::unique_ptr<PgPool::Lease> PgPool::Acquire() {
    std::unique_lock lock(mutex_);
    if (!freed_.wait_for(lock, std::chrono::seconds(10),
                         [this] { return !idle_.empty() || open_ < size_; }))
        throw StoreUnavailable("every database connection is busy");
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return std::make_unique<Lease>(*this, std::move(c));
    }
    // Tested after the idle list, so connections that still exist are lent out even during the
    // quiet second.
    if (std::chrono::steady_clock::now() < quietUntil_)
        throw StoreUnavailable(lastFailure_);
    // The slot is taken before unlocking, so other threads cannot exceed size_ while this one
    // connects.
    ++open_;
    lock.unlock();
    try {
        auto c = std::make_unique<pqxx::connection>(url_);
        setup_(*c);
        return std::make_unique<Lease>(*this, std::move(c));
    } catch (const std::exception& e) {
        // libpq's reasons name the host and the user, never the password.
        lock.lock();
        --open_;
        lastFailure_ = e.what();
        while (!lastFailure_.empty() &&
               std::isspace(static_cast<unsigned char>(lastFailure_.back())))
            lastFailure_.pop_back();
        quietUntil_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        freed_.notify_one();
        throw StoreUnavailable(lastFailure_);
    }
}

void PgPool::DropIdle() {
    std::vector<std::unique_ptr<pqxx::connection>> dropped;
    {
        std::lock_guard lock(mutex_);
        open_ -= static_cast<int>(idle_.size());
        // The connections close when the local vector is destroyed, after the lock is released.
        dropped.swap(idle_);
    }
    freed_.notify_all();
}

void PgPool::Release(std::unique_ptr<pqxx::connection> c, bool broken) {
    std::lock_guard lock(mutex_);
    if (broken || !c || !c->is_open()) {
        --open_;
        c.reset();
    } else {
        idle_.push_back(std::move(c));
    }
    freed_.notify_one();
}

bool IsPostgresUrl(const std::string& database) {
    return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::string MaskedUrl(const std::string& url) {
    std::string out = url;
    const std::size_t scheme = out.find("://");
    if (scheme == std::string::npos)
        return out;
    const std::size_t start = scheme + 3;
    const std::size_t authorityEnd = std::min(out.find_first_of("/?#", start), out.size());
    // The last @ of the authority ends the user information. In user:pw@host:5432 the first colon
    // precedes it and pw is masked; in user@host:5432 the colon is the port's and nothing changes.
    const std::size_t at = out.rfind('@', authorityEnd);
    if (at != std::string::npos && at >= start) {
        const std::size_t colon = out.find(':', start);
        if (colon < at)
            out.replace(colon + 1, at - colon - 1, "***");
    }
    // password=... and sslpassword=... among the parameters.
    for (std::size_t q = out.find_first_of("?&"); q != std::string::npos;
         q = out.find('&', q + 1)) {
        const std::size_t key = q + 1;
        const std::size_t eq = out.find('=', key);
        if (eq == std::string::npos)
            break;
        const std::string name = out.substr(key, eq - key);
        if (name != "password" && name != "sslpassword")
            continue;
        // The replacement lies behind q, so the search for the next & stays correct although the
        // length changed.
        const std::size_t end = std::min(out.find('&', eq), out.size());
        out.replace(eq + 1, end - eq - 1, "***");
    }
    return out;
}

}  // namespace server
