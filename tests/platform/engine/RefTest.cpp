/*
 * Checks that Ref handles resolve while their object lives, read null once the frame that destroys
 * it has ended, and stay null when new objects are created afterwards.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

class Probe : public eng::Behaviour {};

TEST(Ref, ReadsNullOnceTheObjectIsDestroyedAndNeverResolvesToAReusedSlot) {
    TestWorld tw;
    auto& go = tw.World().CreateGameObject("fighter");
    auto& probe = go.AddComponent<Probe>();
    eng::Ref<eng::GameObject> goRef(&go);
    eng::Ref<Probe> probeRef(&probe);
    // Converting to the base type must keep the same target, so this handle has to go null
    // together with probeRef.
    eng::Ref<eng::Behaviour> baseRef = probeRef;
    EXPECT_EQ(goRef.Get(), &go);
    EXPECT_EQ(baseRef.Get(), &probe);

    tw.World().Destroy(go);
    EXPECT_TRUE(goRef) << "destruction waits for the end of the frame";
    tw.StepFrames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(baseRef);

    // The freed slots are taken by new objects; the old handles must stay null.
    auto& again = tw.World().CreateGameObject("next");
    again.AddComponent<Probe>();
    EXPECT_EQ(goRef.Get(), nullptr);
    EXPECT_EQ(probeRef.Get(), nullptr);
}

}  // namespace
