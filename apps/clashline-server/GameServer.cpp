/*
 * Turns HTTP POST requests with JSON bodies into calls on a ServerStore and closes seasons on a
 * timer. The constructor registers the endpoints through Route; each handler checks its fields,
 * works on the store and returns a Reply that a shared wrapper sends. Start binds the port, then
 * runs the HTTP listener and the season clock on a thread each; Stop ends both and is what the
 * destructor calls. Handlers run concurrently on pool threads and keep no state of their own;
 * mutex_ guards just the stop flag. The store is held by reference and must outlive the server.
 */
#include "GameServer.h"

#include <httplib.h>
#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "RequestCheck.h"
#include "ServerSecrets.h"

namespace server {
namespace {

using nlohmann::json;

constexpr std::string_view kHighscore = "SurvivalModeHighscore";
constexpr std::string_view kTier = "SurvivalScore";
// The largest 32-bit signed value, so a checked score can be cast to int for the verifier without
// loss.
constexpr std::int64_t kMaxScore = 2147483647;
// 65536 bytes become 87384 characters in Base64, which fits the default body limit of 131072 with
// room for the other fields.
constexpr std::size_t kMaxReplayBytes = 64 * 1024;

struct Reply {
    int status = 200;
    // An empty object rather than the json default of null, so an unfilled reply still prints as
    // {}.
    json body = json::object();
};

Reply Error(int status, std::string_view code, std::string_view message) {
    return {status, json{{"error", code}, {"message", message}}};
}

Reply BadRequest(const RequestCheck& check) {
    return Error(400, "bad_request", check.Problem());
}

// Maps a verdict to the status the client sees. Callers test for Accepted first; that kind, or a
// value outside the enum, falls through to the 500 at the end.
Reply Refused(const Verdict& v) {
    switch (v.kind) {
        case Verdict::Kind::Malformed:
            return Error(400, "replay_malformed", "the replay cannot be read: " + v.detail);
        case Verdict::Kind::OtherVersion:
            return Error(409, "replay_version",
                         "the replay was recorded on another version of the game");
        case Verdict::Kind::NotARun:
            return Error(422, "replay_not_a_run", v.detail);
        // The verdict's detail stays out of this answer; the caller writes it to the log instead.
        case Verdict::Kind::Mismatch:
            return Error(422, "score_mismatch", "the score is not what its run made");
        case Verdict::Kind::TooLong:
            return Error(413, "replay_too_long", v.detail);
        case Verdict::Kind::Busy:
            return Error(503, "verification_busy", "too many runs are waiting; try again");
        case Verdict::Kind::Accepted:
            break;
    }
    return Error(500, "internal", "the server could not complete the request");
}

json EntryJson(const LeaderboardEntry& e) {
    return {{"position", e.position}, {"playerId", e.playerId},   {"displayName", e.displayName},
            {"value", e.value},       {"avatarUrl", e.avatarUrl}, {"country", e.country}};
}

// Time for the rate limiters. The steady clock never jumps when the system time is set, which
// would otherwise refill or starve the limits; expiry times and seasons use Now() instead.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Gives an empty string when the header is missing or uses another scheme, which the endpoint
// wrapper treats as no session. The match is case-sensitive and takes exactly one space.
std::string BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    return header.starts_with(kScheme) ? header.substr(kScheme.size()) : std::string();
}

}  // namespace

// The limiters read config_, not the moved-from parameter, and that works because config_ is
// declared before them in the class. The (1, 1) limiter holds the database-down message to about
// one line a second.
GameServer::GameServer(ServerConfig config, ServerStore& store)
    : config_(std::move(config)),
      store_(store),
      http_(std::make_unique<httplib::Server>()),
      perAccount_(config_.accountPerSecond, config_.accountBurst),
      perAddress_(config_.addressPerSecond, config_.addressBurst),
      unavailableLog_(1, 1) {
    Route();
}

GameServer::~GameServer() {
    Stop();
}

// Unix seconds, from the configured clock if there is one. Session expiry, score times and season
// ages all come from here, so a test clock moves them together.
std::int64_t GameServer::Now() const {
    if (config_.clock)
        return config_.clock();
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int GameServer::Start() {
    const int threads = std::max(1, config_.threads);
    // httplib takes ownership of the returned pool. It keeps one pool thread on a connection for
    // as long as that connection is kept alive, so this number also bounds the connections served
    // at once.
    http_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_->set_payload_max_length(config_.maxBodyBytes);
    // Small JSON answers: waiting to coalesce them only adds the delayed-ACK round trip.
    http_->set_tcp_nodelay(true);
    // Requests one connection may carry before it is closed; a high count lets a proxy reuse its
    // connections instead of opening new ones.
    http_->set_keep_alive_max_count(1000);
    // Both branches end in the bound port or a negative number. Nothing has been started at this
    // point, so a failed bind leaves no thread to join.
    const int port = config_.port == 0
                         ? http_->bind_to_any_port(config_.host)
                         : (http_->bind_to_port(config_.host, config_.port) ? config_.port : -1);
    if (port < 0) {
        spdlog::error("cannot listen on {}:{}", config_.host, config_.port);
        return -1;
    }
    // Set before the thread exists: if the thread set it itself, a Stop arriving early would read
    // false and skip its wait for the listener.
    listening_ = true;
    listener_ = std::thread([this] {
        // Blocks until the server is stopped. Clearing the flag afterwards also releases Stop's
        // wait loop if listening ends before is_running() was ever seen as true.
        http_->listen_after_bind();
        listening_ = false;
    });
    seasons_ = std::thread([this] { SeasonClock(); });
    spdlog::info("listening on {}:{}", config_.host, port);
    return port;
}

// Can be called more than once, and without a successful Start: the joinable() tests skip threads
// that never ran or were already joined. The flag stopping_ is not cleared again, so an object is
// meant for one Start.
void GameServer::Stop() {
    {
        // The flag changes under the mutex so that the season clock cannot test it, miss the
        // notification and then sleep out its interval.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A stop that comes before the listener runs would be lost and the join would wait forever.
    while (listening_ && !http_->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->stop();
    if (listener_.joinable())
        listener_.join();
    if (seasons_.joinable())
        seasons_.join();
}

namespace {

void LogClosed(const SeasonResult& r) {
    spdlog::info("season {} closed: {} players ranked", r.season, r.ranked);
}

}  // namespace

// A minimum age of 0 closes the season however young it is. value() throws
// std::bad_optional_access if the store closed nothing.
SeasonResult GameServer::CloseSeasonNow() {
    const SeasonResult r = store_.CloseSeason(Now(), 0).value();
    LogClosed(r);
    return r;
}

// Loops about five times a second until Stop. Exceptions are caught inside the loop, so a failing
// database does not end the thread and the work is tried again on the next pass.
void GameServer::SeasonClock() {
    std::unique_lock lock(mutex_);
    // Starts at 0 so that the first pass already sweeps expired sessions.
    std::int64_t nextSweep = 0;
    std::string lastError;  // a database that stays down is logged once, not five times a second
    while (!stopping_) {
        // The store is called without the lock, so Stop can set the flag while a query is still
        // running.
        lock.unlock();
        try {
            const std::int64_t now = Now();
            // Every process behind the balancer runs this clock; the store lets one of them close.
            if (config_.seasonSeconds > 0 &&
                now - store_.SeasonStartedAt() >= config_.seasonSeconds)
                if (const auto closed = store_.CloseSeason(now, config_.seasonSeconds))
                    LogClosed(*closed);
            // nextSweep moves on only after the delete succeeded; a failed sweep is repeated on
            // the next pass instead of an hour later.
            if (now >= nextSweep) {
                store_.DropExpiredSessions(now);
                nextSweep = now + 3600;
            }
            if (!lastError.empty())
                spdlog::info("season clock: the database answers again");
            lastError.clear();
        } catch (const std::exception& e) {
            if (e.what() != lastError)
                spdlog::error("season clock: {}", e.what());
            lastError = e.what();
        }
        lock.lock();
        // Waits with the lock released; the predicate ends the wait at once when Stop notifies and
        // ignores spurious wakeups.
        wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stopping_; });
    }
}

void GameServer::Route() {
    // Every endpoint: limit by address, parse, authenticate, limit by account, answer. A store
    // failure is logged and answered 500 without details.
    using Handler = std::function<Reply(const std::string& playerId, const json& body)>;
    // Wraps a handler in the steps common to the endpoints. Path and handler are captured by value
    // because httplib runs the inner lambda long after Route has returned.
    auto endpoint = [this](const std::string& path, bool authenticated, Handler handler) {
        http_->Post(path, [this, path, authenticated, handler](const httplib::Request& req,
                                                               httplib::Response& res) {
            Reply reply;
            try {
                // The address limit comes first, so a refused request costs neither parsing nor a
                // database query. The parse call is told not to throw and marks bad input as
                // discarded; body stays in scope for the later branches.
                if (!perAddress_.Allow(req.remote_addr, SteadySeconds())) {
                    reply = Error(429, "rate_limited", "too many requests from this address");
                } else if (json body = json::parse(req.body, nullptr, false); body.is_discarded()) {
                    reply = Error(400, "bad_json", "the body is not valid JSON");
                } else if (!authenticated) {
                    reply = handler({}, body);
                } else {
                    // The store knows sessions by the hash of their token, so the token is hashed
                    // before the lookup. Empty tokens and those over 128 characters are turned
                    // away without a query.
                    const std::string token = BearerToken(req);
                    const std::optional<std::string> player =
                        token.empty() || token.size() > 128
                            ? std::nullopt
                            : store_.SessionPlayer(Sha256Hex(token), Now());
                    if (!player)
                        reply = Error(401, "unauthorized",
                                      "a valid session token is required; log in again");
                    else if (!perAccount_.Allow(*player, SteadySeconds()))
                        reply = Error(429, "rate_limited", "too many requests from this account");
                    else
                        reply = handler(*player, body);
                }
            } catch (const StoreUnavailable& e) {
                // This clause stands before the general one, so an unreachable database gives 503
                // with Retry-After instead of 500. The limiter's key is the same for all paths, so
                // they share one log line.
                if (unavailableLog_.Allow("", SteadySeconds()))
                    spdlog::error("{}: database unavailable: {}", path, e.what());
                reply =
                    Error(503, "unavailable", "the server cannot reach its database; try again");
                res.set_header("Retry-After", "1");
            } catch (const std::exception& e) {
                spdlog::error("{}: {}", path, e.what());
                reply = Error(500, "internal", "the server could not complete the request");
            }
            res.status = reply.status;
            res.set_content(reply.body.dump(), "application/json");
        });
    };

    endpoint("/v1/login", false, [this](const std::string&, const json& body) {
        // The check collects problems while the fields are read; the optionals may be dereferenced
        // only after Ok() has passed. The other handlers keep the same order.
        RequestCheck check(body, {"deviceId", "deviceSecret"});
        const auto device = check.Token("deviceId", 8, 64);
        const auto secret = check.Token("deviceSecret", 16, 128);
        if (!check.Ok())
            return BadRequest(check);
        bool created = false;
        // An unknown device is registered on its first login and a known one must present the same
        // secret. Both cases go through the comparison below.
        std::optional<DeviceCredential> known = store_.FindDevice(*device);
        if (!known) {
            // The fields are the player id, the salt and the secret's hash; the hash needs the
            // salt and is filled in below.
            DeviceCredential fresh{RandomHex(8), RandomHex(16), {}};
            std::transform(fresh.playerId.begin(), fresh.playerId.end(), fresh.playerId.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            fresh.secretHash = SaltedHash(fresh.salt, *secret);
            created = store_.CreateAccount(*device, fresh, Now());
            // Lost a race with the same device's other first login: check against the winner.
            known = created ? fresh : store_.FindDevice(*device);
            // Creation failed, yet the device is still unknown, so the clash was not with another
            // login of this device.
            if (!known)
                return Error(500, "internal", "the account could not be created");
        }
        if (!SameSecret(SaltedHash(known->salt, *secret), known->secretHash)) {
            spdlog::warn("login refused: wrong secret for a known device");
            return Error(401, "wrong_secret", "this device is registered with another secret");
        }
        // The plain token exists only in this reply; the store receives its hash. With the default
        // lifetime of 86400 seconds, a login at 1000000 expires at 1086400.
        const std::string token = RandomHex(32);
        const std::int64_t expires = Now() + config_.tokenSeconds;
        store_.AddSession(Sha256Hex(token), known->playerId, expires);
        return Reply{200, json{{"playerId", known->playerId},
                               {"sessionToken", token},
                               {"expiresAt", expires},
                               {"created", created}}};
    });

    endpoint("/v1/account", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {});
        if (!check.Ok())
            return BadRequest(check);
        const std::optional<Account> a = store_.FindAccount(player);
        if (!a)
            return Error(404, "not_found", "no such account");
        return Reply{200, json{{"playerId", a->playerId},
                               {"displayName", a->displayName},
                               {"avatarUrl", a->avatarUrl},
                               {"country", a->country},
                               {"linked", a->linked}}};
    });

    endpoint("/v1/statistics", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {"names"});
        // A missing list selects every statistic, while an empty list selects none. The shape is
        // checked here, before the search below walks the list.
        const auto it = body.find("names");
        if (check.Ok() && it != body.end() &&
            (!it->is_array() || it->size() > 8 ||
             !std::all_of(it->begin(), it->end(), [](const json& n) { return n.is_string(); })))
            return Error(400, "bad_request", "\"names\" must be a list of up to 8 names");
        if (!check.Ok())
            return BadRequest(check);
        json list = json::array();
        for (const auto& [name, value] : store_.Statistics(player)) {
            const bool wanted =
                it == body.end() || std::find(it->begin(), it->end(), name) != it->end();
            if (wanted)
                list.push_back({{"name", name}, {"value", value}});
        }
        return Reply{200, json{{"statistics", list}}};
    });

    endpoint("/v1/function", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {"name", "params"});
        const auto name =
            check.OneOf("name", {"UpdateSurvivalModeHighscore", "UpdateSurvivalScore"});
        const json* params = check.Object("params");
        if (!check.Ok())
            return BadRequest(check);
        // The inner object gets its own check, and params is dereferenced only once the outer one
        // has passed.
        RequestCheck inner(*params, {"Score", "Replay"});
        const auto score = inner.Int("Score", 0, kMaxScore);
        const auto replay = inner.Base64("Replay", kMaxReplayBytes);
        if (!inner.Ok())
            return BadRequest(inner);
        if (*name == "UpdateSurvivalScore") {
            // Tiers are earned at a season close; a client may only consume its own.
            if (*score != 0)
                return Error(403, "forbidden", "a ranking tier can only be reset to 0");
            store_.SetTier(player, 0);
            return Reply{200, json{{"ok", true}, {"value", 0}}};
        }
        // A 0 raises nothing (the home screen's first entry); any other score must be what the
        // run it came from scored.
        if (config_.verifier && *score > 0) {
            // An empty replay gets its own error code before the verifier is asked to play
            // anything.
            if (replay->empty())
                return Error(400, "replay_required", "a survival score needs its run's replay");
            const Verdict v = config_.verifier->Verify(*replay, static_cast<int>(*score));
            if (v.kind != Verdict::Kind::Accepted) {
                spdlog::warn("score {} of {} refused: {}", *score, player, v.detail);
                return Refused(v);
            }
        }
        // Returns the score the store keeps, which may not be the one posted: with 500 stored, a
        // post of 300 answers 500.
        const std::int64_t kept = store_.RaiseHighscore(player, *score, Now());
        return Reply{200, json{{"ok", true}, {"value", kept}}};
    });

    endpoint("/v1/leaderboard", true, [this](const std::string&, const json& body) {
        RequestCheck check(body, {"statistic", "start", "max"});
        check.OneOf("statistic", {kHighscore});
        const auto start = check.Int("start", 0, 1'000'000, 0);
        const auto max = check.Int("max", 1, 100, 100);
        if (!check.Ok())
            return BadRequest(check);
        json list = json::array();
        // The range checks above keep start and max well within int. A start past the end of the
        // board gives an empty list, not an error.
        for (const LeaderboardEntry& e :
             store_.Leaderboard(static_cast<int>(*start), static_cast<int>(*max)))
            list.push_back(EntryJson(e));
        return Reply{200, json{{"entries", list}}};
    });

    endpoint("/v1/leaderboard/around", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {"statistic", "max"});
        check.OneOf("statistic", {kHighscore});
        const auto max = check.Int("max", 1, 100, 1);
        if (!check.Ok())
            return BadRequest(check);
        json list = json::array();
        if (const auto me = store_.EntryOf(player)) {
            // The player's entry with as many before it as after it, where the board has them.
            const int first = std::max(0, me->position - static_cast<int>(*max - 1) / 2);
            // The board is read in a second query and may have changed since EntryOf; the player's
            // own row is shown as it was first read.
            for (const LeaderboardEntry& e : store_.Leaderboard(first, static_cast<int>(*max)))
                list.push_back(EntryJson(e.playerId == player ? *me : e));
        }
        return Reply{200, json{{"entries", list}}};
    });

    endpoint("/v1/display-name", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {"displayName"});
        const auto name = check.Name("displayName", true);
        if (!check.Ok())
            return BadRequest(check);
        store_.SetDisplayName(player, *name);
        return Reply{200, json{{"ok", true}}};
    });

    endpoint("/v1/avatar", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {"avatarUrl"});
        const auto url = check.Url("avatarUrl", true);
        if (!check.Ok())
            return BadRequest(check);
        store_.SetAvatarUrl(player, *url);
        return Reply{200, json{{"ok", true}}};
    });

    // The desktop has no social network: linking names the account and gives it a picture.
    endpoint("/v1/link", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {"displayName", "avatarUrl"});
        const auto name = check.Name("displayName", true);
        const auto url = check.Url("avatarUrl", false);
        if (!check.Ok())
            return BadRequest(check);
        store_.SetDisplayName(player, *name);
        store_.SetAvatarUrl(player, *url);
        // The flag goes last. These are separate writes, so a failure on the way leaves an
        // unlinked account unlinked and the request can be repeated.
        store_.SetLinked(player, true);
        return Reply{200, json{{"ok", true}}};
    });

    endpoint("/v1/unlink", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {});
        if (!check.Ok())
            return BadRequest(check);
        const std::optional<Account> a = store_.FindAccount(player);
        // A missing account gets the same answer as one that is not linked.
        if (!a || !a->linked)
            return Error(409, "not_linked", "no account is linked");
        store_.SetLinked(player, false);
        store_.SetDisplayName(player, "");
        store_.SetAvatarUrl(player, "");
        return Reply{200, json{{"ok", true}}};
    });

    endpoint("/v1/push", true, [this](const std::string& player, const json& body) {
        RequestCheck check(body, {"token"});
        const auto token = check.Token("token", 8, 512);
        if (!check.Ok())
            return BadRequest(check);
        store_.SetPushToken(player, *token);
        return Reply{200, json{{"ok", true}}};
    });

    // What httplib answers by itself (unknown path, oversized body) gets the same error form.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // httplib also calls this for error statuses set by the endpoints; their body is already
        // written and must be kept.
        if (!res.body.empty())
            return;
        const Reply r = res.status == 413 ? Error(413, "payload_too_large", "the body is too large")
                        : res.status == 404
                            ? Error(404, "not_found", "no such endpoint")
                            : Error(res.status, "bad_request", "the request was refused");
        res.set_content(r.body.dump(), "application/json");
    });
}

}  // namespace server
