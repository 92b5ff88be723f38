// The cost of checking a survival score: the server plays the run's replay again, start to end.
#include <benchmark/benchmark.h>

#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "ReplayVerifier.h"
#include "platform/log/Log.h"

namespace {

// A whole survival run of the bot, recorded as the game records it; the figure is the time one
// verification takes (decode, play every step on the worker, compare the score).
void BM_VerifySurvivalReplay(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    MatchSetup setup;
    setup.mode = MatchSetup::Mode::Survival;
    setup.player = Hero::Kell;
    setup.seed = 3;
    setup.record = true;
    PlayerBot bot(PlayerBot::SeedFor(setup.seed), 0.6f);
    const MatchResult run = RunMatch(setup, bot, CLASHLINE_ASSET_DIR);
    if (!run.replay) {
        state.SkipWithError("the run was not recorded");
        return;
    }
    const std::string bytes = run.replay->Encode();
    server::ReplayVerifier verifier(CLASHLINE_ASSET_DIR);
    for (auto _ : state) {
        const server::Verdict v = verifier.Verify(bytes, run.replay->result.score);
        if (v.kind != server::Verdict::Kind::Accepted) {
            state.SkipWithError(v.detail.c_str());
            return;
        }
        benchmark::DoNotOptimize(v.score);
    }
    state.counters["run_game_s"] = benchmark::Counter(run.replay->steps / 60.0);
    state.counters["replay_bytes"] = benchmark::Counter(static_cast<double>(bytes.size()));
}
// The run plays on the verifier's worker: the time that counts is the caller's wait.
BENCHMARK(BM_VerifySurvivalReplay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
