/*
 * The random generator's exact output is pinned here, along with the limits of its ranges. An
 * integer Range excludes its upper bound, while a float Range and Value include both ends.
 * Sampling checks the distribution, and states built by StateYielding force the extreme draws that
 * sampling would hardly ever meet. The Random facade is then compared call by call with a separate
 * generator started from the same seed.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <vector>

namespace eng {
namespace {

// A state whose next draw is exactly `bits`: PCG32 outputs bits 27..58 of s ^ (s >> 18), rotated by
// the top five bits, so keep those zero and undo the xorshift.
uint64_t StateYielding(uint32_t bits) {
    // Puts the wanted output in bits 27 to 58, leaving the five rotation bits at the top zero.
    const uint64_t x = static_cast<uint64_t>(bits) << 27;
    // Undoes s ^ (s >> 18) by folding in each multiple of 18 below 64. For bits = 1, x is 2^27 and
    // the state 2^27 + 2^9; the generator's own shift cancels the 2^9 again and leaves 2^27, which
    // is output 1.
    return x ^ (x >> 18) ^ (x >> 36) ^ (x >> 54);
}

TEST(RandomGenerator, MatchesReferencePcg32) {
    // The reference implementation's demo output for seed 42 on stream 54.
    RandomGenerator rng(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                              0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t want : expected)
        EXPECT_EQ(rng.NextU32(), want);
}

TEST(RandomGenerator, BoundedDrawsArePinned) {
    // Recorded replays depend on these exact values; a change here breaks every saved match.
    RandomGenerator rng(2024);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i)
        ints.push_back(rng.Range(1, 101));
    EXPECT_EQ(ints, (std::vector<int>{69, 37, 87, 12, 68, 49, 51, 61}));
    // These continue the same stream, so an integer Range that consumed a different number of
    // draws would shift them as well.
    std::vector<float> floats;
    for (int i = 0; i < 4; ++i)
        floats.push_back(rng.Range(-2.5f, 10.0f));
    // Hex literals state the floats bit for bit, with no decimal rounding; the first is about
    // 9.78.
    EXPECT_EQ(floats,
              (std::vector<float>{0x1.390aaep+3f, 0x1.36052cp+2f, 0x1.5d613ap+2f, 0x1.db986cp+1f}));
}

TEST(RandomGenerator, SameSeedSameSequenceAndStateResumes) {
    RandomGenerator a(7), b(7), other(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // Two seeds may agree on a single draw by chance, so one difference among the hundred is
        // enough.
        differs |= x != other.Range(0, 1000);
    }
    EXPECT_TRUE(differs);

    // Saved before two draws. The extra Range(0, 10) moves the stream on, so the repeats below
    // match only if SetState really rewinds it.
    const uint64_t saved = a.State();
    const float first = a.Value();
    const int second = a.Range(-50, 50);
    a.Range(0, 10);
    a.SetState(saved);
    EXPECT_EQ(a.Value(), first);
    EXPECT_EQ(a.Range(-50, 50), second);

    // `a` and `b` stand at different points of the stream by now, so equal states show that
    // InitState discards all earlier progress.
    a.InitState(7);
    b.InitState(7);
    EXPECT_EQ(a.State(), b.State());
}

TEST(RandomGenerator, IntRangeStaysInBounds) {
    struct Case {
        int lo, hi;
    };
    // Several spans do not fit in an int: INT_MIN to INT_MAX is 2^32 - 1 wide, so a plain hi - lo
    // would overflow.
    const Case cases[] = {{0, 1},
                          {-5, 5},
                          {1, 101},
                          {INT_MIN, 0},
                          {INT_MIN, INT_MAX},
                          {INT_MAX - 3, INT_MAX},
                          {INT_MIN, INT_MIN + 2}};
    RandomGenerator rng(99);
    for (const Case& c : cases) {
        for (int i = 0; i < 20000; ++i) {
            const int v = rng.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
            ASSERT_LT(v, c.hi) << c.lo << ".." << c.hi;
        }
    }
}

TEST(RandomGenerator, IntRangeReachesBothEnds) {
    // A raw 0 is among the draws the bounded method rejects; 1 is the smallest it keeps.
    RandomGenerator rng;
    rng.SetState(StateYielding(1));
    EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), INT_MIN);
    rng.SetState(StateYielding(1));
    // Scaling by multiplication maps a raw 1 to offset 0. A modulo would give 1 % 100 = 1 and so
    // return 2.
    EXPECT_EQ(rng.Range(1, 101), 1);
    rng.SetState(StateYielding(UINT32_MAX));
    // Multiplying the largest draw by the span 2^32 - 1 and keeping the high 32 bits gives 2^32 -
    // 2; added to INT_MIN that is INT_MAX - 1, the last value before the excluded bound.
    EXPECT_EQ(rng.Range(INT_MIN, INT_MAX), INT_MAX - 1);
    rng.SetState(StateYielding(UINT32_MAX));
    EXPECT_EQ(rng.Range(1, 101), 100);
}

TEST(RandomGenerator, DegenerateIntRangeReturnsLoWithoutDrawing) {
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {
        {5, 5}, {5, 4}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    RandomGenerator rng(3);
    for (const Case& c : cases) {
        const uint64_t before = rng.State();
        EXPECT_EQ(rng.Range(c.lo, c.hi), c.lo);
        // An empty or reversed range must not consume a draw, or it would shift every later result
        // of the stream.
        EXPECT_EQ(rng.State(), before);
    }
}

TEST(RandomGenerator, SmallRangeIsRoughlyUniform) {
    RandomGenerator rng(12345);
    constexpr int kDraws = 100000;
    std::array<int, 100> counts{};
    for (int i = 0; i < kDraws; ++i)
        ++counts[rng.Range(1, 101) - 1];
    double chiSquare = 0;
    for (int n : counts) {
        EXPECT_GT(n, 0);
        // Each of the 100 values is expected 1000 times; the squared deviations are summed
        // relative to that.
        const double d = n - kDraws / 100.0;
        chiSquare += d * d / (kDraws / 100.0);
    }
    // 99 degrees of freedom: mean 99, and 200 is far beyond any honest sample.
    EXPECT_LT(chiSquare, 200.0);
}

TEST(RandomGenerator, WideSpanIsUnbiased) {
    // Span 3 * 2^30: plain modulo would put half the draws in the first third, and multiply-shift
    // without rejection would give multiples of three half the draws.
    RandomGenerator rng(5);
    constexpr int kDraws = 30000;
    std::array<int, 3> thirds{}, residues{};
    for (int i = 0; i < kDraws; ++i) {
        // Widened to 64 bits before subtracting, because offsets run up to 3 * 2^30 - 1, beyond an
        // int. Shifting that largest offset right by 30 gives 2, so the index stays within the
        // three buckets.
        const int64_t offset = static_cast<int64_t>(rng.Range(INT_MIN, 1 << 30)) - INT_MIN;
        ++thirds[offset >> 30];
        ++residues[offset % 3];
    }
    for (int i = 0; i < 3; ++i) {
        // Expects 10000 with a tolerance of 1000; a bucket holding half the draws would have
        // 15000.
        EXPECT_NEAR(thirds[i], kDraws / 3, kDraws / 30) << "third " << i;
        EXPECT_NEAR(residues[i], kDraws / 3, kDraws / 30) << "residue " << i;
    }
}

TEST(RandomGenerator, FloatRangeIsInclusiveAndOrderFree) {
    struct Case {
        float lo, hi;
    };
    // Includes reversed and equal bounds, and -FLT_MAX to FLT_MAX, where hi - lo overflows a float
    // to infinity.
    const Case cases[] = {{0.0f, 1.0f},    {-3.5f, 7.25f},      {5.0f, 1.0f},
                          {2.0f, 2.0f},    {-FLT_MAX, FLT_MAX}, {FLT_MAX, -FLT_MAX},
                          {1e-30f, 1e30f}, {-0.001f, 0.001f}};
    RandomGenerator rng(11);
    for (const Case& c : cases) {
        const float low = std::min(c.lo, c.hi), high = std::max(c.lo, c.hi);
        rng.SetState(StateYielding(0));
        // The lowest raw draw gives the first argument and the highest the second, exactly, even
        // when the first is the larger.
        EXPECT_EQ(rng.Range(c.lo, c.hi), c.lo);
        rng.SetState(StateYielding(UINT32_MAX));
        EXPECT_EQ(rng.Range(c.lo, c.hi), c.hi);
        rng.InitState(11);
        for (int i = 0; i < 5000; ++i) {
            const float v = rng.Range(c.lo, c.hi);
            ASSERT_GE(v, low) << c.lo << ".." << c.hi;
            ASSERT_LE(v, high) << c.lo << ".." << c.hi;
        }
    }
}

TEST(RandomGenerator, ValueCoversTheUnitInterval) {
    RandomGenerator rng(17);
    double sum = 0;
    float lowest = 1, highest = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // The mean of 20000 uniform values has a standard deviation of about 0.002, so 0.02 leaves
    // ample room.
    EXPECT_NEAR(sum / 20000, 0.5, 0.02);
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    rng.SetState(StateYielding(UINT32_MAX));
    EXPECT_EQ(rng.Value(), 1.0f);
    rng.SetState(StateYielding(0));
    EXPECT_EQ(rng.Value(), 0.0f);
}

TEST(Random, FacadeWrapsOneSeedableStream) {
    Random::InitState(31);
    RandomGenerator mirror(31);
    EXPECT_EQ(Random::State(), mirror.State());
    // Mixing the three kinds of call shows that each facade call advances the stream just as the
    // generator's does.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Random::Range(0, 100), mirror.Range(0, 100));
        EXPECT_EQ(Random::Range(-1.0f, 1.0f), mirror.Range(-1.0f, 1.0f));
        EXPECT_EQ(Random::Value(), mirror.Value());
    }
    // An owned stream does not disturb the global one.
    const uint64_t saved = Random::State();
    RandomGenerator own(31);
    own.Range(0, 100);
    EXPECT_EQ(Random::State(), saved);

    const int next = Random::Range(0, 1000);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000), next);
    EXPECT_EQ(&Random::Global(), &Random::Global());
}

}  // namespace
}  // namespace eng
