#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "game/combat/CharacterInformation.h"
#include "game/combat/CharacterSkill.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/random/Random.h"

namespace {

using S = StaticStrings;

struct StaticStringsTest : ::testing::Test {
    void SetUp() override { GameManager::ResetForTests(); }
    void TearDown() override { GameManager::ResetForTests(); }
};

TEST_F(StaticStringsTest, ArenaIsNarrowerOnlyInSurvival) {
    struct Case {
        GamePlayMode mode;
        float limit;
    };
    const Case cases[] = {
        {GamePlayMode::None, 29},     {GamePlayMode::Tutorial, 29}, {GamePlayMode::FirstBattle, 29},
        {GamePlayMode::Story, 29},    {GamePlayMode::Versus, 29},   {GamePlayMode::Trainning, 29},
        {GamePlayMode::Survival, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.mode)));
        GameManager::gameMode = c.mode;
        EXPECT_EQ(S::GetMinBoundary(), -c.limit);
        EXPECT_EQ(S::GetMaxBoundary(), c.limit);
    }
}

TEST_F(StaticStringsTest, ReadyToFightPositionIsDrawnAfreshWithinBothEnds) {
    eng::Random::InitState(7);
    std::set<float> seen;
    for (int i = 0; i < 2000; ++i) {
        const float x = S::GetEnemyReadyToFightPos();
        ASSERT_GE(x, 18.0f);
        ASSERT_LE(x, 22.0f);
        seen.insert(x);
    }
    EXPECT_GT(seen.size(), 1000u) << "two calls in one frame may differ";
    EXPECT_LT(*seen.begin(), 18.1f);
    EXPECT_GT(*seen.rbegin(), 21.9f);
}

// Relations between constants that the fight code depends on, rather than the values themselves.
TEST_F(StaticStringsTest, ConstantsAgreeWithEachOther) {
    // A charge gives 100 mana per second.
    EXPECT_NEAR(S::numberManaIncrease / S::manaIncreaseSpeed, 100.0f, 1e-3f);
    // Fighters start inside both arenas, and a survival opponent spawns outside the survival
    // arena but becomes ready to fight (18..22 from the centre) before the clamp would stop it.
    EXPECT_LT(S::xPosition, S::survivalMaxBoundary);
    EXPECT_GT(S::enemySpawningPosition, S::maxBoundary);
    EXPECT_LT(22.0f, S::survivalMaxBoundary);
    EXPECT_EQ(S::survivalMinBoundary, -S::survivalMaxBoundary);
    EXPECT_EQ(S::minBoundary, -S::maxBoundary);
    // A shot dies only once it has left the widest arena.
    EXPECT_GT(S::spiritCannonSelfDestroyPos, S::maxBoundary);
    // The state arrays cover exactly the lists a hero record may hold.
    EXPECT_EQ(S::attackAnimation.size(), CharacterInformation::maxAttackAnimations);
    EXPECT_EQ(S::beingHitAnimation.size(), CharacterInformation::maxBeingHitAnimations);
    EXPECT_EQ(S::buffManaAnimation.size(), CharacterInformation::maxBuffManaAnimations);
    // Both fighters' layers differ, so their hit areas tell sides apart.
    EXPECT_NE(S::playerLayer, S::enemyLayer);
}

TEST_F(StaticStringsTest, EverySkillStateIsBoundToExactlyOneSlot) {
    struct Case {
        std::string_view name;
        int slot;
        int animations;
    };
    const Case cases[] = {
        {S::spiritCannonAnimation, 0, 2},   {S::kamekamehaAnimation, 1, 1},
        {S::deadpoolKameha, 1, 1},          {S::luffyKamehaAnimation, 1, 1},
        {S::badmanThunderAnimation, 1, 1},  {S::greenLanternAnimation, 1, 1},
        {S::thunderBulletAnimation, 1, 1},  {S::grenadeAnimation, 1, 1},
        {S::superBallAnimation, 1, 1},      {S::superRasenganAnimation, 1, 1},
        {S::superBallCyrasAnimation, 1, 1}, {S::superBallAsukaAnimation, 1, 1},
        {S::spiritBombAnimation, 2, 1},     {S::spiritBombCyrasAnimation, 2, 1},
        {S::spiritRasenganAnimation, 2, 1}, {S::spiritBombFizeAnimation, 2, 1},
        {S::spiritBombSakeAnimation, 2, 1}, {S::heatdomAnimation, 2, 1},
        {S::specialBeamAnimation, 2, 1},    {S::kamehaAsukaAnimation, 2, 1},
        {S::circlePowerAnimation, 2, 1},    {S::flashAnimation, 2, 2},
        {S::deadpoolFlashAnimation, 2, 2},  {S::gomuJ4FlashAnimation, 2, 2},
    };
    std::size_t perSlot[3] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(CharacterSkill::SlotOf(c.name), c.slot);
        EXPECT_EQ(CharacterSkill::AnimationCountOf(c.name), c.animations);
        ++perSlot[c.slot];
    }
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(CharacterSkill::SkillsOfSlot(slot).size(), perSlot[slot]);
    }
    for (std::string_view unknown : {"", "Idle", "SuperSayan", "spiritcannon", "Kamekameha "}) {
        EXPECT_EQ(CharacterSkill::SlotOf(unknown), std::nullopt) << '"' << unknown << '"';
        EXPECT_EQ(CharacterSkill::AnimationCountOf(unknown), 0);
    }
}

}  // namespace
