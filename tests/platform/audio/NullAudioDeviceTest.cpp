/*
 * Drives an audio device through its calls and checks the bookkeeping it does: a list of events,
 * and for each source its clip, position, gain and flags. The fixture moves time forward in
 * updates of a sixtieth of a second, so a test can work out on which update a clip ends. Sources
 * are reached through handles from CreateSource, and a call on a destroyed or unknown handle must
 * fail, log an error and record nothing.
 */
#include "platform/audio/NullAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace eng {
namespace {

using K = AudioEventKind;

struct NullDeviceFixture : ::testing::Test {
    NullAudioDevice device;
    // One second at 44.1 kHz: 60 frames of 1/60 s reach its end exactly.
    std::shared_ptr<const AudioClip> second = Clip("Second", 44100);
    std::shared_ptr<const AudioClip> hit = Clip("Hit", 4410);

    // The samples are all zero because only a clip's length matters to these tests. 4410 mono
    // frames at 44100 Hz last 0.1 s, which is 6 updates.
    static std::shared_ptr<const AudioClip> Clip(std::string name, std::size_t frames) {
        return AudioClip::FromPcm16(std::move(name), 1, 44100,
                                    std::vector<std::int16_t>(frames, 0));
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            device.Update(1.0 / 60.0);
    }
    // Dereferences the optional unchecked, so the handle must belong to a source that still
    // exists.
    double Position(AudioSourceHandle s) const { return device.State(s)->position; }
    // Keeps only the kinds, in order, for tests that don't need the rest of an event.
    std::vector<K> Kinds() const {
        std::vector<K> kinds;
        for (const AudioEvent& e : device.Events())
            kinds.push_back(e.kind);
        return kinds;
    }
};

TEST_F(NullDeviceFixture, RecordsEveryCallInOrderWithTheSourceState) {
    const AudioSourceHandle s = device.CreateSource();
    ASSERT_TRUE(s);
    ASSERT_TRUE(device.AddGroup("SFX", "Master"));
    ASSERT_TRUE(device.SetGroupVolumeDb("SFX", -6));
    ASSERT_TRUE(device.SetOutputGroup(s, "SFX"));
    ASSERT_TRUE(device.SetVolume(s, 0.5f));
    ASSERT_TRUE(device.SetLoop(s, true));
    ASSERT_TRUE(device.Play(s, hit));
    ASSERT_TRUE(device.Pause(s));
    ASSERT_TRUE(device.Resume(s));
    ASSERT_TRUE(device.SetMute(s, true));
    ASSERT_TRUE(device.SetPitch(s, 1.5f));
    ASSERT_TRUE(device.SetLoop(s, false));
    ASSERT_TRUE(device.Stop(s));
    ASSERT_TRUE(device.SetMute(s, false));
    ASSERT_TRUE(device.DestroySource(s));

    // A row holds the kind, source, clip, volume, pitch, loop, mute and group as they stand after
    // the call. Group events have an empty handle and put their decibels in the volume column and
    // their own name in the last one. Stop keeps the clip name, and DestroySource shows the state
    // the source had when it went.
    const std::vector<AudioEvent> expected = {
        {K::CreateSource, s, "", 1, 1, false, false, "Master"},
        {K::AddGroup, {}, "", 0, 1, false, false, "SFX"},
        {K::GroupVolume, {}, "", -6, 1, false, false, "SFX"},
        {K::Output, s, "", 1, 1, false, false, "SFX"},
        {K::Volume, s, "", 0.5f, 1, false, false, "SFX"},
        {K::Loop, s, "", 0.5f, 1, true, false, "SFX"},
        {K::Play, s, "Hit", 0.5f, 1, true, false, "SFX"},
        {K::Pause, s, "Hit", 0.5f, 1, true, false, "SFX"},
        {K::Resume, s, "Hit", 0.5f, 1, true, false, "SFX"},
        {K::Mute, s, "Hit", 0.5f, 1, true, true, "SFX"},
        {K::Pitch, s, "Hit", 0.5f, 1.5f, true, true, "SFX"},
        {K::Loop, s, "Hit", 0.5f, 1.5f, false, true, "SFX"},
        {K::Stop, s, "Hit", 0.5f, 1.5f, false, true, "SFX"},
        {K::Mute, s, "Hit", 0.5f, 1.5f, false, false, "SFX"},
        {K::DestroySource, s, "Hit", 0.5f, 1.5f, false, false, "SFX"},
    };
    EXPECT_EQ(device.Events(), expected);
    // The list of played clips outlives the source that played them.
    EXPECT_EQ(device.PlayedClips(), (std::vector<std::string>{"Hit"}));
    EXPECT_EQ(device.SourceCount(), 0u);
}

TEST_F(NullDeviceFixture, OneShotEndsAfterItsLengthAndALoopKeepsGoing) {
    const AudioSourceHandle once = device.CreateSource();
    const AudioSourceHandle looped = device.CreateSource();
    device.SetLoop(looped, true);
    device.Play(once, second);
    device.Play(looped, second);
    // Drops the events of the setup, so that whatever is listed below came from Update.
    device.ClearEvents();

    Frames(59);
    EXPECT_TRUE(device.IsPlaying(once));
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_NEAR(Position(once), 59.0 / 60.0, 1e-9);

    // The 60th update brings both sources to 1.0 s. The one-shot ends there and rewinds, while the
    // loop goes on from its start.
    Frames(1);
    EXPECT_FALSE(device.IsPlaying(once)) << "a one-second clip is over after one second";
    EXPECT_EQ(Position(once), 0.0) << "an ended source rewinds";
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_LT(Position(looped), 1e-6) << "the loop wrapped to its start";
    // A single Ended event also shows that a loop records nothing when it wraps.
    ASSERT_EQ(Kinds(), (std::vector<K>{K::Ended}));
    EXPECT_EQ(device.Events()[0].source, once);
    EXPECT_EQ(device.Events()[0].clip, "Second");

    // Ten more seconds take the loop round ten times, and the ended source must stay quiet
    // throughout.
    Frames(600);
    EXPECT_TRUE(device.IsPlaying(looped));
    EXPECT_FALSE(device.IsPlaying(once));
    EXPECT_EQ(device.Events().size(), 1u) << "Ended is reported once";
}

TEST_F(NullDeviceFixture, PitchScalesPlaybackTime) {
    struct Case {
        float pitch;
        int framesToEnd;
    };
    // The frames to the end are 60 / pitch, for example 60 / 1.5 = 40. Checking one frame before
    // the end and then the end itself pins the length to the exact frame.
    for (const Case c : {Case{1, 60}, Case{2, 30}, Case{0.5f, 120}, Case{1.5f, 40}}) {
        const AudioSourceHandle s = device.CreateSource();
        device.SetPitch(s, c.pitch);
        device.Play(s, second);
        Frames(c.framesToEnd - 1);
        EXPECT_TRUE(device.IsPlaying(s)) << "pitch " << c.pitch;
        Frames(1);
        EXPECT_FALSE(device.IsPlaying(s)) << "pitch " << c.pitch;
        device.DestroySource(s);
    }
}

TEST_F(NullDeviceFixture, PauseHoldsThePlaceAndMuteKeepsPlayingSilently) {
    const AudioSourceHandle s = device.CreateSource();
    device.SetVolume(s, 0.8f);
    device.Play(s, second);
    Frames(15);
    ASSERT_TRUE(device.Pause(s));
    EXPECT_FALSE(device.IsPlaying(s));
    EXPECT_TRUE(device.State(s)->paused);
    // Five seconds is longer than the clip, so a paused source that still advanced would have
    // ended and rewound by now.
    Frames(300);
    EXPECT_NEAR(Position(s), 0.25, 1e-9) << "a paused source does not advance";
    ASSERT_TRUE(device.Resume(s));
    EXPECT_TRUE(device.IsPlaying(s));

    // Muting brings the gain to 0 but leaves the volume setting alone, which is how unmuting gets
    // back to 0.8. The group is at 0 dB, so gain and volume are equal here.
    device.SetMute(s, true);
    EXPECT_EQ(device.State(s)->gain, 0.0f);
    Frames(15);
    EXPECT_TRUE(device.IsPlaying(s));
    EXPECT_NEAR(Position(s), 0.5, 1e-9) << "muted sources play on, so unmuting resumes in place";
    device.SetMute(s, false);
    EXPECT_FLOAT_EQ(device.State(s)->gain, 0.8f);

    // Pause and Resume never start a stopped source.
    device.Stop(s);
    // The return values are left unchecked, since the rule tested here is about state: neither
    // call may set the paused flag or start a source that has been stopped.
    device.Pause(s);
    device.Resume(s);
    EXPECT_FALSE(device.IsPlaying(s));
    EXPECT_FALSE(device.State(s)->paused);
    EXPECT_EQ(Position(s), 0.0);
}

TEST_F(NullDeviceFixture, PlayRestartsFromTheBeginning) {
    const AudioSourceHandle s = device.CreateSource();
    device.Play(s, second);
    Frames(30);
    // Pausing halfway through another clip gives Play three things to reset: the paused flag, the
    // position and the clip.
    device.Pause(s);
    device.Play(s, hit);
    const AudioSourceState state = *device.State(s);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.paused);
    EXPECT_EQ(state.position, 0.0);
    EXPECT_EQ(state.clip, hit);
    Frames(6);  // 0.1 s: exactly the length of `hit`
    EXPECT_FALSE(device.IsPlaying(s));
}

TEST_F(NullDeviceFixture, GainFollowsVolumeAndTheGroupChain) {
    const AudioSourceHandle s = device.CreateSource();
    device.AddGroup("Music", "Master");
    device.SetOutputGroup(s, "Music");
    device.SetVolume(s, 0.5f);
    device.SetGroupVolumeDb("Music", -6);
    // Volume 0.5 times the 0.5012 of -6 dB is 0.2506.
    EXPECT_NEAR(device.State(s)->gain, 0.2506f, 1e-4f);
    // Master at the -80 dB floor is a gain of exactly 0, which silences the source through Music
    // although Music itself is only at -6.
    device.SetGroupVolumeDb("Master", -80);
    EXPECT_EQ(device.State(s)->gain, 0.0f);

    // Finite volumes outside 0 to 1 are clamped, whereas NaN is refused, as the table of bad calls
    // shows.
    device.SetVolume(s, 3.0f);
    EXPECT_EQ(device.State(s)->volume, 1.0f);
    device.SetVolume(s, -1.0f);
    EXPECT_EQ(device.State(s)->volume, 0.0f);
}

TEST_F(NullDeviceFixture, BadCallsAreLoggedAndChangeNothing) {
    const AudioSourceHandle s = device.CreateSource();
    // A value other than the default 1, so a refused call that still wrote to the volume would
    // show up at the end.
    device.SetVolume(s, 0.4f);
    const AudioSourceHandle gone = device.CreateSource();
    device.DestroySource(gone);
    // This number was not handed out by the device, while the handle above was real until its
    // source was destroyed. Both must be refused in the same way.
    const AudioSourceHandle never{999};
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();

    struct Case {
        const char* what;
        std::function<bool()> call;
        const char* logged;
    };
    // A row pairs a call with a fragment its error message must contain. The NaN pitch row matches
    // just the word, as the printed form of NaN differs between C libraries. The last two rows are
    // queries: they answer false or nullopt for a bad handle and log it as well.
    const Case cases[] = {
        {"play unknown", [&] { return device.Play(never, hit); }, "unknown source #999"},
        {"play null clip", [&] { return device.Play(s, nullptr); }, "without a clip"},
        {"stop destroyed", [&] { return device.Stop(gone); }, "Stop on unknown source"},
        {"destroy twice", [&] { return device.DestroySource(gone); }, "unknown source"},
        {"default handle", [&] { return device.Pause({}); }, "unknown source #0"},
        {"resume unknown", [&] { return device.Resume(never); }, "unknown source"},
        {"mute unknown", [&] { return device.SetMute(never, true); }, "unknown source"},
        {"loop unknown", [&] { return device.SetLoop(never, true); }, "unknown source"},
        {"NaN volume", [&] { return device.SetVolume(s, kNaN); }, "NaN volume"},
        {"zero pitch", [&] { return device.SetPitch(s, 0); }, "pitch 0"},
        {"negative pitch", [&] { return device.SetPitch(s, -1); }, "pitch -1"},
        {"infinite pitch", [&] { return device.SetPitch(s, kInf); }, "pitch inf"},
        {"NaN pitch", [&] { return device.SetPitch(s, kNaN); }, "pitch"},
        {"unknown group", [&] { return device.SetOutputGroup(s, "Voice"); }, "unknown group"},
        {"group of unknown parent", [&] { return device.AddGroup("Voice", "Nope"); }, "parent"},
        {"volume of unknown group", [&] { return device.SetGroupVolumeDb("Nope", 0); }, "Nope"},
        {"IsPlaying unknown", [&] { return device.IsPlaying(never); }, "IsPlaying on unknown"},
        {"State unknown", [&] { return device.State(gone).has_value(); }, "State on unknown"},
    };
    // Counted after the setup, whose own creates, volume change and destroy have already been
    // recorded.
    const std::size_t events = device.Events().size();
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(c.call()) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
    }
    EXPECT_EQ(device.Events().size(), events) << "failed calls are not recorded";
    const AudioSourceState state = *device.State(s);
    EXPECT_EQ(state.volume, 0.4f);
    EXPECT_EQ(state.pitch, 1.0f);
    EXPECT_EQ(state.group, "Master");
    EXPECT_EQ(state.clip, nullptr);
    // Only the first source is left, because the second was destroyed in the setup.
    EXPECT_EQ(device.SourceCount(), 1u);
}

TEST_F(NullDeviceFixture, UnusableTimeStepsAreIgnored) {
    const AudioSourceHandle s = device.CreateSource();
    device.Play(s, second);
    Frames(6);
    // Six frames have put the source at 0.1 s. If these steps were applied, the negative one would
    // move it back, NaN would spoil the position for good and infinity would run past the end of
    // the clip.
    LogCapture log;
    device.Update(-1.0);
    device.Update(std::numeric_limits<double>::quiet_NaN());
    device.Update(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Update ignored"));
    EXPECT_NEAR(Position(s), 0.1, 1e-9);
    EXPECT_TRUE(device.IsPlaying(s));
}

TEST_F(NullDeviceFixture, HandlesAreNeverReused) {
    const AudioSourceHandle first = device.CreateSource();
    device.DestroySource(first);
    // Created right after the first was destroyed, which is when a scheme that recycles freed
    // slots would hand out the same value again.
    const AudioSourceHandle next = device.CreateSource();
    EXPECT_NE(first, next);
    LogCapture log;
    EXPECT_FALSE(device.Play(first, hit)) << "a stale handle must not reach the newer source";
    EXPECT_FALSE(device.IsPlaying(next));
}

}  // namespace
}  // namespace eng
