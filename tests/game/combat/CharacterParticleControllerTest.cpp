/*
 * Checks the controller that plays a fighter's particle effects, using a fighter built in a
 * TestWorld. The fixture keeps the controller that BuildTemplate returns, and the tests walk one
 * hand-written table pairing each effect kind with the field that should hold its system. Playing
 * a kind must start the system in the paired field and no other from the table. The remaining
 * tests cover effects that are gone or unbound, a kind outside the enum, and the mirroring of the
 * block and revive effects with the fighter's side.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/combat/CharacterParticleController.h"
#include "game/combat/Particle.h"
#include "platform/particles/ParticleSystem.h"
#include "support/TestWorld.h"

namespace {

using EffectField = eng::Ref<eng::ParticleSystem> CharacterParticleController::*;

struct KindCase {
    Particle kind;
    EffectField field;
};

// Every field, named by hand so a crossed wire in the controller shows.
const KindCase kKinds[] = {
    {Particle::Defend, &CharacterParticleController::defend},
    {Particle::Hit, &CharacterParticleController::hit},
    {Particle::KameHit, &CharacterParticleController::kameHit},
    {Particle::SuperSayan, &CharacterParticleController::superSayan},
    {Particle::ElectricHit, &CharacterParticleController::electricHit},
    {Particle::YellowElectricHit, &CharacterParticleController::yellowElectricHit},
    {Particle::FireHit, &CharacterParticleController::fireHit},
    {Particle::IceHit, &CharacterParticleController::iceHit},
    {Particle::SwordHit, &CharacterParticleController::swordHit},
    {Particle::PhysicHit, &CharacterParticleController::physicHit},
    {Particle::Revive, &CharacterParticleController::revive},
};

// The member order matters. The initialiser of fighter needs tw and writes controller from inside
// its callback; were controller declared after fighter, its own nullptr initialiser would run
// later and wipe that pointer.
struct FighterFixture : ::testing::Test {
    TestWorld tw;
    CharacterParticleController* controller = nullptr;
    eng::GameObject& fighter = tw.World().Instantiate(
        [this](eng::GameObject& go) {
            // The facing test measures particle positions against this x of 12.
            go.transform().localPosition = {12, -6, 0};
            controller = &CharacterParticleController::BuildTemplate(go);
        },
        "enemy");

    // Dereferences without a check, so it suits only fields that still hold a system.
    eng::ParticleSystem& Of(EffectField field) { return *(controller->*field).Get(); }
    int PlayingCount() {
        int n = 0;
        for (const KindCase& k : kKinds) {
            // Tolerates an empty field, because the absent-effect test counts after one system is
            // destroyed and another unbound.
            const eng::ParticleSystem* ps = (controller->*k.field).Get();
            n += ps && ps->IsPlaying() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(FighterFixture, TheTemplateGivesEveryEffectItsOwnChildAndPresetId) {
    EXPECT_EQ(fighter.GetComponentInChildren<CharacterParticleController>(), controller);
    const eng::Transform& holder = controller->transform();
    EXPECT_EQ(holder.Parent(), &fighter.transform());
    EXPECT_EQ(holder.gameObject().name, CharacterParticleController::kObjectName);
    std::set<std::string> ids;
    for (const KindCase& k : kKinds) {
        ASSERT_TRUE(controller->*k.field) << ToString(k.kind);
        eng::ParticleSystem& ps = Of(k.field);
        EXPECT_EQ(ps.transform().Parent(), &holder);
        EXPECT_EQ(ps.effectId, ToString(k.kind));
        EXPECT_FALSE(ps.IsPlaying()) << "nothing plays by itself";
        ids.insert(ps.effectId);
    }
    // The set drops duplicates, so 11 entries for 11 rows means no two effects share an id.
    EXPECT_EQ(ids.size(), 11u);
}

TEST_F(FighterFixture, EachKindPlaysItsOwnEffectOnly) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(std::string(ToString(k.kind)));
        // Silences what the previous round started; otherwise the count below could include that
        // effect as well.
        for (const KindCase& other : kKinds)
            Of(other.field).Stop(true);
        controller->PlayParticle(k.kind);
        EXPECT_TRUE(Of(k.field).IsPlaying());
        EXPECT_GT(Of(k.field).ParticleCount(), 0u);
        EXPECT_EQ(PlayingCount(), 1);
    }
}

TEST_F(FighterFixture, AnAbsentEffectPlaysNothing) {
    eng::LogCapture log;
    tw.World().Destroy(Of(&CharacterParticleController::hit).gameObject());
    // The reference is read only after a frame has passed since the Destroy call.
    tw.StepFrames(1);
    ASSERT_FALSE(controller->hit);
    controller->PlayParticle(Particle::Hit);
    controller->PlayParticle(eng::Ref<eng::ParticleSystem>{});
    // Taken before the field is cleared, since this system still exists and must be shown to stay
    // silent.
    eng::ParticleSystem* kameHit = controller->kameHit.Get();
    controller->kameHit = nullptr;  // a fighter made without it
    controller->PlayParticle(Particle::KameHit);
    EXPECT_EQ(PlayingCount(), 0);
    EXPECT_FALSE(kameHit->IsPlaying()) << "unbound from the fighter, never played by it";
    EXPECT_TRUE(log.Entries().empty()) << "an absent effect is normal, not a fault";

    // Comes after the empty-log check because this call does log: 42 matches no kind, and the
    // warning must contain the number.
    controller->PlayParticle(static_cast<Particle>(42));
    EXPECT_EQ(PlayingCount(), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "42"));
}

struct FacingCase {
    // Becomes the suffix of the generated test name.
    const char* name;
    bool isRight;
    float sign;
};

class EffectFacing : public FighterFixture, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(EffectFacing, BlockAndReviveEffectsFaceLikeTheFighter) {
    const FacingCase& c = GetParam();
    fighter.transform().localScale = {c.sign, 1, 1};  // how a fighter turns
    controller->ChangeDefendDirection(c.isRight);
    EXPECT_EQ(Of(&CharacterParticleController::defend).transform().localScale,
              (eng::Vector3{c.sign, 1, 1}));
    EXPECT_EQ(Of(&CharacterParticleController::revive).transform().localScale,
              (eng::Vector3{c.sign, 1, 1}));
    EXPECT_EQ(Of(&CharacterParticleController::hit).transform().localScale, eng::Vector3::One());

    controller->PlayParticle(Particle::Defend);
    const eng::ParticleSystem& spark = Of(&CharacterParticleController::defend);
    // Without a particle the loop below would pass having checked nothing.
    ASSERT_GT(spark.ParticleCount(), 0u);
    for (const eng::ParticleState& p : spark.Particles()) {
        // Multiplying by the sign lets one comparison serve both sides: facing left, a velocity of
        // -3 times -1 gives 3, which passes.
        EXPECT_GT(p.velocity.x * c.sign, 0) << "sprayed the way the fighter faces";
        EXPECT_GT((p.position.x - 12) * c.sign, 0) << "in front of the fighter";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, EffectFacing,
                         ::testing::Values(FacingCase{"Right", true, 1},
                                           FacingCase{"Left", false, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
