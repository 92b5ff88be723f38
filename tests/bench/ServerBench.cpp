// The leaderboard server on loopback under 64 concurrent clients: requests per second and the
// 50th / 99th percentile latency of login, score posts and leaderboard reads.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "GameServer.h"
#include "TestDatabase.h"

namespace {

// One pass sends 64 * 200 = 12800 measured requests.
constexpr int kClients = 64;
constexpr int kRequestsPerClient = 200;

// Member order matters: the store is opened from the database in the initialiser list, so the
// database must be declared before it.
struct BenchServer {
    TestDatabase database;
    std::unique_ptr<server::ServerStore> store;
    std::unique_ptr<server::GameServer> game;
    int port = -1;

    explicit BenchServer(Backend backend) : database(backend), store(database.Open()) {
        server::ServerConfig config;
        // Port 0 asks the system for a free port, so clients must connect to the one Start
        // returns.
        config.port = 0;
        // All the clients share the loopback address, so a limit per address would count the 64 of
        // them as one caller.
        config.accountPerSecond = 0;
        config.addressPerSecond = 0;
        // With as many threads as clients, no client has to wait for a thread that serves
        // another's open connection.
        config.threads = kClients;
        game = std::make_unique<server::GameServer>(config, *store);
        port = game->Start();
    }
    ~BenchServer() {
        // The game server was given a reference to the store, so it goes first, then the store;
        // the database follows as a member once this body ends.
        game.reset();
        store.reset();
    }
};

enum class Kind { Login, Post, Leaderboard };

void RunLoad(benchmark::State& state, Backend backend, Kind kind) {
    if (!TestDatabase::Available(backend)) {
        state.SkipWithError("CLASHLINE_TEST_PG_URL is not set");
        return;
    }
    BenchServer s(backend);
    // Every client logs in first; the measured requests come after.
    std::vector<std::string> tokens(kClients);
    // This set-up runs one client at a time and outside the timed loop. A Login run later sends
    // the same device ids and secrets, so it measures returning devices, not first logins.
    for (int i = 0; i < kClients; ++i) {
        httplib::Client c("127.0.0.1", s.port);
        const nlohmann::json login{{"deviceId", "bench-device-" + std::to_string(i)},
                                   {"deviceSecret", "bench-secret-0123456789"}};
        auto r = c.Post("/v1/login", login.dump(), "application/json");
        tokens[i] = nlohmann::json::parse(r->body)["sessionToken"];
        // Reads need something to rank: client i posts i * 7, which gives scores from 0 to 441.
        if (kind == Kind::Leaderboard) {
            const nlohmann::json post{{"name", "UpdateSurvivalModeHighscore"},
                                      {"params", {{"Score", i * 7}}}};
            c.Post("/v1/function", {{"Authorization", "Bearer " + tokens[i]}}, post.dump(),
                   "application/json");
        }
    }
    for (auto _ : state) {
        // Each thread appends only to its own vector, so no lock is needed; the failure count is
        // shared and therefore atomic.
        std::vector<std::vector<double>> latencies(kClients);
        std::atomic<int> failures{0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            // The index is captured by value because the loop goes on changing it. The references
            // stay valid because every thread is joined before the locals they name go out of
            // scope.
            clients.emplace_back([&, i] {
                httplib::Client c("127.0.0.1", s.port);
                // Keeping the connection open leaves the cost of connecting out of all but a
                // client's first request, and no-delay stops small packets from being held back.
                c.set_keep_alive(true);
                c.set_tcp_nodelay(true);
                const httplib::Headers auth{{"Authorization", "Bearer " + tokens[i]}};
                for (int n = 0; n < kRequestsPerClient; ++n) {
                    // Path and body are built before the first clock reading, so JSON work stays
                    // out of the latency, though it does count in the elapsed time behind rps.
                    std::string path, body;
                    if (kind == Kind::Login) {
                        path = "/v1/login";
                        body = nlohmann::json{{"deviceId", "bench-device-" + std::to_string(i)},
                                              {"deviceSecret", "bench-secret-0123456789"}}
                                   .dump();
                    } else if (kind == Kind::Post) {
                        path = "/v1/function";
                        // Scores climb from 0 to 199 within a client, so each post after the first
                        // is higher than the one before it.
                        body = nlohmann::json{{"name", "UpdateSurvivalModeHighscore"},
                                              {"params", {{"Score", n}}}}
                                   .dump();
                    } else {
                        path = "/v1/leaderboard";
                        body = R"({"statistic":"SurvivalModeHighscore","start":0,"max":100})";
                    }
                    const auto t0 = std::chrono::steady_clock::now();
                    auto r = kind == Kind::Login
                                 ? c.Post(path.c_str(), body, "application/json")
                                 : c.Post(path.c_str(), auth, body, "application/json");
                    const auto t1 = std::chrono::steady_clock::now();
                    // The result is tested first because a failed connection has no response to
                    // read a status from. A failed request still adds a latency sample, so read
                    // the other counters together with this one.
                    if (!r || r->status != 200)
                        ++failures;
                    latencies[i].push_back(
                        std::chrono::duration<double, std::milli>(t1 - t0).count());
                }
            });
        }
        for (auto& t : clients)
            t.join();
        // Taken after the joins, so the elapsed time runs until the slowest client is done.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::vector<double> all;
        for (auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::sort(all.begin(), all.end());
        state.counters["rps"] = static_cast<double>(all.size()) / seconds;
        // With 12800 sorted samples the median is element 6400 and the 99th percentile element
        // 12672. Multiplying by 99 before dividing matters: 99 / 100 in integers would be 0.
        state.counters["p50_ms"] = all[all.size() / 2];
        state.counters["p99_ms"] = all[all.size() * 99 / 100];
        state.counters["failures"] = failures.load();
    }
}

}  // namespace

// Each on SQLite and, when CLASHLINE_TEST_PG_URL names a cluster, on PostgreSQL.
#define CLASHLINE_SERVER_BENCH(Name, kind)                               \
    BENCHMARK_CAPTURE(RunLoad, Name##_Sqlite, Backend::Sqlite, kind)     \
        ->Iterations(1)                                                  \
        ->Unit(benchmark::kMillisecond)                                  \
        ->UseRealTime();                                                 \
    BENCHMARK_CAPTURE(RunLoad, Name##_Postgres, Backend::Postgres, kind) \
        ->Iterations(1)                                                  \
        ->Unit(benchmark::kMillisecond)                                  \
        ->UseRealTime()

// Each line registers an SQLite and a PostgreSQL run. One iteration is enough, as it already holds
// every client's requests, and real time is used because the main thread mostly waits in join.
CLASHLINE_SERVER_BENCH(ServerLogin, Kind::Login);
CLASHLINE_SERVER_BENCH(ServerPostScore, Kind::Post);
CLASHLINE_SERVER_BENCH(ServerLeaderboardTop100, Kind::Leaderboard);
