// One engine frame of a busy scene: 200 behaviours, 100 timers, 50 routines, 50 colliders.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"

namespace {

class Ticker : public eng::Behaviour {
public:
    int updates = 0;
    float x = 0;

protected:
    void Update() override {
        ++updates;
        x += GetTime().DeltaTime();
    }
};

// Loop never returns, so one StartRoutine per object is enough for the whole run. Each pass
// suspends twice, for a frame and then for 0.05 s, which is three steps of 1/60 s.
class Waiter : public eng::Behaviour {
protected:
    void Start() override { StartRoutine(Loop()); }
    eng::Routine Loop() {
        for (;;) {
            co_await eng::NextFrame();
            co_await eng::Seconds(0.05);
        }
    }
};

class Mover : public eng::Behaviour {
public:
    int hits = 0;

protected:
    void OnTriggerEnter2D(eng::Collider2D&) override { ++hits; }
};

void BM_EngineFrame(benchmark::State& state) {
    eng::World world;
    for (int i = 0; i < 200; ++i) {
        auto& go = world.CreateGameObject("ticker");
        auto& t = go.AddComponent<Ticker>();
        // The loads nest: objects 0 to 49 carry a ticker, a timer and a routine, 50 to 99 a ticker
        // and a timer, the rest a ticker alone. First delays of 0 to 0.09 s spread the timers over
        // their 0.1 s period instead of firing all in one frame.
        if (i < 100)
            t.InvokeRepeating("tick", 0.01f * (i % 10), 0.1f, [&t] { ++t.updates; });
        if (i < 50)
            go.AddComponent<Waiter>();
    }
    for (int i = 0; i < 50; ++i) {
        auto& go = world.CreateGameObject("body");
        // Integer division gives ten columns and five rows one unit apart: body 23 starts at (3,
        // 2).
        go.transform().localPosition = {static_cast<float>(i % 10), static_cast<float>(i / 10), 0};
        if (i % 2) {
            go.AddComponent<eng::BoxCollider2D>().size = {0.8f, 0.8f};
        } else {
            go.AddComponent<eng::CircleCollider2D>().radius = 0.45f;
        }
        go.AddComponent<eng::Rigidbody2D>().velocity = {i % 3 == 0 ? 1.0f : -1.0f, 0};
        go.AddComponent<Mover>();
    }
    // This untimed step keeps one-off first-frame work out of the figures.
    world.Step(1.0 / 60);
    for (auto _ : state)
        world.Step(1.0 / 60);
}
BENCHMARK(BM_EngineFrame);

}  // namespace
