#include "platform/animation/Affine2D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng {
namespace {

// The rotation read back from a matrix, around the circle (quadrant edges, both sides of the
// ±180° seam) and at several scales: the arc tangent must keep its quadrant and its accuracy.
TEST(Affine2DTest, RotationReadsBackTheAngleAllAroundTheCircle) {
    for (const float scale : {0.01f, 1.0f, 250.0f}) {
        for (int tenth = -1799; tenth <= 1800; ++tenth) {
            const float degrees = static_cast<float>(tenth) / 10.0f;
            const Affine2D m = Affine2D::FromTRS(0, 0, degrees, scale, scale);
            const float got = m.Rotation();
            // 180 and -180 are the same direction.
            const float diff = std::remainder(got - degrees, 360.0f);
            EXPECT_NEAR(diff, 0.0f, 1e-3f) << degrees << "° at scale " << scale;
        }
    }
}

TEST(Affine2DTest, RotationOfDegenerateMatricesIsDefined) {
    EXPECT_EQ(Affine2D::FromTRS(0, 0, 0, 0, 0).Rotation(), 0.0f);  // no x axis at all
    const Affine2D flipped = Affine2D::FromTRS(0, 0, 0, -1, 1);
    EXPECT_NEAR(std::fabs(flipped.Rotation()), 180.0f, 1e-4f);
    const Affine2D nan{std::nanf(""), 0, 0, 1, 0, 0};
    EXPECT_TRUE(std::isnan(nan.Rotation()));
}

}  // namespace
}  // namespace eng
