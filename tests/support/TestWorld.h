// TestWorld: the engine booted for tests — in-memory stores, a fake wall clock, a seeded random
// generator, a recording audio device, and frame stepping by seconds at the fixed 60 Hz step.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/store/Store.h"

class TestWorld {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // `assetRoot` defaults to the project's assets.
    explicit TestWorld(std::uint64_t seed = 12345,
                       std::filesystem::path assetRoot = CLASHLINE_ASSET_DIR);

    eng::World& World() { return world_; }
    eng::Time& Time() { return world_.GetTime(); }
    eng::SaveStore& Save() { return *world_.GetServices().save; }
    eng::PrefStore& Prefs() { return *world_.GetServices().prefs; }
    eng::Resources& Resources() { return *world_.GetServices().resources; }
    eng::FakeWallClock& Clock() { return *clock_; }
    eng::NullAudioDevice& Audio() { return *audio_; }

    // Steps whole frames of 1/60 s until `seconds` of real time have passed (at least one frame
    // for any positive value).
    void Step(double seconds);
    void StepFrames(int frames);

private:
    eng::FakeWallClock* clock_;
    eng::NullAudioDevice* audio_;
    eng::World world_;
};
