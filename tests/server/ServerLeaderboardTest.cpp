// Scores, the leaderboard and its order, ranking tiers and season closes.
#include <gtest/gtest.h>

#include "ServerHarness.h"

using nlohmann::json;

using ServerScores = OnEachBackend;
using ServerLeaderboard = OnEachBackend;
using ServerSeason = OnEachBackend;
using ServerLink = OnEachBackend;
CLASHLINE_ON_EACH_BACKEND(ServerScores);
CLASHLINE_ON_EACH_BACKEND(ServerLeaderboard);
CLASHLINE_ON_EACH_BACKEND(ServerSeason);
CLASHLINE_ON_EACH_BACKEND(ServerLink);

namespace {

std::vector<std::pair<std::string, std::int64_t>> Board(ServerHarness& h, const std::string& token,
                                                        int start = 0, int max = 100) {
    const ServerReply r =
        h.Post("/v1/leaderboard",
               {{"statistic", "SurvivalModeHighscore"}, {"start", start}, {"max", max}}, token);
    std::vector<std::pair<std::string, std::int64_t>> out;
    for (const json& e : r.body["entries"])
        out.emplace_back(e["playerId"], e["value"]);
    return out;
}

std::map<std::string, std::int64_t> Stats(ServerHarness& h, const std::string& token) {
    std::map<std::string, std::int64_t> out;
    const ServerReply r = h.Post("/v1/statistics", json::object(), token);
    for (const json& s : r.body["statistics"])
        out[s["name"]] = s["value"];
    return out;
}

std::string Id(ServerHarness& h, const std::string& token) {
    return h.Post("/v1/account", json::object(), token).body["playerId"];
}

}  // namespace

TEST_P(ServerScores, KeepsTheBestScoreAndAZeroMakesAnEntry) {
    ServerHarness h(GetParam());
    const std::string t = h.Login("device-best");
    EXPECT_TRUE(Stats(h, t).empty());
    EXPECT_EQ(h.PostScore(t, 0).body["value"], 0);
    EXPECT_EQ(Board(h, t).size(), 1u);
    EXPECT_EQ(h.PostScore(t, 260).body["value"], 260);
    EXPECT_EQ(h.PostScore(t, 100).body["value"], 260);
    EXPECT_EQ(h.PostScore(t, 0).body["value"], 260);
    EXPECT_EQ(Stats(h, t)["SurvivalModeHighscore"], 260);
}

TEST_P(ServerScores, AClientCanOnlyResetItsTierToZero) {
    ServerHarness h(GetParam());
    const std::string t = h.Login("device-tier");
    const ServerReply forged = h.PostScore(t, 1, "UpdateSurvivalScore");
    EXPECT_EQ(forged.status, 403);
    EXPECT_EQ(forged.body["error"], "forbidden");
    EXPECT_FALSE(Stats(h, t).contains("SurvivalScore"));
    EXPECT_EQ(h.PostScore(t, 0, "UpdateSurvivalScore").status, 200);
    EXPECT_EQ(Stats(h, t)["SurvivalScore"], 0);
}

TEST_P(ServerLeaderboard, OrdersTiesByWhoReachedTheScoreFirst) {
    ServerHarness h(GetParam());
    std::vector<std::string> tokens, ids;
    for (int i = 0; i < 4; ++i) {
        tokens.push_back(h.Login("device-tie" + std::to_string(i)));
        ids.push_back(Id(h, tokens.back()));
    }
    h.PostScore(tokens[2], 500);
    h.Advance(10);
    h.PostScore(tokens[0], 500);
    h.Advance(10);
    h.PostScore(tokens[1], 420);
    h.PostScore(tokens[3], 500);
    const auto board = Board(h, tokens[0]);
    const std::vector<std::pair<std::string, std::int64_t>> expected{
        {ids[2], 500}, {ids[0], 500}, {ids[3], 500}, {ids[1], 420}};
    EXPECT_EQ(board, expected);
    EXPECT_EQ(Board(h, tokens[0], 2, 1), (std::vector{expected[2]}));

    const ServerReply mine = h.Post(
        "/v1/leaderboard/around", {{"statistic", "SurvivalModeHighscore"}, {"max", 1}}, tokens[3]);
    ASSERT_EQ(mine.body["entries"].size(), 1u);
    EXPECT_EQ(mine.body["entries"][0]["playerId"], ids[3]);
    EXPECT_EQ(mine.body["entries"][0]["position"], 2);
    const ServerReply three = h.Post(
        "/v1/leaderboard/around", {{"statistic", "SurvivalModeHighscore"}, {"max", 3}}, tokens[1]);
    ASSERT_EQ(three.body["entries"].size(), 2u);  // nobody below the last
    EXPECT_EQ(three.body["entries"][1]["position"], 3);

    const std::string fresh = h.Login("device-none");
    EXPECT_TRUE(h.Post("/v1/leaderboard/around", {{"statistic", "SurvivalModeHighscore"}}, fresh)
                    .body["entries"]
                    .empty());
}

TEST_P(ServerLeaderboard, ReadsAtMostAHundredFromPositionZero) {
    ServerHarness h(GetParam());
    std::string t;
    for (int i = 0; i < 105; ++i) {
        t = h.Login("device-many" + std::to_string(i));
        h.PostScore(t, i);
    }
    const auto board = Board(h, t);
    ASSERT_EQ(board.size(), 100u);
    EXPECT_EQ(board.front().second, 104);
    EXPECT_EQ(board.back().second, 5);
}

TEST_P(ServerSeason, AssignsTiersFromTheFinalRanksAndStartsAnEmptyBoard) {
    ServerHarness h(GetParam());
    // Scores by player; two tie at the top, so both are rank 1 and the next is rank 3.
    const std::vector<std::int64_t> scores{900, 900, 800, 700, 10, 0};
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        tokens.push_back(h.Login("device-season" + std::to_string(i)));
        h.PostScore(tokens.back(), scores[i]);
    }
    std::vector<std::string> many;
    for (int i = 0; i < 50; ++i) {  // ranks 6..55 behind the first five
        many.push_back(h.Login("device-crowd" + std::to_string(i)));
        h.PostScore(many.back(), 5);
    }
    const server::SeasonResult r = h.Server().CloseSeasonNow();
    EXPECT_EQ(r.ranked, 55);

    const std::vector<std::int64_t> tiers{1, 1, 3, 4, 4};
    for (std::size_t i = 0; i < tiers.size(); ++i)
        EXPECT_EQ(Stats(h, tokens[i])["SurvivalScore"], tiers[i]) << "player " << i;
    // A zero score is no rank; the tied crowd shares rank 6.
    EXPECT_FALSE(Stats(h, tokens[5]).contains("SurvivalScore"));
    EXPECT_EQ(Stats(h, many.back())["SurvivalScore"], 4);
    EXPECT_TRUE(Board(h, tokens[0]).empty());

    // The tier is consumed once.
    EXPECT_EQ(h.PostScore(tokens[0], 0, "UpdateSurvivalScore").status, 200);
    EXPECT_EQ(Stats(h, tokens[0])["SurvivalScore"], 0);
}

TEST(ServerTiers, TierTableByRank) {
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {2, 2},  {3, 3},   {4, 4},  {10, 4},
                                         {11, 5}, {50, 5}, {51, 6}, {100, 6}, {101, 0}};
    for (auto [rank, tier] : cases)
        EXPECT_EQ(server::TierForRank(rank), tier) << "rank " << rank;
}

TEST_P(ServerSeason, ClosesByItselfWhenThePeriodIsOver) {
    server::ServerConfig config;
    config.seasonSeconds = 7 * 86400;
    ServerHarness h(GetParam(), config);
    const std::string t = h.Login("device-period");
    h.PostScore(t, 300);
    // The first season started on the real clock; the harness's clock is far before it, so step
    // past its start plus a period.
    h.Advance(h.Store().SeasonStartedAt() - 1'700'000'000 + 7 * 86400);
    const std::string later = h.Login("device-period");
    for (int i = 0; i < 100 && !Stats(h, later).contains("SurvivalScore"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Stats(h, later)["SurvivalScore"], 1);
}

TEST_P(ServerLink, LinkNamesTheAccountAndUnlinkClearsIt) {
    ServerHarness h(GetParam());
    const std::string t = h.Login("device-link");
    EXPECT_EQ(h.Post("/v1/unlink", json::object(), t).status, 409);
    ASSERT_EQ(h.Post("/v1/link",
                     {{"displayName", "Ryu Tan"}, {"avatarUrl", "https://img.example/a.png"}}, t)
                  .status,
              200);
    json a = h.Post("/v1/account", json::object(), t).body;
    EXPECT_TRUE(a["linked"].get<bool>());
    EXPECT_EQ(a["displayName"], "Ryu Tan");
    EXPECT_EQ(a["avatarUrl"], "https://img.example/a.png");
    ASSERT_EQ(h.Post("/v1/unlink", json::object(), t).status, 200);
    a = h.Post("/v1/account", json::object(), t).body;
    EXPECT_FALSE(a["linked"].get<bool>());
    EXPECT_EQ(a["displayName"], "");
    EXPECT_EQ(a["avatarUrl"], "");
    EXPECT_EQ(h.Post("/v1/push", {{"token", "push-token-123"}}, t).status, 200);
}
