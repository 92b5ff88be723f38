/*
 * Answers network checks by opening and dropping a TCP connection on a worker thread, and parses
 * the server address used for it. Check queues the callback and starts a worker unless an answer
 * is fresh or an attempt is running; Poll collects a finished worker, caches its result and
 * answers everyone waiting. The worker uses only copied arguments and the shared Outcome, so the
 * other members need no lock.
 */
#include "platform/services/TcpReachability.h"

#include <atomic>
#include <charconv>
#include <utility>

#include "platform/log/Log.h"
#include "platform/services/TcpConnection.h"

namespace eng {

namespace {

double SteadyNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TryConnect(const ServerAddress& server, std::chrono::milliseconds timeout) {
    return TcpConnection::Connect(server, timeout).IsOpen();
}

}  // namespace

std::optional<ServerAddress> ServerAddress::Parse(std::string_view text) {
    // The last colon separates the port, so "[::1]:7460" splits into "[::1]" and "7460".
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view portText = text.substr(colon + 1);
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return std::nullopt;
        host = host.substr(1, host.size() - 2);
    }
    int port = 0;
    const auto [end, ec] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first non-digit, so the end test is what rejects "80x"; an empty
    // port fails through `ec`.
    if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
        return std::nullopt;
    for (char c : host) {
        if (c <= ' ' || c == '/' || c == '@' || c == '[' || c == ']')
            return std::nullopt;
    }
    return ServerAddress{std::string(host), port};
}

std::string ServerAddress::ToString() const {
    // A colon in the host means IPv6, which needs its brackets back for Parse to read the text
    // again.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

struct TcpReachability::Outcome {
    std::atomic<bool> done{false};
    std::atomic<bool> reachable{false};
};

TcpReachability::TcpReachability(ServerAddress server, std::chrono::milliseconds timeout,
                                 double cacheFor, SteadySeconds now)
    : server_(std::move(server)),
      timeout_(timeout),
      cacheFor_(cacheFor),
      now_(now ? std::move(now) : SteadySeconds(SteadyNow)) {}

TcpReachability::~TcpReachability() {
    // Destroying a std::thread that is still joinable would terminate the program.
    if (worker_.joinable())
        worker_.join();
}

bool TcpReachability::CacheFresh() const {
    return cached_ && now_() - cachedAt_ < cacheFor_;
}

void TcpReachability::Check(Done done) {
    if (!done)
        return;
    waiting_.push_back(std::move(done));
    // The worker stays joinable until Poll joins it, so a finished but uncollected attempt also
    // prevents a second one. Even with a fresh answer the callback waits for Poll and is not run
    // from here.
    if (!CacheFresh() && !worker_.joinable())
        Start();
}

void TcpReachability::Start() {
    ++attempts_;
    outcome_ = std::make_shared<Outcome>();
    worker_ = std::thread([server = server_, timeout = timeout_, outcome = outcome_] {
        outcome->reachable = TryConnect(server, timeout);
        // Set last: once Poll sees `done`, the result stored before it is visible too.
        outcome->done = true;
    });
}

void TcpReachability::Poll() {
    if (worker_.joinable()) {
        if (!outcome_->done)
            return;
        worker_.join();
        cached_ = outcome_->reachable.load();
        // The cache's age counts from this Poll, not from the moment the worker finished.
        cachedAt_ = now_();
        if (!*cached_)
            Log::Warning("Network: the game server {} cannot be reached", server_.ToString());
    }
    // No age test is needed: with a stale answer Check starts a worker, and the return above holds
    // the callbacks until the new result is in.
    if (waiting_.empty() || !cached_)
        return;
    const bool reachable = *cached_;
    // A callback may call Check again, which then adds to the emptied list and not to the one
    // being walked.
    std::vector<Done> ready = std::exchange(waiting_, {});
    for (Done& done : ready)
        done(reachable);
}

}  // namespace eng
