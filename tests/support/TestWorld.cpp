/*
 * Builds a world on scripted services and steps it in fixed frames. MakeServices gives ownership
 * of the fakes to the service set and keeps raw pointers of their concrete types in Scripted,
 * through which tests reach them. Such a pointer is good only while the world holds its service,
 * so RemoveAds clears both together.
 */
#include "support/TestWorld.h"

#include <cmath>

namespace {

eng::Services MakeServices(TestWorld::Scripted& out, std::filesystem::path root) {
    auto clock =
        std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 12, 22, 12, 0, 0));
    // Taken before the move below leaves `clock` null.
    out.clock = clock.get();
    eng::Services services = eng::Services::Make(
        std::move(clock), eng::ProfileDatabase::OpenInMemory(), std::move(root));
    auto audio = std::make_unique<eng::NullAudioDevice>();
    out.audio = audio.get();
    services.audio = std::move(audio);
    auto urls = std::make_shared<eng::RecordingUrlOpener>();
    out.urls = urls.get();
    services.urls = std::move(urls);
    services.network = std::make_unique<eng::ScriptedReachability>();
    out.network = static_cast<eng::ScriptedReachability*>(services.network.get());
    services.ads = std::make_unique<eng::ScriptedAds>();
    out.ads = static_cast<eng::ScriptedAds*>(services.ads.get());
    services.analytics = std::make_unique<eng::RecordingAnalytics>();
    out.analytics = static_cast<eng::RecordingAnalytics*>(services.analytics.get());
    services.notifier = std::make_unique<eng::ScriptedNotifier>();
    out.notifier = static_cast<eng::ScriptedNotifier*>(services.notifier.get());
    services.clipboard = std::make_unique<eng::RecordingClipboard>();
    out.clipboard = static_cast<eng::RecordingClipboard*>(services.clipboard.get());
    services.review = std::make_unique<eng::ScriptedReview>();
    out.review = static_cast<eng::ScriptedReview*>(services.review.get());
    return services;
}

}  // namespace

// s_ is declared before world_, so it is already initialised when MakeServices fills it; in the
// other order its null defaults would overwrite the pointers. Seeding comes last, so random draws
// made during construction cannot shift a test's sequence.
TestWorld::TestWorld(std::uint64_t seed, std::filesystem::path assetRoot)
    : world_(MakeServices(s_, std::move(assetRoot))) {
    eng::Random::InitState(seed);
}

void TestWorld::RemoveAds() {
    if (eng::AdNetwork* ads = world_.GetServices().ads.get())
        ads->SetListener(nullptr);
    world_.GetServices().ads.reset();
    s_.ads = nullptr;
}

// Part frames round up: 0.51 s is 30.6 frames and runs 31. Zero or negative time runs none.
void TestWorld::Step(double seconds) {
    // Small tolerance so 0.5 s is 30 frames, not 31, despite 1/60 not being exact in binary.
    StepFrames(static_cast<int>(std::ceil(seconds / kStep - 1e-6)));
}

void TestWorld::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        world_.Step(kStep);
}
