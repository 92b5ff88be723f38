/*
 * Covers building AudioClip objects from 16-bit or float samples and keeping them by name in an
 * AudioClipBank. Bad input gives null or false plus a logged error, and the tests check both.
 * Clips are held through shared pointers, so replacing one in the bank leaves other holders
 * unaffected.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/audio/AudioClipBank.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// Mono, so the number of samples equals the number of frames, and the frame count can tell two
// clips of one name apart.
std::shared_ptr<const AudioClip> Silence(std::string name, std::size_t frames = 100) {
    return AudioClip::FromPcm16(std::move(name), 1, AudioClip::kSampleRate,
                                std::vector<std::int16_t>(frames, 0));
}

TEST(AudioClip, RefusesMalformedPcm) {
    struct Case {
        const char* what;
        int channels, rate;
        // Counts samples over all channels: 3 samples in 2 channels would be one and a half
        // frames.
        std::size_t samples;
        const char* logged;
    };
    const Case cases[] = {
        {"no channels", 0, 44100, 4, "0 channels"},
        {"surround", 6, 44100, 12, "6 channels"},
        {"zero rate", 1, 0, 4, "sample rate 0"},
        {"negative rate", 2, -44100, 4, "sample rate -44100"},
        {"empty", 1, 44100, 0, "0 samples"},
        {"half a stereo frame", 2, 44100, 3, "3 samples"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The 16-bit and the float builders must refuse the same input.
        EXPECT_EQ(AudioClip::FromPcm16("Bad", c.channels, c.rate,
                                       std::vector<std::int16_t>(c.samples, 1)),
                  nullptr)
            << c.what;
        EXPECT_EQ(AudioClip::FromFloat("Bad", c.channels, c.rate, std::vector<float>(c.samples)),
                  nullptr)
            << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bad'")) << c.what;
    }
}

TEST(AudioClip, StereoCountsFramesNotSamples) {
    // Interleaved stereo: 44100 samples make 22050 frames, which last 1 second at 22050 Hz.
    std::vector<std::int16_t> samples(44100);
    samples[0] = 7;   // left of frame 0
    samples[1] = -7;  // right of frame 0
    const auto clip = AudioClip::FromPcm16("Duet", 2, 22050, samples);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Duet");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 22050);
    EXPECT_EQ(clip->FrameCount(), 22050u);
    EXPECT_DOUBLE_EQ(clip->Length(), 1.0);
    EXPECT_EQ(clip->Samples()[0], 7);
    EXPECT_EQ(clip->Samples()[1], -7);
}

TEST(AudioClip, FloatSamplesAreClampedAndRounded) {
    // Values are clamped to ±1, scaled by 32767 and rounded: 0.5 gives 16383.5, which becomes
    // 16384, and -2 gives -32767, never -32768. NaN turns into 0, and 1e-6 scales to about 0.03,
    // which rounds to 0.
    const std::vector<float> in = {0.0f,  0.5f, -0.5f, 1.0f,
                                   -1.0f, 1.5f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                                   1e-6f};
    const auto clip = AudioClip::FromFloat("Ramp", 1, 44100, in);
    ASSERT_NE(clip, nullptr);
    const std::vector<std::int16_t> out(clip->Samples().begin(), clip->Samples().end());
    EXPECT_EQ(out,
              (std::vector<std::int16_t>{0, 16384, -16384, 32767, -32767, 32767, -32767, 0, 0}));
}

TEST(AudioClipBank, FindsByNameAndReplacesWithAWarning) {
    AudioClipBank bank;
    const auto first = Silence("Hit", 10);
    ASSERT_TRUE(bank.Add(first));
    ASSERT_TRUE(bank.Add(Silence("Block")));
    EXPECT_EQ(bank.Find("Hit"), first);
    // Names come back sorted, although "Hit" was added first.
    EXPECT_EQ(bank.Names(), (std::vector<std::string>{"Block", "Hit"}));

    LogCapture log;
    const auto second = Silence("Hit", 20);
    ASSERT_TRUE(bank.Add(second));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Hit' replaced"));
    // Compares pointers, so the bank must hand back the very clip it was given.
    EXPECT_EQ(bank.Find("Hit"), second);
    EXPECT_EQ(first->FrameCount(), 10u) << "a holder of the old clip keeps it intact";
    EXPECT_EQ(bank.Size(), 2u);
}

TEST(AudioClipBank, RefusesNullAndWarnsOnMisses) {
    AudioClipBank bank;
    LogCapture log;
    EXPECT_FALSE(bank.Add(nullptr));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "null clip"));
    EXPECT_EQ(bank.Size(), 0u);

    EXPECT_FALSE(bank.Contains("KO"));
    // The one entry is the error from the null clip above.
    EXPECT_TRUE(log.Entries().size() == 1) << "Contains probes quietly";
    EXPECT_EQ(bank.Find("KO"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clip 'KO'"));
}

}  // namespace
}  // namespace eng
