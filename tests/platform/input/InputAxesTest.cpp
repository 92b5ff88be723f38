/*
 * Named axis values belong to a world and are written with SetAxis and read back with GetAxis. The
 * tests pin the clamp to -1..1, exact name matching, the refusal of NaN, and that a value stays
 * until it is set again or reset.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/input/InputAxes.h"
#include "support/TestWorld.h"

namespace {

struct AxesFixture : ::testing::Test {
    TestWorld tw;
    eng::InputAxes& axes = eng::Axes(tw.World());
};

TEST_F(AxesFixture, ValuesAreClampedToTheStickRange) {
    struct Case {
        float in, out;
    };
    // Values inside the range pass unchanged; 2 becomes 1 and -3 becomes -1.
    for (const Case c : {Case{0.25f, 0.25f}, Case{-0.75f, -0.75f}, Case{2, 1}, Case{-3, -1}}) {
        axes.SetAxis("Horizontal", c.in);
        EXPECT_FLOAT_EQ(axes.GetAxis("Horizontal"), c.out) << c.in;
    }
}

TEST_F(AxesFixture, UnknownNamesReadZeroAndNonFiniteValuesAreRefused) {
    EXPECT_EQ(&eng::Axes(tw.World()), &axes) << "one set per world";
    EXPECT_FLOAT_EQ(axes.GetAxis("Horizontal"), 0);
    axes.SetAxis("Vertical", -1);
    EXPECT_FLOAT_EQ(axes.GetAxis("vertical"), 0) << "names are exact";

    eng::LogCapture log;
    // NaN compares false with every number, so comparing against the limits would not catch it.
    axes.SetAxis("Vertical", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Vertical"));
    tw.StepFrames(3);
    EXPECT_FLOAT_EQ(axes.GetAxis("Vertical"), -1) << "kept through the refusal and the frames";
    axes.ResetAll();
    EXPECT_FLOAT_EQ(axes.GetAxis("Vertical"), 0);
}

}  // namespace
