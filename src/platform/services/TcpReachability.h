// TcpReachability: the desktop's network check — a TCP connection attempt to the game server with
// a short timeout, on a worker thread, its answer cached for a few seconds.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/NetworkReachability.h"

namespace eng {

// "host:port" of the game server; the host is a name or an IPv4 address ("[::1]:7460" for IPv6).
struct ServerAddress {
    // Where a local server listens unless the settings say otherwise.
    static constexpr std::string_view kDefault = "127.0.0.1:7460";

    std::string host;
    int port = 0;

    // Nothing for text without a host, or with a port outside 1..65535.
    static std::optional<ServerAddress> Parse(std::string_view text);
    std::string ToString() const;
};

// Reachable = a connection to the server was accepted within the timeout (it is closed at once;
// nothing is sent). One attempt runs at a time: checks arriving meanwhile wait for its answer, and
// for `cacheFor` after it every check gets that answer without a new attempt. The destructor waits
// for a running attempt (at most the timeout plus name lookup).
class TcpReachability final : public NetworkReachability {
public:
    // Seconds on a steady clock; tests pass their own to step the cache.
    using SteadySeconds = std::function<double()>;

    explicit TcpReachability(ServerAddress server,
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(1500),
                             double cacheFor = 5.0, SteadySeconds now = {});
    ~TcpReachability() override;
    TcpReachability(const TcpReachability&) = delete;
    TcpReachability& operator=(const TcpReachability&) = delete;

    void Check(Done done) override;
    void Poll() override;

    // Connection attempts started so far.
    int Attempts() const { return attempts_; }
    bool InFlight() const { return worker_.joinable(); }
    const ServerAddress& Server() const { return server_; }

private:
    struct Outcome;

    bool CacheFresh() const;
    void Start();

    ServerAddress server_;
    std::chrono::milliseconds timeout_;
    double cacheFor_;
    SteadySeconds now_;
    std::shared_ptr<Outcome> outcome_;
    std::thread worker_;
    std::vector<Done> waiting_;
    std::optional<bool> cached_;
    double cachedAt_ = 0;
    int attempts_ = 0;
};

}  // namespace eng
