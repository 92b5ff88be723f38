// The rules of eng::AudioDevice, checked on the recording null device and on the SDL sound
// device alike, so the game hears the same answers from both.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

#include "TestAudioDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/log/Log.h"

namespace {

using eng::AudioDevice;
using eng::AudioSourceHandle;
using eng::AudioSourceState;
using eng::LogCapture;
using eng::LogLevel;

// One device under test. It holds a factory rather than a device, so each test opens its own and
// no state passes between tests.
struct DeviceKind {
    const char* name;
    std::function<std::unique_ptr<AudioDevice>()> open;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeviceKind. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const DeviceKind& kind, std::ostream* out) {
    *out << kind.name;
}

class AudioDeviceContract : public ::testing::TestWithParam<DeviceKind> {
protected:
    void SetUp() override {
        device = GetParam().open();
        // A fatal failure in SetUp makes GoogleTest skip the test body, which is why the tests use
        // `device` without checking it.
        ASSERT_TRUE(device) << "the dummy audio driver should always open";
    }

    std::unique_ptr<AudioDevice> device;
    // Long enough that nothing ends during a test on the device's real clock.
    std::shared_ptr<const eng::AudioClip> song = sdl::test::TestClip("Song", 44100 * 20);
    // A separate object from `song`, so comparing pointers shows which of the two clips a source
    // holds.
    std::shared_ptr<const eng::AudioClip> hit = sdl::test::TestClip("Hit", 44100 * 10);
};

TEST_P(AudioDeviceContract, ANewSourceIsStoppedOnMasterAtUnity) {
    const AudioSourceHandle s = device->CreateSource();
    ASSERT_TRUE(s);
    // State returns an optional, and this copies its value. The snapshot does not follow later
    // calls, and the handle must be live, because dereferencing an empty optional is undefined.
    const AudioSourceState state = *device->State(s);
    EXPECT_EQ(state.clip, nullptr);
    EXPECT_EQ(state.group, "Master");
    EXPECT_EQ(state.volume, 1.0f);
    EXPECT_EQ(state.pitch, 1.0f);
    EXPECT_FALSE(state.loop);
    EXPECT_FALSE(state.muted);
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(state.position, 0.0);
    // Gain is the level that results from the volume and the group chain, here 1 with the volume
    // at 1 and Master at 0 dB.
    EXPECT_EQ(state.gain, 1.0f);
    EXPECT_FALSE(device->IsPlaying(s));
}

TEST_P(AudioDeviceContract, PlayPauseResumeAndStop) {
    const AudioSourceHandle s = device->CreateSource();
    ASSERT_TRUE(device->Play(s, song));
    EXPECT_TRUE(device->IsPlaying(s));
    EXPECT_EQ(device->State(s)->clip, song);

    ASSERT_TRUE(device->Pause(s));
    EXPECT_FALSE(device->IsPlaying(s));
    EXPECT_TRUE(device->State(s)->paused);
    // One frame at 60 Hz, to show that advancing the device does not wake a paused source.
    device->Update(1.0 / 60.0);
    EXPECT_FALSE(device->IsPlaying(s)) << "a paused source stays paused";

    ASSERT_TRUE(device->Resume(s));
    EXPECT_TRUE(device->IsPlaying(s));
    EXPECT_FALSE(device->State(s)->paused);

    ASSERT_TRUE(device->Stop(s));
    const AudioSourceState stopped = *device->State(s);
    EXPECT_FALSE(stopped.playing);
    EXPECT_FALSE(stopped.paused);
    EXPECT_EQ(stopped.position, 0.0) << "Stop rewinds";
    EXPECT_EQ(stopped.clip, song) << "the source keeps its clip for the next Play";
    EXPECT_TRUE(device->Stop(s)) << "stopping a stopped source is harmless";
}

TEST_P(AudioDeviceContract, PauseAndResumeNeverStartAStoppedSource) {
    const AudioSourceHandle fresh = device->CreateSource();
    // Both calls return true although nothing changes: the result says that the handle was valid,
    // not that the state moved. BadCallsAreLoggedAndChangeNothing covers the false results.
    EXPECT_TRUE(device->Pause(fresh));
    EXPECT_TRUE(device->Resume(fresh));
    EXPECT_FALSE(device->IsPlaying(fresh));

    const AudioSourceHandle s = device->CreateSource();
    // The same rule for a source that has played and still holds its clip, so Resume would have
    // something to start if it ignored the stop.
    device->Play(s, song);
    device->Stop(s);
    device->Pause(s);
    device->Resume(s);
    EXPECT_FALSE(device->IsPlaying(s));
    EXPECT_FALSE(device->State(s)->paused);
}

TEST_P(AudioDeviceContract, PlayRestartsAPausedSourceWithTheNewClip) {
    const AudioSourceHandle s = device->CreateSource();
    device->Play(s, song);
    device->Pause(s);
    // Play does not act as Resume here: it clears the pause and replaces the clip in one call,
    // with no Stop needed first.
    ASSERT_TRUE(device->Play(s, hit));
    const AudioSourceState state = *device->State(s);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(state.clip, hit);
}

TEST_P(AudioDeviceContract, AMutedSourcePlaysOnSilently) {
    const AudioSourceHandle s = device->CreateSource();
    device->SetVolume(s, 0.8f);
    device->Play(s, song);
    // Mute is kept apart from volume. It forces the gain to 0 while the source plays on, and the
    // stored 0.8 returns when it is lifted.
    ASSERT_TRUE(device->SetMute(s, true));
    EXPECT_TRUE(device->IsPlaying(s));
    EXPECT_TRUE(device->State(s)->muted);
    EXPECT_EQ(device->State(s)->gain, 0.0f);
    ASSERT_TRUE(device->SetMute(s, false));
    EXPECT_FLOAT_EQ(device->State(s)->gain, 0.8f);
}

TEST_P(AudioDeviceContract, GainFollowsVolumeAndTheGroupChainWhilePlaying) {
    // Parents come first, since AddGroup refuses an unknown one. The chain is Theme, then Music,
    // then Master, and each group's level multiplies into the gain.
    ASSERT_TRUE(device->AddGroup("Music", "Master"));
    ASSERT_TRUE(device->AddGroup("Theme", "Music"));
    const AudioSourceHandle s = device->CreateSource();
    ASSERT_TRUE(device->SetOutputGroup(s, "Theme"));
    device->SetVolume(s, 0.5f);
    device->Play(s, song);

    // A level in dB becomes the factor 10^(dB/20), so -6 dB is about 0.5012. The gain is 0.5 ×
    // 0.5012 = 0.2506, and a second -6 dB on Theme brings it to 0.1256.
    device->SetGroupVolumeDb("Music", -6);
    EXPECT_NEAR(device->State(s)->gain, 0.2506f, 1e-4f);
    device->SetGroupVolumeDb("Theme", -6);
    EXPECT_NEAR(device->State(s)->gain, 0.1256f, 1e-4f);
    // By the formula -80 dB would still be a factor of 0.0001. The exact comparison with 0
    // requires the floor to be treated as full silence.
    device->SetGroupVolumeDb("Master", -80);
    EXPECT_EQ(device->State(s)->gain, 0.0f) << "the floor is silence";
    EXPECT_TRUE(device->IsPlaying(s));

    // Finite volumes outside 0..1 are clamped rather than refused: 3 becomes 1 and -1 becomes 0. A
    // NaN volume is refused instead, as the bad-call cases show.
    device->SetVolume(s, 3.0f);
    EXPECT_EQ(device->State(s)->volume, 1.0f);
    device->SetVolume(s, -1.0f);
    EXPECT_EQ(device->State(s)->volume, 0.0f);
    EXPECT_EQ(*device->Mixer().VolumeDb("Master"), -80.0f);
}

TEST_P(AudioDeviceContract, SettingsAreReportedBack) {
    const AudioSourceHandle s = device->CreateSource();
    device->AddGroup("SFX", "Master");
    // Loop, pitch and group are set before there is a clip, so they must survive Play. The pitches
    // 1.5 and 0.75 are exact in binary, which allows the plain equality below.
    ASSERT_TRUE(device->SetLoop(s, true));
    ASSERT_TRUE(device->SetPitch(s, 1.5f));
    ASSERT_TRUE(device->SetOutputGroup(s, "SFX"));
    ASSERT_TRUE(device->Play(s, hit));
    ASSERT_TRUE(device->SetPitch(s, 0.75f)) << "while playing too";
    const AudioSourceState state = *device->State(s);
    EXPECT_TRUE(state.loop);
    EXPECT_EQ(state.pitch, 0.75f);
    EXPECT_EQ(state.group, "SFX");
    EXPECT_TRUE(state.playing);
    device->SetLoop(s, false);
    EXPECT_FALSE(device->State(s)->loop);
    EXPECT_TRUE(device->IsPlaying(s)) << "switching the loop off waits for the clip's end";
}

TEST_P(AudioDeviceContract, BadCallsAreLoggedAndChangeNothing) {
    const AudioSourceHandle s = device->CreateSource();
    device->SetVolume(s, 0.4f);
    // Two kinds of dead handle: `gone` was issued and then destroyed, while `never` holds an id
    // this test has not been given. A default handle, used in the table, reports itself as #0.
    const AudioSourceHandle gone = device->CreateSource();
    device->DestroySource(gone);
    const AudioSourceHandle never{999};
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    struct Case {
        const char* what;
        std::function<bool()> call;
        const char* logged;
    };
    // Each call is reduced to a bool that must be false, so State goes through has_value(). The
    // last column is a fragment of the expected error, enough to tell a refusal from an ordinary
    // false, as with IsPlaying.
    const Case cases[] = {
        {"play unknown", [&] { return device->Play(never, hit); }, "unknown source #999"},
        {"play null clip", [&] { return device->Play(s, nullptr); }, "without a clip"},
        {"stop destroyed", [&] { return device->Stop(gone); }, "Stop on unknown source"},
        {"destroy twice", [&] { return device->DestroySource(gone); }, "unknown source"},
        {"default handle", [&] { return device->Pause({}); }, "unknown source #0"},
        {"resume unknown", [&] { return device->Resume(never); }, "unknown source"},
        {"mute unknown", [&] { return device->SetMute(never, true); }, "unknown source"},
        {"loop unknown", [&] { return device->SetLoop(never, true); }, "unknown source"},
        {"volume unknown", [&] { return device->SetVolume(never, 1); }, "unknown source"},
        {"NaN volume", [&] { return device->SetVolume(s, kNaN); }, "NaN volume"},
        {"zero pitch", [&] { return device->SetPitch(s, 0); }, "pitch 0"},
        {"negative pitch", [&] { return device->SetPitch(s, -1); }, "pitch -1"},
        {"infinite pitch", [&] { return device->SetPitch(s, kInf); }, "pitch inf"},
        {"NaN pitch", [&] { return device->SetPitch(s, kNaN); }, "pitch"},
        {"unknown group", [&] { return device->SetOutputGroup(s, "Voice"); }, "unknown group"},
        {"group of unknown parent", [&] { return device->AddGroup("Voice", "Nope"); }, "parent"},
        {"group taken", [&] { return device->AddGroup("Master", "Master"); }, "already exists"},
        {"volume of unknown group", [&] { return device->SetGroupVolumeDb("Nope", 0); }, "Nope"},
        {"NaN group volume", [&] { return device->SetGroupVolumeDb("Master", kNaN); },
         "NaN volume"},
        {"IsPlaying unknown", [&] { return device->IsPlaying(never); }, "IsPlaying on unknown"},
        {"State unknown", [&] { return device->State(gone).has_value(); }, "State on unknown"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message logged by an earlier call cannot satisfy a
        // later one.
        LogCapture log;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
    }
    // `s` was the target of the null clip, NaN volume, bad pitch and unknown group calls, so any
    // partial change would show here. The 0.4 set at the start differs from the default of 1, so a
    // volume reset would be noticed too.
    const AudioSourceState state = *device->State(s);
    EXPECT_EQ(state.volume, 0.4f);
    EXPECT_EQ(state.pitch, 1.0f);
    EXPECT_EQ(state.group, "Master");
    EXPECT_EQ(state.clip, nullptr);
    EXPECT_FALSE(device->Mixer().HasGroup("Voice"));
    EXPECT_EQ(*device->Mixer().VolumeDb("Master"), 0.0f);
}

TEST_P(AudioDeviceContract, UnusableTimeStepsAreIgnored) {
    const AudioSourceHandle s = device->CreateSource();
    device->Play(s, song);
    // Unusable steps are reported as warnings, not as errors like the bad calls above. Taken at
    // face value, an infinite step would run past the end of any clip and a NaN would spoil the
    // position, so the source must still be playing afterwards.
    LogCapture log;
    device->Update(-1.0);
    device->Update(std::numeric_limits<double>::quiet_NaN());
    device->Update(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Update ignored"));
    EXPECT_TRUE(device->IsPlaying(s));
}

TEST_P(AudioDeviceContract, HandlesAreNeverReused) {
    const AudioSourceHandle first = device->CreateSource();
    // The source is destroyed while playing, the case in which a recycled id would do the most
    // harm.
    device->Play(first, song);
    ASSERT_TRUE(device->DestroySource(first));
    const AudioSourceHandle next = device->CreateSource();
    EXPECT_NE(first, next);
    LogCapture log;
    // If the id had been reused, this Play would start `hit` on `next`, which the following line
    // would catch.
    EXPECT_FALSE(device->Play(first, hit)) << "a stale handle must not reach the newer source";
    EXPECT_FALSE(device->IsPlaying(next));
    EXPECT_FALSE(device->State(first));
}

// Runs every TEST_P above once for each device. The last argument turns the kind's name into the
// test's suffix, so names must be unique and made of letters, digits or underscores. Another
// device joins the contract by adding a DeviceKind here.
INSTANTIATE_TEST_SUITE_P(
    NullAndSdl, AudioDeviceContract,
    ::testing::Values(DeviceKind{"Null", [] { return std::make_unique<eng::NullAudioDevice>(); }},
                      DeviceKind{"Sdl",
                                 []() -> std::unique_ptr<AudioDevice> {
                                     return sdl::test::OpenTestDevice();
                                 }}),
    [](const ::testing::TestParamInfo<DeviceKind>& info) { return std::string(info.param.name); });

}  // namespace
