// Whole simulated matches: the speed target is a 210-second match in under 0.2 s of CPU.
#include <benchmark/benchmark.h>

#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "platform/log/Log.h"

namespace {

// The opponent and the bot are matched so the fight usually runs long; the figure that matters
// is game seconds per CPU second, reported as a counter.
void BM_SimulatedMatch(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    double gameSeconds = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        MatchSetup setup;
        setup.player = Hero::Gomu;
        setup.enemy = Hero::Kell;
        setup.difficulty = VersusDifficult::Extreme;
        setup.seed = seed++;
        PlayerBot bot(setup.seed, 0.5f);
        const MatchResult r = RunMatch(setup, bot, CLASHLINE_ASSET_DIR);
        gameSeconds += r.frames / 60.0;
        benchmark::DoNotOptimize(r.hash);
    }
    state.counters["game_s_per_match"] =
        benchmark::Counter(gameSeconds / static_cast<double>(state.iterations()));
    state.counters["x_real_time"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedMatch)->Unit(benchmark::kMillisecond);

// A full 210 s of fighting on one stage: training never ends early (the dummy refills), so every
// iteration is the whole length, with combos, skills and projectiles throughout.
void BM_FullLengthMatch(benchmark::State& state) {
    eng::Log::SetConsoleEnabled(false);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        MatchSetup setup;
        setup.mode = MatchSetup::Mode::Training;
        setup.player = Hero::Sake;
        setup.trainingSeconds = 210;
        setup.seed = seed++;
        PlayerBot bot(setup.seed, 0.6f);
        const MatchResult r = RunMatch(setup, bot, CLASHLINE_ASSET_DIR);
        benchmark::DoNotOptimize(r.hash);
        state.counters["projectiles"] = r.projectiles;
    }
}
BENCHMARK(BM_FullLengthMatch)->Unit(benchmark::kMillisecond);

}  // namespace
