// clashline-sim: headless runs at full speed. Until matches exist it plays a demo scene: two
// bodies meet, timers and routines report, and the log of what happened is printed.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

std::vector<std::string>* g_events = nullptr;

void Report(const eng::Time& t, const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%6.3f s] ", t.GameTime());
    g_events->push_back(stamp + what);
}

class Mover : public eng::Behaviour {
public:
    int hits = 0;

protected:
    void Start() override { Report(GetTime(), gameObject().name + " enters the stage"); }
    void OnTriggerEnter2D(eng::Collider2D& other) override {
        ++hits;
        Report(GetTime(), gameObject().name + " touches " + other.gameObject().name);
        GetComponent().velocity = GetComponent().velocity * -1.0f;
    }

private:
    eng::Rigidbody2D& GetComponent() { return *gameObject().GetComponent<eng::Rigidbody2D>(); }
};

class Director : public eng::Behaviour {
protected:
    void Start() override {
        InvokeRepeating("announce", 1, 1, [this] { Report(GetTime(), "the clock ticks"); });
        StartRoutine(Slowdown());
    }

private:
    eng::Routine Slowdown() {
        co_await eng::Seconds(2.5);
        Report(GetTime(), "slow motion (time scale 0.5)");
        GetWorld().GetTime().SetTimeScale(0.5f);
        co_await eng::RealSeconds(1);
        GetWorld().GetTime().SetTimeScale(1);
        Report(GetTime(), "back to full speed");
    }
};

void BuildDemo(eng::World& w) {
    w.CreateGameObject("director").AddComponent<Director>();
    for (int side : {-1, 1}) {
        auto& go = w.CreateGameObject(side < 0 ? "left fighter" : "right fighter");
        go.transform().localPosition = {side * (3.0f + eng::Random::Range(0.0f, 1.0f)), 0, 0};
        go.AddComponent<eng::BoxCollider2D>().size = {1, 2};
        go.AddComponent<eng::Rigidbody2D>().velocity = {-side * 2.0f, 0};
        go.AddComponent<Mover>();
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Clashline headless simulator"};
    double seconds = 5;
    std::uint64_t seed = 1;
    app.add_option("--seconds", seconds, "Seconds of game to simulate")
        ->check(CLI::Range(0.0, 3600.0));
    app.add_option("--seed", seed, "Random seed");
    CLI11_PARSE(app, argc, argv);

    std::vector<std::string> events;
    g_events = &events;
    eng::Random::InitState(seed);
    eng::World world;
    world.RegisterScene("DemoScene", BuildDemo);
    world.LoadScene("DemoScene");
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i)
        world.Step(1.0 / 60);

    std::printf("clashline-sim demo: %d frames, seed %llu\n", frames,
                static_cast<unsigned long long>(seed));
    for (const auto& e : events)
        std::printf("%s\n", e.c_str());
    return 0;
}
