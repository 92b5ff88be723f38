#include "support/TestWorld.h"

#include <cmath>

namespace {

eng::Services MakeServices(eng::FakeWallClock*& clockOut, eng::NullAudioDevice*& audioOut,
                           std::filesystem::path root) {
    auto clock =
        std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 12, 22, 12, 0, 0));
    clockOut = clock.get();
    eng::Services services = eng::Services::Make(
        std::move(clock), eng::ProfileDatabase::OpenInMemory(), std::move(root));
    auto audio = std::make_unique<eng::NullAudioDevice>();
    audioOut = audio.get();
    services.audio = std::move(audio);
    return services;
}

}  // namespace

TestWorld::TestWorld(std::uint64_t seed, std::filesystem::path assetRoot)
    : world_(MakeServices(clock_, audio_, std::move(assetRoot))) {
    eng::Random::InitState(seed);
}

void TestWorld::Step(double seconds) {
    // Small tolerance so 0.5 s is 30 frames, not 31, despite 1/60 not being exact in binary.
    StepFrames(static_cast<int>(std::ceil(seconds / kStep - 1e-6)));
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        world_.Step(kStep);
}
