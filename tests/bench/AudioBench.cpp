// Synthesising the sound bank (done once at start-up) and ticking the null audio device.
#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SynthBank.h"

namespace {

// The bank goes out of scope at the end of each pass, so the time covers freeing the clips as well
// as rendering them.
void BM_SynthBankBuildAll(benchmark::State& state) {
    for (auto _ : state) {
        eng::AudioClipBank bank = eng::SynthBank::BuildAll();
        benchmark::DoNotOptimize(bank);
    }
}
BENCHMARK(BM_SynthBankBuildAll)->Unit(benchmark::kMillisecond);

// The identifier given to BENCHMARK_CAPTURE is only the label in the report; the quoted string
// after it is what reaches Render and picks the clip.
void BM_SynthBankRender(benchmark::State& state, std::string_view name) {
    for (auto _ : state) {
        auto clip = eng::SynthBank::Render(name);
        benchmark::DoNotOptimize(clip);
    }
}
BENCHMARK_CAPTURE(BM_SynthBankRender, MenuMusic, "MenuMusic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthBankRender, GameMusic, "GameMusic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthBankRender, KO, "KO")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthBankRender, Hit1, "Hit1")->Unit(benchmark::kMillisecond);

// A busy match: 32 sources playing, one device update per frame.
void BM_NullDeviceUpdate(benchmark::State& state) {
    eng::NullAudioDevice device;
    const auto clip = eng::SynthBank::Render("KO");
    for (int i = 0; i < 32; ++i) {
        const auto source = device.CreateSource();
        // The benchmark library picks the number of passes, so the sources must loop: one that ran
        // out would leave later updates with less than the 32 playing sources this is meant to
        // time.
        device.SetLoop(source, true);
        device.Play(source, clip);
    }
    for (auto _ : state)
        device.Update(1.0 / 60.0);
}
BENCHMARK(BM_NullDeviceUpdate);

}  // namespace
