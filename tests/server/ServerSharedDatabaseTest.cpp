// Several server processes on one database, as behind a load balancer: one set of accounts, one
// leaderboard, one season close; and a shared database that goes away and comes back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "PgPool.h"
#include "ServerHarness.h"
#include "ServerProcess.h"
#include "SqliteStore.h"

using nlohmann::json;

namespace {

constexpr std::int64_t kWeek = 7 * 86400;

std::string LoginAt(int port, const std::string& device) {
    const ServerReply r =
        PostTo(port, "/v1/login",
               json{{"deviceId", device}, {"deviceSecret", "secret-0123456789"}}.dump());
    return r.status == 200 ? r.body.value("sessionToken", "") : "";
}

int PostScoreAt(int port, const std::string& token, std::int64_t score) {
    return PostTo(
               port, "/v1/function",
               json{{"name", "UpdateSurvivalModeHighscore"}, {"params", {{"Score", score}}}}.dump(),
               token)
        .status;
}

std::vector<std::int64_t> BoardAt(int port, const std::string& token) {
    std::vector<std::int64_t> values;
    const ServerReply r =
        PostTo(port, "/v1/leaderboard", json{{"statistic", "SurvivalModeHighscore"}}.dump(), token);
    for (const json& e : r.body["entries"])
        values.push_back(e["value"]);
    return values;
}

std::optional<std::int64_t> TierAt(int port, const std::string& token) {
    const ServerReply r = PostTo(port, "/v1/statistics", "{}", token);
    for (const json& s : r.body["statistics"])
        if (s["name"] == "SurvivalScore")
            return s["value"].get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

using ServerSharedDatabase = OnEachBackend;
CLASHLINE_ON_EACH_BACKEND(ServerSharedDatabase);

TEST_P(ServerSharedDatabase, TwoProcessesSeeEachOthersScoresAndCloseASeasonOnce) {
    const TestDatabase db(GetParam());
    // Both start at once: the schema is made once, whoever comes first.
    std::unique_ptr<ServerProcess> a, b;
    std::thread startB([&] {
        b = std::make_unique<ServerProcess>(db.Address(),
                                            std::vector<std::string>{"--season-days", "7"});
    });
    a = std::make_unique<ServerProcess>(db.Address(),
                                        std::vector<std::string>{"--season-days", "7"});
    startB.join();
    ASSERT_GT(a->Port(), 0);
    ASSERT_GT(b->Port(), 0);

    const std::string ta = LoginAt(a->Port(), "device-shared-a");
    const std::string tb = LoginAt(b->Port(), "device-shared-b");
    ASSERT_EQ(PostScoreAt(a->Port(), ta, 300), 200);
    ASSERT_EQ(PostScoreAt(b->Port(), tb, 500), 200);
    const std::vector<std::int64_t> both{500, 300};
    EXPECT_EQ(BoardAt(a->Port(), ta), both);
    EXPECT_EQ(BoardAt(b->Port(), ta), both);  // a session made by one process works on the other
    // The account one process made is the one the other finds.
    const ServerReply again =
        PostTo(b->Port(), "/v1/login",
               json{{"deviceId", "device-shared-a"}, {"deviceSecret", "secret-0123456789"}}.dump());
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["created"].get<bool>());

    // The week is over for both season clocks at once.
    db.BackdateSeason(kWeek + 60);
    for (int i = 0; i < 100 && !TierAt(a->Port(), ta); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // a few more ticks of each
    EXPECT_EQ(db.ClosedSeasons(), 1);
    EXPECT_EQ(TierAt(a->Port(), ta), 2);
    EXPECT_EQ(TierAt(b->Port(), tb), 1);
    EXPECT_TRUE(BoardAt(b->Port(), tb).empty());
}

TEST_P(ServerSharedDatabase, ClosersRacingForOneOverdueSeasonCloseItOnce) {
    const TestDatabase db(GetParam());
    constexpr int kClosers = 6;
    std::vector<std::unique_ptr<server::ServerStore>> stores;
    for (int i = 0; i < kClosers; ++i)
        stores.push_back(db.Open());
    const std::int64_t now = std::time(nullptr);
    ASSERT_TRUE(stores[0]->CreateAccount("device-race", {"RACER", "salt", "hash"}, now));
    stores[0]->RaiseHighscore("RACER", 40, now);
    db.BackdateSeason(kWeek + 60);

    std::atomic<int> closed{0};
    std::vector<std::thread> closers;
    for (auto& store : stores)
        closers.emplace_back([&] {
            if (store->CloseSeason(now, kWeek))
                ++closed;
        });
    for (auto& t : closers)
        t.join();
    EXPECT_EQ(closed.load(), 1);
    EXPECT_EQ(db.ClosedSeasons(), 1);
    // The command closes whatever is open, however young.
    const std::optional<server::SeasonResult> command = stores[1]->CloseSeason(now, 0);
    ASSERT_TRUE(command);
    EXPECT_EQ(command->ranked, 0);
    EXPECT_EQ(db.ClosedSeasons(), 2);
}

// Servers starting together on a file that does not exist yet: the first turns it to WAL mode,
// and the others must wait for that rather than fail to start.
TEST(ServerSqliteStart, StoresOpeningOneNewFileAtOnceAllStart) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("clashline-sqlite-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    constexpr int kRounds = 40, kStores = 4;
    std::atomic<int> failed{0};
    std::string firstError;
    std::mutex errorMutex;
    for (int round = 0; round < kRounds; ++round) {
        const auto file = dir / ("server-" + std::to_string(round) + ".db");
        std::vector<std::thread> openers;
        for (int i = 0; i < kStores; ++i)
            openers.emplace_back([&] {
                try {
                    server::SqliteStore store(file);
                } catch (const std::exception& e) {
                    if (failed++ == 0) {
                        std::lock_guard lock(errorMutex);
                        firstError = e.what();
                    }
                }
            });
        for (std::thread& t : openers)
            t.join();
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(failed.load(), 0) << firstError;
}

TEST(ServerDatabaseOutage, AnswersUnavailableWhileTheDatabaseIsAwayAndRecovers) {
    if (!TestDatabase::Available(Backend::Postgres))
        GTEST_SKIP() << "CLASHLINE_TEST_PG_URL is not set";
    ServerHarness h(Backend::Postgres);
    const std::string token = h.Login("device-outage");
    ASSERT_EQ(h.PostScore(token, 100).status, 200);

    h.Database().SetReachable(false);
    for (const char* path : {"/v1/account", "/v1/leaderboard"}) {
        const ServerReply r = h.Post(path, json::object(), token);
        EXPECT_EQ(r.status, 503) << path;
        EXPECT_EQ(r.body.value("error", ""), "unavailable") << path;
    }
    EXPECT_EQ(h.PostScore(token, 200).status, 503);
    EXPECT_TRUE(h.Login("device-outage").empty());

    h.Database().SetReachable(true);
    int status = 0;
    for (int i = 0; i < 100 && status != 200; ++i) {
        status = h.PostScore(token, 300).status;
        if (status != 200)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_EQ(status, 200) << "the server did not reconnect";
    const ServerReply stats = h.Post("/v1/statistics", json::object(), token);
    EXPECT_EQ(stats.body["statistics"][0]["value"], 300);
}

TEST(ServerDatabaseOutage, ReconnectsUnnoticedWhenItsConnectionsAreCut) {
    if (!TestDatabase::Available(Backend::Postgres))
        GTEST_SKIP() << "CLASHLINE_TEST_PG_URL is not set";
    ServerHarness h(Backend::Postgres);
    const std::string token = h.Login("device-cut");
    ASSERT_EQ(h.PostScore(token, 100).status, 200);
    // A restart of the database ends every session; the next request opens a new one.
    h.Database().SetReachable(false);
    h.Database().SetReachable(true);
    EXPECT_EQ(h.PostScore(token, 150).status, 200);
    EXPECT_EQ(h.Post("/v1/account", json::object(), token).status, 200);
}

TEST(ServerDatabaseAddress, LogLinesNeverShowThePassword) {
    const std::pair<const char*, const char*> cases[] = {
        {"postgresql://clash:hunter2@db.example:5432/game",
         "postgresql://clash:***@db.example:5432/game"},
        {"postgres://clash:p%40ss@db/game?sslmode=require",
         "postgres://clash:***@db/game?sslmode=require"},
        {"postgresql://clash@db/game", "postgresql://clash@db/game"},
        {"postgresql:///game?host=/run/pg&password=hunter2&user=clash",
         "postgresql:///game?host=/run/pg&password=***&user=clash"},
        {"postgresql://db/game?sslpassword=key-pass", "postgresql://db/game?sslpassword=***"},
        {"postgresql://u:pw@db/game?password=again", "postgresql://u:***@db/game?password=***"},
    };
    for (const auto& [url, shown] : cases)
        EXPECT_EQ(server::MaskedUrl(url), shown) << url;
}
