/*
 * Particle effects are played in a test world that advances in frames of 1/60 s, and their live
 * particles are inspected directly. Play emits the burst at once; the stepped frames then add the
 * rate's particles, age and move them, and remove the expired ones. The tests cover the emission
 * cycle, the cap, stopping and clearing, paused time, seeding, mirroring and what the renderer is
 * given. Most keep lifetimes at 100 s, so that the particle count equals the number emitted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "support/TestWorld.h"

namespace {

struct ParticleFixture : ::testing::Test {
    TestWorld tw;
    eng::GameObject& fx = tw.World().CreateGameObject("fx");
    eng::ParticleSystem& ps = fx.AddComponent<eng::ParticleSystem>();

    ParticleFixture() {
        ps.effectId = "Test";
        ps.startLifetime = {100, 100};  // nothing dies unless a test says so
    }
};

// Compares by index and with exact float inequality, so two effects match only if they made the
// same draws in the same order and were stepped alike.
bool SameParticles(const eng::ParticleSystem& a, const eng::ParticleSystem& b) {
    if (a.ParticleCount() != b.ParticleCount())
        return false;
    for (std::size_t i = 0; i < a.ParticleCount(); ++i) {
        const eng::ParticleState& p = a.Particles()[i];
        const eng::ParticleState& q = b.Particles()[i];
        if (p.position != q.position || p.velocity != q.velocity || p.size != q.size ||
            p.lifetime != q.lifetime || p.age != q.age || p.color != q.color)
            return false;
    }
    return true;
}

// One row of the emission table: the settings, the number of frames to run, and the particle count
// expected after them.
struct EmissionCase {
    const char* name;
    bool looping;
    int burst;
    float rate;
    float duration;
    int frames;
    int expected;
};

class Emission : public ParticleFixture, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(Emission, EmitsBurstsPerCycleAndTheRateOnlyWithinACycle) {
    const EmissionCase& c = GetParam();
    ps.looping = c.looping;
    ps.burstCount = c.burst;
    ps.rateOverTime = c.rate;
    ps.duration = c.duration;
    ASSERT_TRUE(ps.Play());
    EXPECT_EQ(ps.ParticleCount(), static_cast<std::size_t>(c.burst)) << "the burst is at once";
    tw.StepFrames(c.frames);
    // A rate may land its last particle a frame either side of a cycle's end.
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), c.expected, c.rate > 0 ? 1 : 0);
    // Each non-looping row runs past its duration (90 frames are 1.5 s against a duration of 1),
    // so only the looping ones are still emitting here.
    EXPECT_EQ(ps.IsEmitting(), c.looping);
    EXPECT_TRUE(ps.IsPlaying()) << "particles still alive";
}

// The expected counts follow from frames / 60. BurstAndRate gives 4 + 20 * 0.5 = 14, since the
// rate stops with the cycle at 0.5 s. LoopingBurstsEveryCycle runs 2.5 s and bursts at 0, 1 and 2
// s, so 3 * 5 = 15. LoopingRateCarriesOn gives 10 * 2 s = 20 across four cycles.
INSTANTIATE_TEST_SUITE_P(
    Cycles, Emission,
    ::testing::Values(EmissionCase{"BurstOnly", false, 8, 0, 1, 90, 8},
                      EmissionCase{"RateStopsAtTheEndOfTheCycle", false, 0, 30, 1, 120, 30},
                      EmissionCase{"BurstAndRate", false, 4, 20, 0.5f, 60, 14},
                      EmissionCase{"LoopingBurstsEveryCycle", true, 5, 0, 1, 150, 15},
                      EmissionCase{"LoopingRateCarriesOn", true, 0, 10, 0.5f, 120, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleFixture, EveryPlayBurstsAgainUpToTheCap) {
    ps.burstCount = 12;
    ps.maxParticles = 30;
    ps.Play();
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 24u) << "a second hit adds its own spark";
    // Twelve more would make 36, so only six of this burst fit.
    ps.Play();
    EXPECT_EQ(ps.ParticleCount(), 30u) << "emission beyond the cap is dropped";
}

TEST_F(ParticleFixture, ParticlesDieAtTheEndOfTheirLifetimeAndThenItStopsPlaying) {
    ps.burstCount = 20;
    ps.duration = 0.1f;
    ps.startLifetime = {0.25f, 0.4f};
    ps.gravity = 10;
    ps.Play();
    tw.StepFrames(14);  // 0.233 s: younger than the shortest life
    ASSERT_EQ(ps.ParticleCount(), 20u);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    for (const eng::ParticleState& p : ps.Particles()) {
        // The whole burst came out in Play, before the first frame, so every particle has aged by
        // all 14 frames.
        EXPECT_NEAR(p.age, 14 / 60.0, 1e-4);
        EXPECT_GE(p.lifetime, 0.25f);
        EXPECT_LE(p.lifetime, 0.4f);
        EXPECT_LT(p.color.a, 1) << "fades towards the end colour";
    }
    tw.StepFrames(11);  // 0.417 s: older than the longest
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleFixture, StopEndsEmissionAndClearRemovesWhatIsShown) {
    ps.looping = true;
    ps.rateOverTime = 60;
    ps.Play();
    tw.StepFrames(10);
    const std::size_t shown = ps.ParticleCount();
    ASSERT_GT(shown, 5u);

    ps.Stop();
    // Stop ends playing even with particles alive, whereas an effect that merely reaches the end
    // of its duration keeps playing until the last one dies.
    EXPECT_FALSE(ps.IsPlaying());
    tw.StepFrames(10);
    EXPECT_EQ(ps.ParticleCount(), shown) << "no new ones; the old ones live on";
    // The oldest came out during the first frame.
    EXPECT_NEAR(ps.Particles()[0].age, 19 / 60.0, 1e-4) << "and are still simulated";

    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);

    ps.Play();
    tw.StepFrames(10);
    ps.Clear();
    EXPECT_EQ(ps.ParticleCount(), 0u);
    tw.StepFrames(10);
    EXPECT_GT(ps.ParticleCount(), 5u) << "Clear leaves a playing effect emitting";
}

TEST_F(ParticleFixture, TimeScaleZeroFreezesEverythingUnlessItRunsOnRealTime) {
    ps.looping = true;
    ps.rateOverTime = 30;
    ps.burstCount = 3;
    ps.gravity = 9;
    ps.Play();
    tw.StepFrames(5);
    // A copy is needed, because Particles() exposes the effect's own storage, which later frames
    // update in place.
    const std::vector<eng::ParticleState> before(ps.Particles().begin(), ps.Particles().end());

    tw.Time().SetTimeScale(0);
    tw.StepFrames(30);
    ASSERT_EQ(ps.ParticleCount(), before.size()) << "no emission while paused";
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps.Particles()[i].position, before[i].position);
        EXPECT_EQ(ps.Particles()[i].age, before[i].age);
    }

    // The time scale is still zero, so any movement in this one frame must come from real time.
    ps.useUnscaledTime = true;
    tw.StepFrames(1);
    EXPECT_NE(ps.Particles()[0].position, before[0].position);
}

TEST_F(ParticleFixture, SameSeedSameParticlesAndTheMatchStreamIsUntouched) {
    // Ranges for speed, size and lifetime together with a full-circle spread make the random draws
    // visible in the particles, so a different seed shows up in the comparison.
    auto setUp = [](eng::ParticleSystem& s, const char* id) {
        s.effectId = id;
        s.looping = true;
        s.burstCount = 10;
        s.rateOverTime = 40;
        s.startSpeed = {2, 9};
        s.startSize = {0.1f, 0.8f};
        s.startLifetime = {0.3f, 1.2f};
        s.spreadDegrees = 360;
        s.radius = 1;
        s.gravity = 5;
    };
    setUp(ps, "Hit");
    auto& twin = tw.World().CreateGameObject("twin").AddComponent<eng::ParticleSystem>();
    setUp(twin, "Hit");
    auto& other = tw.World().CreateGameObject("other").AddComponent<eng::ParticleSystem>();
    setUp(other, "Defend");

    // Taken before the first Play: an effect that drew from the global stream, even once, would
    // change this state and with it the random results of the match.
    const auto matchStream = eng::Random::State();
    ps.Play();
    twin.Play();
    other.Play();
    tw.StepFrames(45);
    EXPECT_EQ(eng::Random::State(), matchStream);
    EXPECT_TRUE(SameParticles(ps, twin)) << "the default seed comes from the effect id";
    EXPECT_FALSE(SameParticles(ps, other));

    // An explicit seed wins over the id, and restarting it replays the same particles.
    ps.Stop(true);
    // Removing the old particles first lets each replay start empty; leftovers from the first run
    // would otherwise be compared too.
    twin.Stop(true);
    other.Stop(true);
    ps.SetSeed(7);
    other.SetSeed(7);
    // The pairs now cross over: `twin` shares its id with `ps` but not its seed, while `other`
    // shares the seed but not the id.
    twin.SetSeed(8);
    ps.Play();
    other.Play();
    twin.Play();
    tw.StepFrames(45);
    EXPECT_FALSE(SameParticles(ps, twin));
    EXPECT_TRUE(SameParticles(ps, other));
}

TEST_F(ParticleFixture, NothingIsAllocatedPerFrameAfterThePlay) {
    ps.looping = true;
    // At 500 a second and an average life of 0.3 s, about 150 would be alive without the cap. The
    // effect therefore stays near 64 with particles dying and being replaced, which is the load
    // under which storage might grow.
    ps.rateOverTime = 500;
    ps.startLifetime = {0.1f, 0.5f};
    ps.maxParticles = 64;
    ps.Play();
    // Read after Play, by which time the storage must have its final size. A later reallocation
    // would move it and change this address.
    const eng::ParticleState* storage = ps.Particles().data();
    tw.StepFrames(10);
    ASSERT_EQ(ps.ParticleCount(), 64u) << "at the cap";
    for (int i = 0; i < 200; ++i) {
        tw.StepFrames(1);
        ASSERT_LE(ps.ParticleCount(), 64u);
        ASSERT_EQ(ps.Particles().data(), storage);
    }
}

TEST_F(ParticleFixture, OnlyItsOwnScaleMirrorsWhatItEmits) {
    eng::GameObject& fighter = tw.World().CreateGameObject("fighter");
    fighter.transform().localPosition = {10, -6, 0};
    fighter.transform().localScale = {-1, 1, 1};  // facing left
    fx.transform().SetParent(&fighter.transform(), false);
    fx.transform().localPosition = {2, 1, 0};
    // One particle, no spread and a fixed speed make the velocity exactly predictable.
    ps.burstCount = 1;
    ps.direction = {1, 0};
    ps.spreadDegrees = 0;
    ps.startSpeed = {5, 5};

    ps.Play();
    const eng::ParticleState first = ps.Particles()[0];
    EXPECT_EQ(first.position, fx.transform().Position()) << "emitted where the effect is";
    // The parent mirrors the offset: 10 + (-1 * 2) = 8. Position follows the whole hierarchy,
    // while the direction of emission does not.
    EXPECT_FLOAT_EQ(first.position.x, 8);
    EXPECT_NEAR(first.velocity.x, 5, 1e-4) << "the parent's mirroring is not the effect's";

    fx.transform().localScale = {-1, 1, 1};
    ps.Play();
    // Index 1 is the second Play's particle; the first is still alive at index 0.
    EXPECT_NEAR(ps.Particles()[1].velocity.x, -5, 1e-4);
    EXPECT_NEAR(ps.Particles()[1].velocity.y, 0, 1e-4);
}

TEST_F(ParticleFixture, TheRendererSeesOnlyActiveEffectsWithParticles) {
    auto& idle = tw.World().CreateGameObject("idle").AddComponent<eng::ParticleSystem>();
    ps.burstCount = 3;
    ps.Play();
    std::vector<const eng::ParticleSystem*> seen;
    // `idle` is active but has never played, so having no particles is what keeps it out.
    eng::ParticleSystem::CollectVisible(tw.World(), seen);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], &ps);
    EXPECT_EQ(idle.ParticleCount(), 0u);

    // Deactivation drops the particles and ends playing at once, with no frame stepped in between.
    fx.SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0u) << "a hidden effect leaves nothing behind";
    EXPECT_FALSE(ps.IsPlaying());
    seen.clear();
    eng::ParticleSystem::CollectVisible(tw.World(), seen);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(ps.Play()) << "refused while inactive";
}

TEST_F(ParticleFixture, PlayOnAwakeStartsWhenTheObjectWakes) {
    eng::ParticleSystem* made = nullptr;
    // The callback sets the fields before the object wakes, so the automatic Play already sees
    // burstCount = 4. The burst is there when Instantiate returns, without a frame being stepped.
    tw.World().Instantiate(
        [&](eng::GameObject& go) {
            made = &go.AddComponent<eng::ParticleSystem>();
            made->playOnAwake = true;
            made->burstCount = 4;
        },
        "aura");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsPlaying());
    EXPECT_EQ(made->ParticleCount(), 4u);
}

TEST_F(ParticleFixture, ALoopWithoutLengthIsRefused) {
    eng::LogCapture log;
    ps.looping = true;
    // A looping cycle of no length would end as soon as it began and restart without time passing.
    // Play refuses it before emitting even the first burst.
    ps.duration = 0;
    ps.burstCount = 5;
    EXPECT_FALSE(ps.Play());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "duration"));
    EXPECT_EQ(ps.ParticleCount(), 0u);
    EXPECT_FALSE(ps.IsPlaying());
}

}  // namespace
