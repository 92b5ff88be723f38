// The SDL sound device on SDL's dummy driver: playback on the callback's clock, voice volumes,
// the chunk cache, and opening with no device.
#include "sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestAudioDevice.h"
#include "platform/log/Log.h"

namespace sdl {
namespace {

using eng::AudioSourceHandle;
using test::RunFor;
using test::TestClip;
using test::WaitFor;

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device = test::OpenTestDevice();
        ASSERT_TRUE(device);
    }

    // The handle must belong to a live source, since the state is dereferenced without a check.
    double Position(AudioSourceHandle s) const { return device->State(s)->position; }

    std::unique_ptr<SdlAudioDevice> device;
    std::shared_ptr<const eng::AudioClip> blip = TestClip("Blip", 2205);  // 50 ms
    // Twenty seconds, far longer than the tests wait, so a source playing it does not reach its
    // end by itself.
    std::shared_ptr<const eng::AudioClip> song = TestClip("Song", 44100 * 20);
};

TEST_F(SdlAudioDeviceTest, AOneShotEndsAndRewindsWhileALoopGoesOn) {
    const AudioSourceHandle once = device->CreateSource();
    const AudioSourceHandle looped = device->CreateSource();
    device->SetLoop(looped, true);
    ASSERT_TRUE(device->Play(once, blip));
    ASSERT_TRUE(device->Play(looped, blip));
    EXPECT_TRUE(device->IsPlaying(once));

    // The end is reached on the audio callback's clock and not inside a call made here, so the
    // test has to wait for it.
    ASSERT_TRUE(WaitFor(*device, [&] { return !device->IsPlaying(once); }));
    const eng::AudioSourceState ended = *device->State(once);
    EXPECT_FALSE(ended.playing);
    EXPECT_FALSE(ended.paused);
    EXPECT_EQ(ended.position, 0.0) << "an ended source rewinds";
    EXPECT_EQ(ended.clip, blip);

    RunFor(*device, 0.25);  // five passes of the loop
    EXPECT_TRUE(device->IsPlaying(looped));
    EXPECT_FALSE(device->IsPlaying(once)) << "an ended one-shot stays ended";
    ASSERT_TRUE(device->Play(once, blip)) << "and plays again on request";
    EXPECT_TRUE(device->IsPlaying(once));
}

TEST_F(SdlAudioDeviceTest, LoopChangesWhilePlayingTakeEffectAtTheClipsEnd) {
    const AudioSourceHandle s = device->CreateSource();
    device->SetLoop(s, true);
    device->Play(s, blip);
    // At 50 ms a pass, 0.12 seconds is well into the third one. The loop is therefore known to
    // have restarted before it is switched off.
    RunFor(*device, 0.12);
    ASSERT_TRUE(device->IsPlaying(s));
    device->SetLoop(s, false);
    EXPECT_TRUE(device->IsPlaying(s));
    EXPECT_TRUE(WaitFor(*device, [&] { return !device->IsPlaying(s); }))
        << "a loop switched off ends at its next end";

    device->Play(s, blip);
    // Without this change the blip would be over after 50 ms. Still playing after 250 ms shows
    // that the switch reached a voice already started as a one-shot.
    device->SetLoop(s, true);
    RunFor(*device, 0.25);
    EXPECT_TRUE(device->IsPlaying(s)) << "a one-shot switched to a loop keeps going";
}

TEST_F(SdlAudioDeviceTest, GroupAndSourceVolumesReachThePlayingVoice) {
    ASSERT_TRUE(device->AddGroup("Music", "Master"));
    const AudioSourceHandle s = device->CreateSource();
    device->SetOutputGroup(s, "Music");
    device->SetVolume(s, 0.5f);
    device->Play(s, song);
    // Full volume is 128 here, so a source at 0.5 in a group at 0 dB gives 64.
    EXPECT_EQ(device->ChannelVolume(s), 64);

    struct Step {
        const char* what;
        std::function<void()> change;
        int channel;
    };
    // The changes add up from row to row. Music stays at -6 dB, about half, so 64 becomes 32 and
    // volume 1 brings it back to 64. Master also silences Music, which was added beneath it.
    // Moving the source to Master leaves the -6 dB behind and gives 128, and +12 dB would ask for
    // about 510, which is held at 128.
    const Step steps[] = {
        {"group -6 dB", [&] { device->SetGroupVolumeDb("Music", -6); }, 32},
        {"master silent", [&] { device->SetGroupVolumeDb("Master", -80); }, 0},
        {"master back", [&] { device->SetGroupVolumeDb("Master", 0); }, 32},
        {"muted", [&] { device->SetMute(s, true); }, 0},
        {"unmuted", [&] { device->SetMute(s, false); }, 32},
        {"volume 1", [&] { device->SetVolume(s, 1); }, 64},
        {"moved to Master", [&] { device->SetOutputGroup(s, "Master"); }, 128},
        {"boost is capped at full", [&] { device->SetGroupVolumeDb("Master", 12); }, 128},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(device->ChannelVolume(s), step.channel) << step.what;
    }
    // 12 dB is a factor of 10^(12/20), about 3.98.
    EXPECT_NEAR(device->State(s)->gain, 3.98f, 0.01f) << "the reported gain is not capped";
    EXPECT_TRUE(device->IsPlaying(s));
}

TEST_F(SdlAudioDeviceTest, PositionFollowsTheCallbackAndPauseHoldsIt) {
    const AudioSourceHandle s = device->CreateSource();
    device->SetMute(s, true);  // muted sources advance too
    device->Play(s, song);
    // Waits for the position itself and not for a fixed time, so a slow start of the callback does
    // not fail the test.
    ASSERT_TRUE(WaitFor(*device, [&] { return Position(s) > 0.1; }));

    device->Pause(s);
    const double held = Position(s);
    RunFor(*device, 0.1);
    // Exact equality is intended: while paused the position must not move at all, not even by
    // rounding.
    EXPECT_EQ(Position(s), held) << "a paused source does not advance";

    device->Resume(s);
    EXPECT_TRUE(WaitFor(*device, [&] { return Position(s) > held + 0.05; }));
    device->Stop(s);
    EXPECT_EQ(Position(s), 0.0);
}

TEST_F(SdlAudioDeviceTest, PitchChangesKeepThePlace) {
    const AudioSourceHandle s = device->CreateSource();
    device->Play(s, song);
    ASSERT_TRUE(WaitFor(*device, [&] { return Position(s) > 0.3; }));
    const double before = Position(s);
    ASSERT_TRUE(device->SetPitch(s, 2));
    // Each pitch plays its own resampled chunk, so the voice has to restart at the matching place
    // in the new one. The tolerance leaves room for playback going on between the two readings.
    EXPECT_NEAR(Position(s), before, 0.1) << "the voice restarts where the clip had got to";
    EXPECT_TRUE(WaitFor(*device, [&] { return Position(s) > before + 0.2; }));

    device->Pause(s);
    const double paused = Position(s);
    ASSERT_TRUE(device->SetPitch(s, 0.5f));
    // Nothing advances while paused, so the tolerance is much tighter than for the playing source
    // and covers just the conversion of the place between pitches.
    EXPECT_NEAR(Position(s), paused, 1e-3) << "a paused source holds its place through a pitch";
    EXPECT_FALSE(device->IsPlaying(s));
    device->Resume(s);
    EXPECT_TRUE(device->IsPlaying(s));
    EXPECT_NEAR(Position(s), paused, 0.1);
    // The source went through pitches 1, 2 and 0.5, each with its own chunk, and the last one is
    // left.
    EXPECT_EQ(device->CachedChunkCount(), 1u) << "the chunks of earlier pitches are freed";
}

TEST_F(SdlAudioDeviceTest, ChunksAreSharedPerClipAndPitchAndFreedWithTheirLastSource) {
    const AudioSourceHandle a = device->CreateSource();
    const AudioSourceHandle b = device->CreateSource();
    device->Play(a, song);
    device->Play(b, song);
    // Two sources with the same clip and pitch use one chunk between them.
    EXPECT_EQ(device->CachedChunkCount(), 1u);
    device->SetPitch(b, 1.5f);
    EXPECT_EQ(device->CachedChunkCount(), 2u) << "a pitch has its own resampled chunk";
    // The source keeps its pitch of 1.5 when it changes clip. Song at 1.5 loses its last user and
    // goes while blip at 1.5 arrives, so the count stays at 2.
    device->Play(b, blip);
    EXPECT_EQ(device->CachedChunkCount(), 2u) << "song at 1 (a) and blip at 1.5 (b)";
    device->Stop(a);
    EXPECT_EQ(device->CachedChunkCount(), 2u) << "a stopped source keeps its clip ready";
    // Destroying a source, unlike stopping it, gives up its hold on the chunk. No other source
    // uses song at 1, so that chunk goes.
    device->DestroySource(a);
    EXPECT_EQ(device->CachedChunkCount(), 1u);
    device->DestroySource(b);
    EXPECT_EQ(device->CachedChunkCount(), 0u);
}

TEST_F(SdlAudioDeviceTest, ManySourcesPlayAtOnce) {
    std::vector<AudioSourceHandle> sources;
    for (int i = 0; i < 40; ++i) {
        sources.push_back(device->CreateSource());
        ASSERT_TRUE(device->Play(sources.back(), song)) << i;
    }
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_TRUE(device->IsPlaying(sources[i])) << i;
    // Removes one from the middle and creates another, so the count returns to 40. The
    // neighbouring source would show a mix-up between voices.
    device->DestroySource(sources[3]);
    const AudioSourceHandle again = device->CreateSource();
    device->Play(again, blip);
    EXPECT_TRUE(device->IsPlaying(sources[4])) << "a destroyed source does not disturb the others";
    EXPECT_EQ(device->SourceCount(), 40u);
}

TEST(SdlAudioDeviceOpen, ASecondDeviceIsRefusedWhileOneIsOpen) {
    auto first = test::OpenTestDevice();
    ASSERT_TRUE(first);
    eng::LogCapture log;
    EXPECT_EQ(test::OpenTestDevice(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "already open"));
    // The first device must be closed before the next open, or that one would be refused as well.
    first.reset();
    EXPECT_TRUE(test::OpenTestDevice()) << "closing frees the sound device for the next one";
}

TEST(SdlAudioDeviceOpen, NoDeviceGivesNullAndALogLine) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // The text is copied before the variable is changed, because setenv may invalidate the pointer
    // getenv returned. Afterwards was serves just to tell whether the variable existed.
    const std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    eng::LogCapture log;
    EXPECT_EQ(SdlAudioDevice::Open(), nullptr);
    // A missing device is a warning and not an error, since the program can go on without sound.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "playing silently"));
    // The environment is shared by the whole process, so the variable goes back to its earlier
    // state, unset if it was unset. The open below depends on that too.
    if (was)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(test::OpenTestDevice()) << "a failed open leaves nothing behind";
}

}  // namespace
}  // namespace sdl
