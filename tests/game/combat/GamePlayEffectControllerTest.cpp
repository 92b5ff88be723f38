/*
 * Starts and stops a looping meteor shower through its controller and counts the live particles.
 * The fixture builds the particle system, then a controller pointing at it; the tests advance time
 * between calls.
 */
#include <gtest/gtest.h>

#include "game/combat/GamePlayEffectController.h"
#include "platform/particles/ParticleSystem.h"
#include "support/TestWorld.h"

namespace {

struct MeteorFixture : ::testing::Test {
    TestWorld tw;
    // Members initialise in declaration order: the world comes first, and `meteors` must be bound
    // before MakeController takes its address.
    eng::ParticleSystem& meteors = MakeMeteors();
    GamePlayEffectController& effects = MakeController();

    eng::ParticleSystem& MakeMeteors() {
        auto& ps = tw.World().CreateGameObject("Meteo").AddComponent<eng::ParticleSystem>();
        ps.effectId = "Meteor";
        ps.looping = true;
        ps.rateOverTime = 20;
        ps.startLifetime = {3, 3};
        return ps;
    }
    GamePlayEffectController& MakeController() {
        GamePlayEffectController* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& go) {
                made = &go.AddComponent<GamePlayEffectController>();
                made->meteoParticle = &meteors;
            },
            "GamePlayEffect");
        return *made;
    }
};

TEST_F(MeteorFixture, StopEndsTheShowerAndClearsTheMeteorsShown) {
    EXPECT_EQ(GamePlayEffectController::Ins(), &effects);
    effects.StartMeteo();
    tw.Step(1);
    EXPECT_TRUE(meteors.IsPlaying());
    // At 20 a second, each living 3 seconds, about 20 are alive by now.
    EXPECT_GT(meteors.ParticleCount(), 10u);

    effects.StopMeteo();
    EXPECT_FALSE(meteors.IsPlaying());
    // Left to expire, they would linger for up to 3 seconds, so zero means they were removed.
    EXPECT_EQ(meteors.ParticleCount(), 0u);
    tw.Step(1);
    EXPECT_EQ(meteors.ParticleCount(), 0u);
}

TEST_F(MeteorFixture, WithoutTheEffectBothCallsDoNothing) {
    effects.meteoParticle = nullptr;
    effects.StartMeteo();
    tw.Step(0.5);
    effects.StopMeteo();
    EXPECT_FALSE(meteors.IsPlaying());
    EXPECT_EQ(meteors.ParticleCount(), 0u);
}

}  // namespace
