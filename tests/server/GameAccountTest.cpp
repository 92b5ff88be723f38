// The game's account manager on its real HTTP client against the real server: login, a survival
// score, the leaderboard and the player's row, and the ranking reward after a season close; the
// client's wait for the answers in flight.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ServerHarness.h"
#include "game/online/BackendManager.h"
#include "platform/services/ThreadedHttpClient.h"
#include "support/TestWorld.h"

namespace {

// Steps the world until `done` holds or five real seconds pass.
bool StepUntil(TestWorld& tw, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
        tw.StepFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace

using GameAccount = OnEachBackend;
CLASHLINE_ON_EACH_BACKEND(GameAccount);

TEST_P(GameAccount, PostsARunReadsTheBoardAndIsPaidAfterTheSeasonCloses) {
    ServerHarness h(GetParam());
    // Two other players, one tied with the game's player.
    h.PostScore(h.Login("device-rival1"), 500);
    h.PostScore(h.Login("device-rival2"), 260);
    h.Advance(10);

    TestWorld tw;
    tw.World().GetServices().http =
        std::make_unique<eng::ThreadedHttpClient>(eng::ServerAddress{"127.0.0.1", h.Port()});
    BackendManager* backend = nullptr;
    tw.World().Instantiate(
        [&](eng::GameObject& go) { backend = &go.AddComponent<BackendManager>(); },
        "BackendManager");
    ASSERT_TRUE(StepUntil(tw, [&] { return backend->CurrentUserInfo().has_value(); }));

    std::optional<bool> posted;
    backend->UpdateSurvivalModeHighscore(260, [&](bool ok) { posted = ok; });
    ASSERT_TRUE(StepUntil(tw, [&] { return posted.has_value(); }));
    EXPECT_TRUE(*posted);

    std::optional<Leaderboard> top, own;
    bool topDone = false, ownDone = false;
    backend->GetFullLeaderboardData([&](std::optional<Leaderboard> b) {
        top = b;
        topDone = true;
    });
    backend->GetLeaderboardAroundPlayerData([&](std::optional<Leaderboard> b) {
        own = b;
        ownDone = true;
    });
    ASSERT_TRUE(StepUntil(tw, [&] { return topDone && ownDone; }));
    ASSERT_TRUE(top && own);
    ASSERT_EQ(top->size(), 3u);
    EXPECT_EQ((*top)[1].position, 1);
    EXPECT_EQ((*top)[2].position, 1);  // tied with the rival who was there first
    ASSERT_EQ(own->size(), 1u);
    EXPECT_EQ((*own)[0].playerId, backend->CurPlayerID());
    EXPECT_EQ((*own)[0].position, 2);

    h.Server().CloseSeasonNow();
    std::optional<bool> login;
    backend->AccountLogin([&](bool ok) { login = ok; });
    ASSERT_TRUE(StepUntil(tw, [&] { return backend->RankingRewardGold() > 0; }));
    EXPECT_EQ(backend->RankingRewardGold(), 20000);  // rank 2 (shared)
    EXPECT_EQ(backend->RankingRewardGem(), 20);

    std::optional<bool> linked;
    backend->SocialLogin([&](bool ok) { linked = ok; });
    ASSERT_TRUE(StepUntil(tw, [&] { return linked.has_value(); }));
    EXPECT_TRUE(*linked);
    EXPECT_TRUE(backend->CurrentUserInfo()->linked);
    std::optional<bool> unlinked;
    backend->SocialLogout([&](bool ok) { unlinked = ok; });
    ASSERT_TRUE(StepUntil(tw, [&] { return unlinked.has_value(); }));
    EXPECT_TRUE(*unlinked);
    EXPECT_FALSE(backend->CurrentUserInfo()->linked);
    EXPECT_EQ(backend->CurrentUserInfo()->displayName, backend->CurPlayerID());
}

TEST(ThreadedHttpClient, WaitingForAnswersLeavesThemAllForTheNextPoll) {
    ServerHarness h(Backend::Sqlite);
    struct Case {
        const char* name;
        int port;
        int status;  // of every answer
    };
    // A port nobody listens on: the harness's own, once it has gone.
    int closedPort = 0;
    {
        ServerHarness gone(Backend::Sqlite);
        closedPort = gone.Port();
    }
    const Case cases[] = {{"a live server", h.Port(), 200}, {"nobody there", closedPort, 0}};
    for (const Case& c : cases) {
        eng::ThreadedHttpClient http(eng::ServerAddress{"127.0.0.1", c.port});
        std::vector<int> answers;
        for (int i = 0; i < 3; ++i) {
            const nlohmann::json login{{"deviceId", "device-wait-" + std::to_string(i)},
                                       {"deviceSecret", "secret-0123456789"}};
            http.Post({"/v1/login", login.dump(), ""},
                      [&](const eng::HttpResponse& r) { answers.push_back(r.status); });
        }
        EXPECT_TRUE(http.WaitForAnswers(std::chrono::seconds(20))) << c.name;
        EXPECT_TRUE(answers.empty()) << c.name << ": answers only come through Poll";
        http.Poll();
        EXPECT_EQ(answers, std::vector<int>(3, c.status)) << c.name;
    }
}
