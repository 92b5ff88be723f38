// clashline-server: the game's leaderboard server. Serves plain HTTP; put a TLS reverse proxy in
// front of it anywhere but on loopback.
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>

#include "GameServer.h"
#include "PgStore.h"
#include "ReplayVerifier.h"
#include "SqliteStore.h"
#include "platform/resources/Resources.h"

namespace {

// A signal handler may do very little; writing a volatile sig_atomic_t is allowed, so OnSignal
// just sets this and main does the actual stopping.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) {
    g_stop = 1;
}

// The form of the address picks the store. `connections` matters only to PostgreSQL and `syncFull`
// only to SQLite. The PostgreSQL address goes through MaskedUrl before it is logged.
std::unique_ptr<server::ServerStore> OpenStore(const std::string& database, bool syncFull,
                                               int connections) {
    if (server::IsPostgresUrl(database)) {
        spdlog::info("database: {}", server::MaskedUrl(database));
        return std::make_unique<server::PgStore>(database, connections);
    }
    spdlog::info("database: {}", database);
    return std::make_unique<server::SqliteStore>(database, syncFull);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"clashline-server: accounts, survival scores and leaderboards for Clashline"};
    std::string database = "clashline-server.db";
    server::ServerConfig config;
    bool syncFull = false, closeSeason = false;
    double seasonDays = 0;
    int connections = server::PgStore::kDefaultConnections;
    // The environment keeps a password out of the process list; a passfile keeps it out of both.
    app.add_option("--database,--db", database,
                   "a SQLite file (created if missing) or a postgresql://user@host/db address "
                   "shared by several servers")
        ->envname("CLASHLINE_DATABASE")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->capture_default_str();
    app.add_option("--db-connections", connections,
                   "PostgreSQL connections this process keeps at most")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--host", config.host, "address to listen on")->capture_default_str();
    app.add_option("--port", config.port, "port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    // The transform turns hours into seconds before the value is stored: 24 becomes 86400.
    app.add_option("--token-hours", config.tokenSeconds, "session token lifetime")
        ->transform([](std::string s) { return std::to_string(std::stoll(s) * 3600); })
        ->check(CLI::PositiveNumber);
    // Read as a double, so part of a day works too: 0.5 ends up as 43200 seconds below.
    app.add_option("--season-days", seasonDays,
                   "close the season every this many days (0: only by --close-season)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--account-rate", config.accountPerSecond,
                   "requests per second per account (0: unlimited)")
        ->capture_default_str();
    app.add_option("--address-rate", config.addressPerSecond,
                   "requests per second per client address (0: unlimited)")
        ->capture_default_str();
    app.add_option("--threads", config.threads, "worker threads")->check(CLI::Range(1, 1024));
    app.add_flag("--sync-full", syncFull, "wait for the disk at every commit (power-loss safe)");
    bool trustScores = false;
    app.add_flag("--trust-scores", trustScores,
                 "keep survival scores as posted instead of playing each run's replay again "
                 "(development and tests only)");
    app.add_flag("--close-season", closeSeason,
                 "close the running season now (assign the ranking tiers) and exit");
    // Returns from main at once after --help or a bad argument, so nothing below has been opened
    // by then.
    CLI11_PARSE(app, argc, argv);
    // The log goes to stderr: stdout carries only the line with the bound port.
    spdlog::set_default_logger(spdlog::stderr_color_mt("server"));
    // Worked out after parsing, since they depend on the rates given: 5 requests per second allow
    // a burst of 10.
    config.accountBurst = config.accountPerSecond * 2;
    config.addressBurst = config.addressPerSecond * 2;
    config.seasonSeconds = static_cast<std::int64_t>(seasonDays * 86400);

    try {
        // Closing a season takes in no scores, so it needs no verifier and the game's resources
        // are not looked up for it.
        if (!trustScores && !closeSeason)
            config.verifier =
                std::make_shared<server::ReplayVerifier>(eng::Resources::DefaultRoot());
        else if (trustScores)
            spdlog::warn("survival scores are kept as posted, unchecked (--trust-scores)");
        // Declared before `game`, which works on the same store, so the store is destroyed after
        // it.
        const auto store = OpenStore(database, syncFull, connections);
        server::GameServer game(config, *store);
        // A one-off run: the season is closed without Start being called, so no port is opened,
        // and the result goes to stdout.
        if (closeSeason) {
            const server::SeasonResult r = game.CloseSeasonNow();
            std::printf("season %d closed: %d players ranked\n", r.season, r.ranked);
            return 0;
        }
        // Installed before Start, so a signal that arrives during the start is still seen by the
        // loop below.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        const int port = game.Start();
        // A negative port means the start failed, and the process exits with 1.
        if (port < 0)
            return 1;
        // The bound port on stdout, for scripts and tests that asked for any free port.
        std::printf("listening on %s:%d\n", config.host.c_str(), port);
        // stdout is usually block-buffered when piped, so without the flush a waiting script would
        // not see the line while the server runs.
        std::fflush(stdout);
        // Looks at the flag ten times a second, so a signal leads to Stop within about 100 ms.
        while (!g_stop)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        game.Stop();
        return 0;
    } catch (const std::exception& e) {
        // Store errors name the file or the host and user, never a password.
        spdlog::error("{}", e.what());
        return 1;
    }
}
