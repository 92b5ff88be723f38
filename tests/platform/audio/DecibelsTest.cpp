/*
 * Checks the conversion between decibels and linear gain in both directions against tables of
 * known pairs, then feeds one conversion into the other across the mixer's range. The tables also
 * hold NaN and values beyond both limits, so the clamping is pinned along with the formula.
 */
#include "platform/audio/Decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Decibels, DbToLinear) {
    struct Case {
        float db, linear, tolerance;
    };
    // -6 dB is 10^(-6/20) = 0.501187. From -80 down the gain is exactly 0, while -79.9 still gives
    // a small one.
    const Case cases[] = {
        {0, 1, 1e-6f},        {-6, 0.501187f, 1e-5f},
        {-20, 0.1f, 1e-6f},   {6, 1.995262f, 1e-5f},
        {-60, 0.001f, 1e-8f}, {-79.9f, 1.0116e-4f, 1e-7f},
        {-80, 0, 0},          {-200, 0, 0},
        {kMaxDb, 10, 1e-5f},  {kMaxDb + 40, 10, 1e-5f},
        {kNaN, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DbToLinear(c.db), c.linear, c.tolerance) << c.db << " dB";
}

TEST(Decibels, LinearToDb) {
    struct Case {
        float linear, db, tolerance;
    };
    const Case cases[] = {
        {1, 0, 1e-6f},      {0.5f, -6.0206f, 1e-4f},
        {0.1f, -20, 1e-4f}, {2, 6.0206f, 1e-4f},
        {0, -80, 0},        {-1, -80, 0},
        {1e-5f, -80, 0},    {1000, kMaxDb, 0},
        {kNaN, -80, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LinearToDb(c.linear), c.db, c.tolerance) << "gain " << c.linear;
}

TEST(Decibels, RoundTripAcrossTheMixerRange) {
    for (float db = -79.5f; db <= kMaxDb; db += 0.5f)
        EXPECT_NEAR(LinearToDb(DbToLinear(db)), db, 1e-3f);
}

}  // namespace
}  // namespace eng
