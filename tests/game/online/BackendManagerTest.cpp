// The account manager against a scripted server: the offline queue, ranking rewards, tie merging
// and ended sessions.
#include "game/online/BackendManager.h"

#include <gtest/gtest.h>

#include "FakeGameServer.h"
#include "game/match/GameManager.h"
#include "game/match/MatchTape.h"
#include "platform/services/ScriptedHttpClient.h"
#include "platform/store/FileShelf.h"
#include "platform/text/Base64.h"
#include "support/TestWorld.h"

namespace {

// A world whose HTTP client is answered by the fake server. The handler calls the server member
// through this, so a field changed in the middle of a test applies from the next request on, and
// the Rig has to stay where it was built.
struct Rig {
    TestWorld tw;
    eng::ScriptedHttpClient* http = nullptr;
    online_test::FakeGameServer server;
    BackendManager* backend = nullptr;

    Rig() {
        auto client = std::make_unique<eng::ScriptedHttpClient>();
        // Taken before the move: the world's services own the client, and this pointer is good as
        // long as they keep it.
        http = client.get();
        tw.World().GetServices().http = std::move(client);
        http->SetHandler([this](const eng::HttpRequest& r) { return server(r); });
    }
    // Kept apart from the constructor so that a test can first set the server's tier, failures or
    // reachability. The five frames let the start-up chain of login, account, tier and reset run
    // to its end.
    void Boot() {
        tw.World().Instantiate(
            [&](eng::GameObject& go) { backend = &go.AddComponent<BackendManager>(); },
            "BackendManager");
        tw.StepFrames(5);
    }
};

}  // namespace

TEST(BackendManager, LogsInAtStartAndReadsTheAccount) {
    Rig rig;
    rig.Boot();
    EXPECT_TRUE(rig.backend->IsLoggedIn());
    EXPECT_EQ(rig.backend->CurPlayerID(), "P1");
    ASSERT_TRUE(rig.backend->CurrentUserInfo());
    EXPECT_FALSE(rig.backend->CurrentUserInfo()->linked);
    // A new player has no tier yet: it is set to 0, nothing paid.
    EXPECT_EQ(rig.server.resets, 1);
    EXPECT_EQ(rig.backend->RankingRewardGold(), 0);
    // The device keeps its identity between runs.
    EXPECT_FALSE(rig.tw.Prefs().GetString(BackendManager::deviceSecretKey, "").empty());
}

// Tier 2 is worth 20000 gold and 20 gems. The successful reset puts the server's tier to 0, so the
// second login finds nothing to pay and the gold stays at 20000 instead of reaching 40000.
TEST(BackendManager, PaysATierOnceAfterTheServerResetIt) {
    Rig rig;
    rig.server.tier = 2;
    rig.Boot();
    EXPECT_EQ(rig.backend->RankingRewardGold(), 20000);
    EXPECT_EQ(rig.backend->RankingRewardGem(), 20);
    bool again = false;
    rig.backend->AccountLogin([&](bool ok) { again = ok; });
    rig.tw.StepFrames(5);
    EXPECT_TRUE(again);
    EXPECT_EQ(rig.backend->RankingRewardGold(), 20000);
}

// The failed reset leaves the server's tier at 1. Paying now would pay the same tier again at the
// next login, so the reward has to wait for a reset that succeeds.
TEST(BackendManager, PaysNothingWhenTheResetFails) {
    Rig rig;
    rig.server.tier = 1;
    rig.server.resetStatus = 500;
    rig.Boot();
    EXPECT_EQ(rig.backend->RankingRewardGold(), 0);
    EXPECT_EQ(rig.backend->RankingRewardGem(), 0);
}

TEST(BackendManager, QueuesAnOfflineScoreAndPostsItOnceTheServerIsBack) {
    Rig rig;
    rig.server.up = false;
    rig.Boot();
    EXPECT_FALSE(rig.backend->IsLoggedIn());
    // Optionals tell a callback that answered false from one that has not run.
    std::optional<bool> first, second;
    rig.backend->UpdateSurvivalModeHighscore(260, [&](bool ok) { first = ok; });
    rig.backend->UpdateSurvivalModeHighscore(100, [&](bool ok) { second = ok; });
    rig.tw.StepFrames(3);
    EXPECT_EQ(first, false);
    EXPECT_EQ(second, false);
    // The queue holds one score, the best: 100 came later but does not replace 260.
    EXPECT_EQ(rig.tw.Save().GetInt(BackendManager::pendingScoreKey, -1), 260);

    rig.server.up = true;
    // The boot failed, so there is no session yet, and the server answers 401 to a post without
    // its token; the retry has to log in before it can post.
    rig.tw.Step(BackendManager::retryPendingEvery + 1);
    // Three more intervals show that the queue was emptied and 260 is not sent twice.
    rig.tw.Step(BackendManager::retryPendingEvery * 3);
    EXPECT_EQ(rig.server.posted, std::vector<int>{260});
    EXPECT_FALSE(rig.backend->PendingScore());
}

TEST(BackendManager, AScoreThatFailsInFlightIsQueued) {
    Rig rig;
    rig.Boot();
    // The session is already open here, so the post is really sent and fails on the way, unlike a
    // score reported while logged out.
    rig.server.up = false;
    std::optional<bool> posted;
    rig.backend->UpdateSurvivalModeHighscore(90, [&](bool ok) { posted = ok; });
    rig.tw.StepFrames(2);
    EXPECT_EQ(posted, false);
    EXPECT_EQ(rig.backend->PendingScore(), 90);
    rig.server.up = true;
    rig.tw.Step(BackendManager::retryPendingEvery + 1);
    EXPECT_EQ(rig.server.posted, std::vector<int>{90});
}

// A survival run as the match tape finishes it: the set-up of the moment, its score.
void FinishRun(MatchTape& tape, int score) {
    // Set before BeginMatch, which takes down the set-up it finds. The mode is static and outlives
    // the Rig, so the test resets GameManager at its end.
    GameManager::gameMode = GamePlayMode::Survival;
    tape.BeginMatch(16.0f / 9.0f);
    ReplayResult r;
    r.ending = ReplayResult::Ending::Knockout;
    r.score = score;
    tape.EndMatch(r);
}

// Gives -1 when either the base64 or the replay inside it cannot be decoded, a value that matches
// none of the scores expected here.
int ScoreOf(const std::string& base64) {
    const auto bytes = eng::Base64Decode(base64);
    std::string error;
    const auto replay = bytes ? Replay::Decode(*bytes, error) : std::nullopt;
    return replay ? replay->result.score : -1;
}

TEST(BackendManager, AScoreGoesWithItsRunsReplayAndAQueuedOneKeepsIt) {
    Rig rig;
    rig.tw.World().GetServices().replays = std::make_unique<eng::MemoryShelf>();
    MatchTape& tape = MatchTape::Of(rig.tw.World());
    tape.RecordMatches([] { return std::string("test"); }, {});
    rig.Boot();
    FinishRun(tape, 120);
    rig.backend->UpdateSurvivalModeHighscore(120);
    rig.backend->UpdateSurvivalModeHighscore(0);  // the home screen's entry: no run behind it
    rig.tw.StepFrames(3);
    ASSERT_EQ(rig.server.replays.size(), 2u);
    EXPECT_EQ(ScoreOf(rig.server.replays[0]), 120);
    // The tape still holds the run of 120 at this point, so an empty replay shows that the
    // recording is matched to the score and not simply attached to whatever is posted.
    EXPECT_EQ(rig.server.replays[1], "");

    // Offline: the run's replay waits on the profile's shelf with the score, and is the one
    // posted later, whatever was recorded since.
    rig.server.up = false;
    FinishRun(tape, 260);
    rig.backend->UpdateSurvivalModeHighscore(260);
    rig.tw.StepFrames(3);
    FinishRun(tape, 30);
    rig.backend->UpdateSurvivalModeHighscore(30);  // a worse run does not take its place
    rig.tw.StepFrames(3);
    EXPECT_EQ(rig.backend->PendingScore(), 260);
    rig.server.up = true;
    rig.tw.Step(BackendManager::retryPendingEvery + 1);
    ASSERT_EQ(rig.server.posted.back(), 260);
    // The tape's latest run is the one of 30, so a replay scoring 260 can only have come from the
    // shelf.
    EXPECT_EQ(ScoreOf(rig.server.replays.back()), 260);
    EXPECT_FALSE(rig.backend->PendingScore());
    EXPECT_FALSE(rig.tw.World().GetServices().replays->Read(BackendManager::pendingReplayName,
                                                            Replay::kMaxBytes))
        << "posted: no longer kept";
    GameManager::ResetForTests();
}

TEST(BackendManager, AnEndedSessionLogsOut) {
    Rig rig;
    rig.Boot();
    // From here each request gets 401, as if the session had ended on the server while the client
    // still believed in it.
    rig.http->SetHandler([](const eng::HttpRequest&) {
        return eng::HttpResponse{401, R"({"error":"unauthorized"})"};
    });
    // Starts filled, so that finding it empty proves the callback ran and delivered no board.
    std::optional<Leaderboard> board{Leaderboard{}};
    rig.backend->GetFullLeaderboardData(
        [&](std::optional<Leaderboard> b) { board = std::move(b); });
    rig.tw.StepFrames(2);
    EXPECT_FALSE(board);
    EXPECT_FALSE(rig.backend->IsLoggedIn());
}

TEST(BackendManager, MergesTiesToTheFirstPosition) {
    // Each pair is the scores, best first, and the positions expected. A tied row takes the index
    // of the first row with its score, and the next lower score keeps its own index: 9, 8, 8, 7, 7
    // gives 0, 1, 1, 3, 3, with 2 and 4 unused.
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases{
        {{500, 500, 500, 420}, {0, 0, 0, 3}},
        {{100, 100, 90}, {0, 0, 2}},
        {{9, 8, 8, 7, 7}, {0, 1, 1, 3, 3}},
        {{}, {}},
    };
    for (const auto& [scores, positions] : cases) {
        Leaderboard board;
        for (std::size_t i = 0; i < scores.size(); ++i)
            board.push_back({static_cast<int>(i), "", scores[i]});
        BackendManager::MergeTies(board);
        std::vector<int> got;
        for (const auto& e : board)
            got.push_back(e.position);
        EXPECT_EQ(got, positions);
    }
}
