/*
 * Samples easing functions at chosen points and compares them with values worked out beforehand.
 * The parameterised suite runs the same checks on each listed named ease, and Extreme sweeps a
 * whole ease to find how far the Back ones leave the range 0 to 1. The other tests cover curves
 * built from keys and the EaseFunction wrapper, which can hold a named ease, keys or a callable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/tween/Ease.h"

namespace {

using eng::Ease;

// One row per ease: the name labels failures and becomes part of the test name, and atHalf is the
// value expected at progress 0.5.
struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

class NamedEase : public ::testing::TestWithParam<EaseCase> {};

TEST_P(NamedEase, StartsAtZeroEndsAtOneAndPassesTheKnownMidpoint) {
    const EaseCase& c = GetParam();
    EXPECT_FLOAT_EQ(eng::EvaluateEase(c.ease, 0), 0) << c.name;
    // The midpoint has a tolerance because the expected values are rounded decimals, such as
    // 0.2928932 for 1 - cos(45 degrees).
    EXPECT_NEAR(eng::EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-5) << c.name;
    EXPECT_FLOAT_EQ(eng::EvaluateEase(c.ease, 1), 1) << c.name;
    // Progress outside 0..1 is clamped, so a late or early sample never runs away.
    EXPECT_FLOAT_EQ(eng::EvaluateEase(c.ease, 1.5f), 1) << c.name;
    EXPECT_FLOAT_EQ(eng::EvaluateEase(c.ease, -0.5f), 0) << c.name;
}

// The last argument names each test after its row, so the names must be unique and alphanumeric
// for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(Eases, NamedEase,
                         ::testing::Values(EaseCase{Ease::Linear, "Linear", 0.5f},
                                           EaseCase{Ease::InQuad, "InQuad", 0.25f},
                                           EaseCase{Ease::OutQuad, "OutQuad", 0.75f},
                                           EaseCase{Ease::InOutQuad, "InOutQuad", 0.5f},
                                           // 0.25 * (2.70158 * 0.5 - 1.70158) and its mirror.
                                           EaseCase{Ease::InBack, "InBack", -0.0876975f},
                                           EaseCase{Ease::OutBack, "OutBack", 1.0876975f},
                                           EaseCase{Ease::InOutBack, "InOutBack", 0.5f},
                                           EaseCase{Ease::InSine, "InSine", 0.2928932f},
                                           EaseCase{Ease::OutSine, "OutSine", 0.7071068f},
                                           EaseCase{Ease::InOutSine, "InOutSine", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes 1001 evenly spaced samples, both ends included, and keeps the largest or smallest. The
// starting value of -10 or 10 lies well outside what the eases tested here reach, so the first
// sample replaces it.
float Extreme(Ease ease, bool highest) {
    float best = highest ? -10.0f : 10.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float v = eng::EvaluateEase(ease, i / 1000.0f);
        best = highest ? std::max(best, v) : std::min(best, v);
    }
    return best;
}

TEST(BackEase, OvershootsByTheStandardAmount) {
    // The classic 1.70158 constant gives a 10% overshoot (and undershoot for InBack).
    EXPECT_NEAR(Extreme(Ease::OutBack, true), 1.1f, 2e-3);
    // InBack is lowest near progress 0.42, where t * t * (2.70158 * t - 1.70158) comes to about
    // -0.1. The tolerance allows for the true extreme falling between two samples.
    EXPECT_NEAR(Extreme(Ease::InBack, false), -0.1f, 2e-3);
    EXPECT_LT(Extreme(Ease::InOutBack, false), 0);
    EXPECT_GT(Extreme(Ease::InOutBack, true), 1);
    // OutQuad serves as the control: it must stay within 0 and 1 over the same sweep.
    EXPECT_GE(Extreme(Ease::OutQuad, false), 0);
    EXPECT_LE(Extreme(Ease::OutQuad, true), 1);
}

TEST(EaseCurve, IsLinearBetweenSortedKeysAndHoldsItsEndsOutside) {
    // Sorted by time the keys are (0, 0), (0.25, 1) and (1, 0), so the value climbs over the first
    // quarter and falls over the rest. Progress 0.625 is halfway from 0.25 to 1, which gives 0.5
    // again.
    const eng::EaseCurve curve{{1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 1.0f}};  // keys out of order
    EXPECT_FLOAT_EQ(curve.Evaluate(0.125f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.625f), 0.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(curve.Evaluate(2), 0);

    // A single key leaves nothing to interpolate, so its value holds on both sides of it.
    const eng::EaseCurve flat{{0.5f, 0.3f}};
    EXPECT_FLOAT_EQ(flat.Evaluate(0), 0.3f);
    EXPECT_FLOAT_EQ(flat.Evaluate(1), 0.3f);
    EXPECT_FLOAT_EQ(eng::EaseCurve{}.Evaluate(0.4f), 0.4f) << "no keys reads as linear";
}

TEST(EaseFunction, WrapsANamedCurveKeysOrAFunction) {
    EXPECT_TRUE(eng::EaseFunction{}.IsLinear());
    EXPECT_FLOAT_EQ(eng::EaseFunction(Ease::InQuad)(0.5f), 0.25f);
    // The keys fall from 1 to 0, so a quarter of the way gives 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(eng::EaseFunction(eng::EaseCurve{{0.0f, 1.0f}, {1.0f, 0.0f}})(0.25f), 0.75f);
    const eng::EaseFunction cubic([](float t) { return t * t * t; });
    EXPECT_FALSE(cubic.IsLinear());
    EXPECT_FLOAT_EQ(cubic(0.5f), 0.125f);
}

}  // namespace
