// Survival scores checked against their runs: the server plays each posted replay again with the
// game's own simulation and keeps only the score the run really made.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "ReplayVerifier.h"
#include "ServerHarness.h"
#include "game/match/Replay.h"
#include "platform/text/Base64.h"

using nlohmann::json;

namespace {

// A real run, recorded as the game records it (played once per test process).
const Replay& GenuineRun() {
    static const Replay run = [] {
        MatchSetup setup;
        setup.mode = MatchSetup::Mode::Survival;
        setup.player = Hero::Kell;
        setup.seed = 3;
        setup.record = true;
        PlayerBot bot(PlayerBot::SeedFor(setup.seed), 0.6f);
        return *RunMatch(setup, bot, CLASHLINE_ASSET_DIR).replay;
    }();
    return run;
}

const Replay& VersusMatch() {
    static const Replay match = [] {
        MatchSetup setup;
        setup.difficulty = VersusDifficult::Easy;
        setup.record = true;
        PlayerBot bot(1, 1.0f);
        return *RunMatch(setup, bot, CLASHLINE_ASSET_DIR).replay;
    }();
    return match;
}

server::ServerConfig Verifying() {
    server::ServerConfig config;
    config.verifier = std::make_shared<server::ReplayVerifier>(CLASHLINE_ASSET_DIR);
    return config;
}

ServerReply PostRun(ServerHarness& h, const std::string& token, std::int64_t score,
                    const std::optional<std::string>& replay) {
    json params{{"Score", score}};
    if (replay)
        params["Replay"] = *replay;
    return h.Post("/v1/function", json{{"name", "UpdateSurvivalModeHighscore"}, {"params", params}},
                  token);
}

}  // namespace

using ServerReplayCheck = OnEachBackend;
CLASHLINE_ON_EACH_BACKEND(ServerReplayCheck);

TEST_P(ServerReplayCheck, KeepsTheScoreARunMadeAndRefusesAnyOther) {
    const Replay& run = GenuineRun();
    const int made = run.result.score;
    ASSERT_GT(made, 0) << "the bot beat at least one opponent";
    Replay otherVersion = run;
    otherVersion.recordsVersion = "0-0000000000000000";
    const std::string genuine = eng::Base64Encode(run.Encode());
    const std::string bytes = run.Encode();
    struct Case {
        const char* name;
        std::int64_t score;
        std::optional<std::string> replay;
        int status;
        const char* error;  // empty: accepted
    };
    const Case cases[] = {
        {"the run's own score", made, genuine, 200, ""},
        {"a forged score with the run", made + 500, genuine, 422, "score_mismatch"},
        {"a lower score than the run made", made - 1, genuine, 422, "score_mismatch"},
        {"a score without a run", 900, std::nullopt, 400, "replay_required"},
        {"a run of another version", made, eng::Base64Encode(otherVersion.Encode()), 409,
         "replay_version"},
        {"a truncated run", made, eng::Base64Encode(bytes.substr(0, bytes.size() / 2)), 400,
         "replay_malformed"},
        {"no replay at all", made, eng::Base64Encode("not a replay"), 400, "replay_malformed"},
        {"not base64", made, std::string("%%%%"), 400, "bad_request"},
        {"a versus match", made, eng::Base64Encode(VersusMatch().Encode()), 422,
         "replay_not_a_run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerHarness h(GetParam(), Verifying());
        const std::string token = h.Login("device-run1");
        const ServerReply r = PostRun(h, token, c.score, c.replay);
        EXPECT_EQ(r.status, c.status) << r.body.dump();
        if (*c.error) {
            EXPECT_EQ(r.body.value("error", ""), c.error) << r.body.dump();
            EXPECT_TRUE(h.Store().Leaderboard(0, 1).empty()) << "nothing recorded";
        } else {
            EXPECT_EQ(r.body.value("value", -1), made);
        }
    }
}

TEST_P(ServerReplayCheck, AZeroNeedsNoRunAndNeverLowersAVerifiedScore) {
    ServerHarness h(GetParam(), Verifying());
    const std::string token = h.Login("device-run2");
    EXPECT_EQ(PostRun(h, token, 0, std::nullopt).status, 200) << "the home screen's entry";
    const int made = GenuineRun().result.score;
    ASSERT_EQ(PostRun(h, token, made, eng::Base64Encode(GenuineRun().Encode())).status, 200);
    const ServerReply zero = PostRun(h, token, 0, std::nullopt);
    ASSERT_EQ(zero.status, 200);
    EXPECT_EQ(zero.body.value("value", -1), made);
}
