// TestWorld: the engine booted for tests — in-memory stores, a fake wall clock, a seeded random
// generator, a recording audio device, the scripted platform services (network, ads, analytics,
// reminders, clipboard, review, address opener), and frame stepping by seconds at the 60 Hz step.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/services/RecordingUrlOpener.h"
#include "platform/services/ScriptedAds.h"
#include "platform/services/ScriptedReachability.h"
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
    eng::FakeWallClock& Clock() { return *s_.clock; }
    eng::NullAudioDevice& Audio() { return *s_.audio; }
    // The scripted services: the network answers reachable at the next frame, every ad fills.
    eng::ScriptedReachability& Network() { return *s_.network; }
    eng::ScriptedAds& Ads() { return *s_.ads; }
    eng::RecordingAnalytics& Analytics() { return *s_.analytics; }
    eng::ScriptedNotifier& Notifier() { return *s_.notifier; }
    eng::RecordingClipboard& Clipboard() { return *s_.clipboard; }
    eng::ScriptedReview& Review() { return *s_.review; }
    eng::RecordingUrlOpener& Urls() { return *s_.urls; }
    // A build without advertising (or with it switched off): the world has no ad kit. Ads() must
    // not be used after.
    void RemoveAds();

    // Steps whole frames of 1/60 s until `seconds` of real time have passed (at least one frame
    // for any positive value).
    void Step(double seconds);
    void StepFrames(int frames);

    // The services the world owns, as their scripted types.
    struct Scripted {
        eng::FakeWallClock* clock = nullptr;
        eng::NullAudioDevice* audio = nullptr;
        eng::ScriptedReachability* network = nullptr;
        eng::ScriptedAds* ads = nullptr;
        eng::RecordingAnalytics* analytics = nullptr;
        eng::ScriptedNotifier* notifier = nullptr;
        eng::RecordingClipboard* clipboard = nullptr;
        eng::ScriptedReview* review = nullptr;
        eng::RecordingUrlOpener* urls = nullptr;
    };

private:
    Scripted s_;
    eng::World world_;
};
