// The sound device's mixing on fixed samples: sums and volumes, clipping, loops and one-shots.
#include "sdl/VoiceMix.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace sdl {
namespace {

// `samples` counts every channel's samples, so a stereo mix of 3 frames needs 6. The output starts
// at -1 so that a sample the mixer leaves unwritten can't pass for silence. Voices go in by
// pointer, which lets a test check their position and running state afterwards.
std::vector<std::int16_t> Mix(std::vector<Voice*> voices, std::size_t samples, int channels = 1) {
    std::vector<std::int16_t> out(samples, -1);
    std::vector<std::int32_t> sums;
    MixVoices(voices, channels, out, sums);
    return out;
}

TEST(VoiceMix, VoicesAddAtTheirVolumesAndClipAtSixteenBits) {
    const std::array<std::int16_t, 4> a{1000, -1000, 30000, -30000};
    const std::array<std::int16_t, 4> b{500, 500, 30000, -30000};
    Voice full{a.data(), a.size(), 0, Voice::kFullVolume, true, false};
    Voice half{b.data(), b.size(), 0, Voice::kFullVolume / 2, true, false};
    // The half-volume voice adds 250 to the first two samples: 1000 + 250 = 1250 and -1000 + 250 =
    // -750. The last two reach 45000 and -45000 and are clipped to the 16-bit limits.
    EXPECT_EQ(Mix({&full, &half}, 4), (std::vector<std::int16_t>{1250, -750, 32767, -32768}));

    Voice muted{a.data(), a.size(), 0, 0, true, false};
    EXPECT_EQ(Mix({&muted}, 2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(muted.at, 2u) << "a muted voice keeps its place in time";
}

TEST(VoiceMix, ALoopWrapsAndAOneShotStopsAtItsEnd) {
    const std::array<std::int16_t, 3> s{1, 2, 3};
    // Starting at index 2, the loop plays 3, wraps to play 1, 2, 3, then wraps again for 1, which
    // leaves it at index 1.
    Voice loop{s.data(), s.size(), 2, Voice::kFullVolume, true, true};
    EXPECT_EQ(Mix({&loop}, 5), (std::vector<std::int16_t>{3, 1, 2, 3, 1}));
    EXPECT_TRUE(loop.running);
    EXPECT_EQ(loop.at, 1u);

    Voice once{s.data(), s.size(), 1, Voice::kFullVolume, true, false};
    EXPECT_EQ(Mix({&once}, 4), (std::vector<std::int16_t>{2, 3, 0, 0})) << "silence after it";
    EXPECT_FALSE(once.running);
    EXPECT_EQ(once.at, s.size());

    Voice stopped{s.data(), s.size(), 0, Voice::kFullVolume, false, false};
    EXPECT_EQ(Mix({&stopped}, 2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(stopped.at, 0u) << "a paused voice holds its place";
}

TEST(VoiceMix, StereoFramesStayTogether) {
    const std::array<std::int16_t, 4> lr{10, -10, 20, -20};  // two frames
    // Length and position count frames, not samples: this voice has 2 frames and starts at the
    // second, so 20, -20 comes first and the wrap returns to 10, -10.
    Voice v{lr.data(), 2, 1, Voice::kFullVolume, true, true};
    EXPECT_EQ(Mix({&v}, 6, 2), (std::vector<std::int16_t>{20, -20, 10, -10, 20, -20}));
}

}  // namespace
}  // namespace sdl
