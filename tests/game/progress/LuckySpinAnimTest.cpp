// The wheel's motion: the turn of each spin, the bounce back, and the drawn slot at rest under
// the pointer after any run of spins.
#include "game/progress/LuckySpinAnim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

namespace {

class LuckySpinAnimTest : public ::testing::Test {
protected:
    LuckySpinAnimTest() {
        eng::Tweens(tw.World());
        anim = &tw.World().CreateGameObject("Wheel").AddComponent<LuckySpinAnim>();
    }
    float Rotation() const { return anim->gameObject().transform().localRotation; }
    // Degrees in [0, 360).
    static float Wrapped(float degrees) {
        const float w = std::fmod(degrees, 360.0f);
        // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
        return w < 0 ? w + 360 : w;
    }
    void SpinTo(int slot, int* finished) {
        ASSERT_TRUE(anim->PlaySpinAnim(slot, [finished] { ++*finished; }));
        // The extra 0.1 s carries the step past the end of the second phase, so the finish
        // callback has run on return.
        tw.Step(anim->spinTime + anim->spinTime2 + 0.1);
    }

    TestWorld tw;
    LuckySpinAnim* anim = nullptr;
};

TEST_F(LuckySpinAnimTest, FirstSpinAddsDeltaAndLaterSpinsTurnOnFromTheLastSlot) {
    // The first turn is 4320 + 14 - 90 + 5.9 = 4249.9, and the bounce takes 14 back, resting at
    // 4235.9. The next turn is measured from slot 2: 4320 + 14 - (5 - 2) * 45 = 4199, without the
    // 5.9, which is already in the wheel's rotation.
    EXPECT_FLOAT_EQ(anim->SpinAngle(2), 12 * 360 + 14 + 0 - 90 + 5.9f);
    int finished = 0;
    SpinTo(2, &finished);
    EXPECT_NEAR(Rotation(), 12 * 360 + 14 - 90 + 5.9f - 14, 1e-2);
    EXPECT_FLOAT_EQ(anim->SpinAngle(5), 4199);
    SpinTo(5, &finished);
    EXPECT_EQ(finished, 2);
}

TEST_F(LuckySpinAnimTest, TurnsForItsTwoTimesThenBouncesBackAndOnlyThenFinishes) {
    int finished = 0;
    ASSERT_TRUE(anim->PlaySpinAnim(3, [&] { ++finished; }));
    EXPECT_TRUE(anim->IsSpinning());
    // The steps land 0.1 s before the turn ends, 0.1 s into the bounce, 0.1 s before the bounce
    // ends and 0.1 s after it.
    tw.Step(anim->spinTime - 0.1);
    EXPECT_EQ(finished, 0);
    tw.Step(0.2);
    const float overshoot = Rotation();
    tw.Step(anim->spinTime2 - 0.2);
    EXPECT_EQ(finished, 0);
    EXPECT_LT(Rotation(), overshoot) << "turning back";
    tw.Step(0.2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(anim->IsSpinning());
}

TEST_F(LuckySpinAnimTest, TheDrawnSlotAlwaysRestsAtTheSamePlace) {
    int finished = 0;
    // The repeated 6 covers a spin whose slot offset is zero, and moving from 5 to 0 covers going
    // back to a lower slot.
    for (int slot : std::vector<int>{2, 5, 0, 6, 6, 1, 3}) {
        SpinTo(slot, &finished);
        EXPECT_NEAR(Wrapped(Rotation()), Wrapped(anim->delta - 45.0f * slot), 0.05f) << slot;
    }
    EXPECT_EQ(finished, 7);
}

TEST_F(LuckySpinAnimTest, AWheelDestroyedMidSpinNeverFinishes) {
    int finished = 0;
    ASSERT_TRUE(anim->PlaySpinAnim(1, [&] { ++finished; }));
    tw.Step(2);
    tw.World().Destroy(anim->gameObject());
    // Long enough for the whole spin to have ended, so a tween that outlived its wheel would have
    // called back by now.
    tw.Step(15);
    EXPECT_EQ(finished, 0);
}

}  // namespace
