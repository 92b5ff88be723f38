// The window side's speed targets: one fight frame at 1280x720 on the software renderer (under
// 4 ms), the time from process start to the first presented frame (under 200 ms), and the peak
// resident memory of a fight (under 80 MB).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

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

void BM_FightFrame1280x720(benchmark::State& state) {
    FightFixture f(1280, 720, 240);
    if (!f.Ok()) {
        state.SkipWithError("no match or renderer");
        return;
    }
    long shapes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.match->Step();
        f.frame->GetPainter().ResetCounters();
        state.ResumeTiming();
        f.frame->Draw(f.match->World());
        SDL_RenderFlush(f.renderer.get());
        shapes += f.frame->GetPainter().ShapesDrawn();
    }
    state.counters["shapes/frame"] =
        benchmark::Counter(static_cast<double>(shapes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FightFrame1280x720)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
