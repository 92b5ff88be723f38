/*
 * Checks how a 16-bit clip is turned into samples for a given output rate, channel count and
 * pitch. Convert moves through the clip by pitch times clip rate over output rate, interpolating
 * between frames, then lays each frame out over the output channels. Arguments that allow no
 * sensible step give an empty result.
 */
#include "sdl/PcmConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace sdl {
namespace {

using Pcm = std::vector<std::int16_t>;

std::shared_ptr<const eng::AudioClip> Clip(int channels, int rate, Pcm samples) {
    return eng::AudioClip::FromPcm16("Clip", channels, rate, std::move(samples));
}

TEST(MixerPcmConversion, ChannelLayouts) {
    struct Case {
        const char* what;
        int inChannels;
        Pcm in;
        int outChannels;
        Pcm out;
    };
    // Samples are interleaved by frame. Two samples of -32768 average to -32768, although their
    // sum does not fit in 16 bits, so the addition needs a wider type.
    const Case cases[] = {
        {"mono feeds both sides",
         1,
         {0, 100, -200, 32767},
         2,
         {0, 0, 100, 100, -200, -200, 32767, 32767}},
        {"stereo keeps its sides", 2, {10, -10, 20, -20}, 2, {10, -10, 20, -20}},
        {"stereo on a mono output averages", 2, {10, 30, -32768, -32768}, 1, {20, -32768}},
        {"stereo on four channels averages the rest", 2, {10, 30}, 4, {10, 30, 20, 20}},
        {"mono stays mono", 1, {5, 6}, 1, {5, 6}},
    };
    for (const Case& c : cases) {
        const auto clip = Clip(c.inChannels, 44100, c.in);
        ASSERT_TRUE(clip) << c.what;
        EXPECT_EQ(PcmConverter::Convert(*clip, 1, 44100, c.outChannels), c.out) << c.what;
    }
}

TEST(MixerPcmConversion, PitchAndRateResampleByInterpolation) {
    Pcm ramp(1000);
    std::iota(ramp.begin(), ramp.end(), std::int16_t{0});
    const auto clip = Clip(1, 44100, ramp);

    // The step is two frames, so 1000 frames become 500 and output i is exactly sample 2i.
    const Pcm up = PcmConverter::Convert(*clip, 2, 44100, 1);
    ASSERT_EQ(up.size(), 500u) << "an octave up plays in half the time";
    for (std::size_t i = 0; i < up.size(); ++i)
        ASSERT_EQ(up[i], static_cast<std::int16_t>(2 * i)) << i;

    // The step is half a frame: output 1 falls at 0.5 and output 1001 at 500.5, and both round up.
    // Output 1999 falls at 999.5, past the last frame.
    const Pcm down = PcmConverter::Convert(*clip, 0.5f, 44100, 1);
    ASSERT_EQ(down.size(), 2000u);
    EXPECT_EQ(down[1], 1) << "0.5 rounds away from zero";
    EXPECT_EQ(down[2], 1);
    EXPECT_EQ(down[1001], 501);
    EXPECT_EQ(down.back(), 999) << "the last frame holds rather than reading past the end";

    const auto half = Clip(1, 22050, {0, 100, 200});
    EXPECT_EQ(PcmConverter::Convert(*half, 1, 44100, 1), (Pcm{0, 50, 100, 150, 200, 200}))
        << "a 22.05 kHz clip is stretched onto 44.1 kHz";
    EXPECT_EQ(PcmConverter::Convert(*half, 2, 44100, 2), (Pcm{0, 0, 100, 100, 200, 200}))
        << "at pitch 2 its rate matches the output: every frame once";
}

TEST(MixerPcmConversion, EdgeCases) {
    const auto one = Clip(1, 44100, {7});
    // At pitch 4 one frame comes to a quarter of a frame, and the result is still one whole frame,
    // copied to both channels.
    EXPECT_EQ(PcmConverter::Convert(*one, 4, 44100, 2), (Pcm{7, 7})) << "never empty";
    const auto clip = Clip(1, 44100, {1, 2, 3});
    for (float pitch : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()})
        EXPECT_TRUE(PcmConverter::Convert(*clip, pitch, 44100, 2).empty()) << pitch;
    EXPECT_TRUE(PcmConverter::Convert(*clip, 1, 0, 2).empty());
    EXPECT_TRUE(PcmConverter::Convert(*clip, 1, 44100, 0).empty());
    EXPECT_EQ(PcmConverter::Convert(*Clip(1, 44100, Pcm(44100, 0)), 2, 44100, 1).size(), 22050u)
        << "an exact ratio gains no frame";
}

}  // namespace
}  // namespace sdl
