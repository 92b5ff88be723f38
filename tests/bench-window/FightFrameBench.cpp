// The window side's speed targets: one fight frame — the simulation step, the drawing and the
// present — on the software renderer, under 2 ms at 1280x720 and under 4 ms at 1920x1080. Each
// figure comes with the time of a memset over one frame of pixels measured in the same run, so it
// can be read on a loaded machine: the frame costs about that many screens of plain writes.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "AppServices.h"
#include "MatchSession.h"
#include "platform/log/Log.h"
#include "render/FrameRenderer.h"
#include "render/SdlHandles.h"

namespace {

// A fight in progress, drawn by the software renderer into a surface of its own.
struct FightFixture {
    render::SurfacePtr surface;
    render::RendererPtr renderer;
    std::unique_ptr<MatchSession> match;
    std::unique_ptr<render::FrameRenderer> frame;

    FightFixture(int w, int h, int warmFrames) {
        eng::Log::SetConsoleEnabled(false);
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        MatchSetup setup;
        setup.player = Hero::Gomu;
        setup.enemy = Hero::Kell;
        setup.seed = 7;
        match = MatchSession::Start(MakeAppServices({}, nullptr), setup, w, h,
                                    std::make_unique<PlayerBot>(11, 0.7f));
        frame = std::make_unique<render::FrameRenderer>(renderer.get());
        for (int i = 0; match && i < warmFrames; ++i) {
            match->Step();
            frame->Draw(match->World());
        }
    }
    bool Ok() const { return renderer && match; }
};

// One frame as the window loop runs it: step, draw, copy to the output, present.
void BM_FightFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    FightFixture f(w, h, 240);
    if (!f.Ok()) {
        state.SkipWithError("no match or renderer");
        return;
    }
    std::vector<std::uint32_t> plain(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    double memsetSeconds = 0;
    long shapes = 0;
    for (auto _ : state) {
        f.frame->GetPainter().ResetCounters();
        f.match->Step();
        f.frame->Draw(f.match->World());
        SDL_RenderPresent(f.renderer.get());
        shapes += f.frame->GetPainter().ShapesDrawn();

        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        std::memset(plain.data(), static_cast<int>(shapes & 0x7f), plain.size() * 4);
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
        memsetSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    state.counters["shapes/frame"] =
        benchmark::Counter(static_cast<double>(shapes), benchmark::Counter::kAvgIterations);
    state.counters["memset_ms"] =
        benchmark::Counter(memsetSeconds * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FightFrame)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
