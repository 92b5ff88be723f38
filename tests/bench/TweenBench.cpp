// One tween-service tick with 500 running tweens, and with the same count spread over sequences.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenService.h"

namespace {

// 500 tweens that never end (yoyo for ever): transform moves, scales and plain numbers, as a busy
// menu with a fight behind it would have.
void BM_TweenTick500(benchmark::State& state) {
    eng::World world;
    eng::TweenService& tweens = eng::Tweens(world);
    std::vector<float> numbers(100);
    for (int i = 0; i < 400; ++i) {
        eng::Transform& t = world.CreateGameObject("element").transform();
        const float d = 0.5f + 0.01f * (i % 50);
        if (i % 2)
            eng::TransformTweens::Move(t, {1.0f * i, 2, 0}, d).SetLoops(-1, eng::LoopType::Yoyo);
        else
            eng::TransformTweens::Scale(t, 1.2f, d)
                .SetEase(eng::Ease::OutBack)
                .SetLoops(-1, eng::LoopType::Yoyo);
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        float* n = &numbers[i];
        tweens.Float(0, 100, 1, [n](float v) { *n = v; })
            .SetLoops(-1, eng::LoopType::Restart)
            .SetUpdate(true);
    }
    world.Step(1.0 / 60);
    for (auto _ : state) {
        tweens.Tick(world);
        benchmark::DoNotOptimize(numbers.data());
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_TweenTick500);

// 50 looping sequences of 10 element tweens and a callback each (the match's screen effects).
void BM_TweenSequenceTick(benchmark::State& state) {
    eng::World world;
    eng::TweenService& tweens = eng::Tweens(world);
    int calls = 0;
    for (int s = 0; s < 50; ++s) {
        eng::Sequence seq = tweens.CreateSequence();
        for (int k = 0; k < 10; ++k) {
            eng::Transform& t = world.CreateGameObject("piece").transform();
            seq.Insert(0.05f * k, eng::TransformTweens::LocalMoveX(t, 10, 0.3f));
        }
        seq.InsertCallback(0.4f, [&calls] { ++calls; }).SetLoops(-1, eng::LoopType::Yoyo);
    }
    world.Step(1.0 / 60);
    for (auto _ : state)
        tweens.Tick(world);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_TweenSequenceTick);

}  // namespace
