// GameServer: the leaderboard server's HTTP+JSON interface over a ServerStore — device login,
// account, statistics, the two server functions, leaderboards, link/unlink, push tokens, and the
// season clock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "RateLimiter.h"
#include "ReplayVerifier.h"
#include "ServerStore.h"

namespace httplib {
class Server;
}

namespace server {

struct ServerConfig {
    std::string host = "127.0.0.1";
    int port = 7460;  // 0: any free port (Start returns it)
    std::int64_t tokenSeconds = 24 * 3600;
    // A survival score carries its run's replay (a few kilobytes; 64 KiB at the most).
    std::size_t maxBodyBytes = 128 * 1024;
    double accountPerSecond = 20, accountBurst = 40;    // <= 0: no limit
    double addressPerSecond = 200, addressBurst = 400;  // <= 0: no limit
    std::int64_t seasonSeconds = 0;                     // 0: seasons close only by command
    int threads = 32;
    // Unix seconds; tests pass their own to expire tokens and close seasons.
    std::function<std::int64_t()> clock;
    // Plays each survival score's replay again; null takes scores as posted (the tests of the
    // rest of the server, `--trust-scores`).
    std::shared_ptr<ReplayVerifier> verifier;
};

// Plain HTTP on purpose: TLS belongs to the reverse proxy in front of it.
class GameServer {
public:
    GameServer(ServerConfig config, ServerStore& store);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds and serves on worker threads; the bound port, or -1 (logged) when it cannot bind.
    int Start();
    void Stop();

    // What the season clock does when the period is over; also the server command.
    SeasonResult CloseSeasonNow();

private:
    void Route();
    void SeasonClock();
    std::int64_t Now() const;

    ServerConfig config_;
    ServerStore& store_;
    std::unique_ptr<httplib::Server> http_;
    RateLimiter perAccount_, perAddress_;
    RateLimiter unavailableLog_;  // one line a second while the database is down
    std::thread listener_, seasons_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> listening_{false};
};

}  // namespace server
