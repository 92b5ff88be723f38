#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "game/combat/CharacterInformation.h"
#include "game/combat/CharacterSkill.h"
#include "game/combat/Hero.h"
#include "game/combat/PlayerStats.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

struct HeroRecord {
    Hero hero;
    std::shared_ptr<const CharacterInformation> info;
    std::shared_ptr<const PlayerStats> stats;
};

// The committed hero records, loaded once for the suite.
class HeroRecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        resources_ = std::make_unique<eng::Resources>(CLASHLINE_ASSET_DIR);
        eng::LogCapture log;
        for (Hero hero : AllHeroes()) {
            heroes_.push_back(
                {hero,
                 resources_->Load<CharacterInformation>(GameManager::PlayerCharacterPath(hero)),
                 resources_->Load<PlayerStats>(GameManager::PlayerStatsPath(hero))});
        }
        for (const eng::LogEntry& e : log.Entries())
            loadErrors_ += e.message + "\n";
    }
    static void TearDownTestSuite() {
        heroes_.clear();
        resources_.reset();
    }

    static inline std::unique_ptr<eng::Resources> resources_;
    static inline std::vector<HeroRecord> heroes_;
    static inline std::string loadErrors_;
};

TEST_F(HeroRecordsTest, EveryHeroHasBothRecordsAndTheHudCanRecogniseIt) {
    EXPECT_EQ(loadErrors_, "");
    for (const HeroRecord& h : heroes_) {
        SCOPED_TRACE(std::string(ToString(h.hero)));
        ASSERT_NE(h.info, nullptr);
        ASSERT_NE(h.stats, nullptr);
        std::string upper(ToString(h.hero));
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(h.info->charName, upper);
        EXPECT_EQ(h.info->superPalette.has_value(), h.info->haveSuperSayan);
    }
}

TEST_F(HeroRecordsTest, EveryHeroCanAffordItsSkillsInEachForm) {
    for (const HeroRecord& h : heroes_) {
        SCOPED_TRACE(std::string(ToString(h.hero)));
        ASSERT_TRUE(h.info && h.stats);
        EXPECT_GE(h.stats->normalMana, h.info->skillThreeAnim.skillMana);
        if (h.info->haveSuperSayan) {
            EXPECT_GE(h.stats->superSayanMana, h.info->SuperSkillThree().skillMana);
        }
        // A match starts with half the mana; the energy shot must be usable at once.
        EXPECT_LE(h.info->skillOneAnim.skillMana, h.stats->normalMana / 2);
    }
}

TEST_F(HeroRecordsTest, TutorialHeroCostsWhatTheTutorialTellsThePlayer) {
    const HeroRecord& gomuSS = heroes_.at(static_cast<int>(Hero::GomuSS));
    ASSERT_TRUE(gomuSS.info);
    EXPECT_EQ(gomuSS.info->skillOneAnim.skillMana, 30);
    EXPECT_EQ(gomuSS.info->skillTwoAnim.skillMana, 120);
    EXPECT_EQ(gomuSS.info->skillThreeAnim.skillMana, 190);
    EXPECT_TRUE(gomuSS.info->haveSuperSayan) << "the tutorial has a transformation lesson";
}

TEST_F(HeroRecordsTest, SuperFormsAreStrongerAndBringNewSkills) {
    int superHeroes = 0;
    for (const HeroRecord& h : heroes_) {
        SCOPED_TRACE(std::string(ToString(h.hero)));
        ASSERT_TRUE(h.info && h.stats);
        const PlayerStats& s = *h.stats;
        if (!h.info->haveSuperSayan) {
            // Screens show base numbers for these heroes; keep the unused super block identical.
            EXPECT_EQ(std::tie(s.superSayanHealth, s.superSayanAttackDamage, s.superSayanMana,
                               s.superSayanCritRate, s.superSayanSkillDamage),
                      std::tie(s.normalHealth, s.normalAttackDamage, s.normalMana, s.normalCritRate,
                               s.normalSkillDamage));
            EXPECT_TRUE(h.info->skillTwoSayanAnim.IsEmpty());
            EXPECT_TRUE(h.info->skillThreeSayanAnim.IsEmpty());
            continue;
        }
        ++superHeroes;
        EXPECT_GT(s.superSayanHealth, s.normalHealth);
        EXPECT_GT(s.superSayanAttackDamage, s.normalAttackDamage);
        EXPECT_GE(s.superSayanMana, s.normalMana);
        EXPECT_GE(s.superSayanCritRate, s.normalCritRate);
        EXPECT_FALSE(h.info->skillTwoSayanAnim.IsEmpty() && h.info->skillThreeSayanAnim.IsEmpty())
            << "a super form changes at least one skill";
    }
    EXPECT_GE(superHeroes, 4);
    EXPECT_LT(superHeroes, heroCount);
}

TEST_F(HeroRecordsTest, EverySkillStateIsUsedAcrossTheRoster) {
    std::set<std::string> used;
    for (const HeroRecord& h : heroes_) {
        ASSERT_TRUE(h.info);
        for (const CharacterSkill* s :
             {&h.info->skillOneAnim, &h.info->skillTwoAnim, &h.info->skillThreeAnim,
              &h.info->skillTwoSayanAnim, &h.info->skillThreeSayanAnim}) {
            if (!s->IsEmpty())
                used.insert(s->skillName);
        }
    }
    for (int slot = 0; slot < 3; ++slot) {
        for (std::string_view name : CharacterSkill::SkillsOfSlot(slot)) {
            EXPECT_TRUE(used.count(std::string(name))) << name << " is used by no hero";
        }
    }
}

TEST_F(HeroRecordsTest, HeroesDifferInNumbersAndLook) {
    std::set<std::tuple<int, int, int, int, int, int>> numbers;
    std::set<std::string> palettes;
    std::set<std::pair<float, float>> builds;
    std::set<std::size_t> comboLengths;
    int minHealth = 1 << 30, maxHealth = 0, minCrit = 100, maxCrit = 0;
    for (const HeroRecord& h : heroes_) {
        ASSERT_TRUE(h.info && h.stats);
        const PlayerStats& s = *h.stats;
        numbers.insert({s.normalHealth, s.normalAttackDamage, s.normalMana, s.normalCritRate,
                        h.info->skillTwoAnim.skillMana, h.info->skillThreeAnim.skillMana});
        const HeroPalette& p = h.info->palette;
        palettes.insert(p.skin + p.hair + p.cloth1 + p.cloth2 + p.accent);
        builds.insert({h.info->build.height, h.info->build.width});
        comboLengths.insert(h.info->attackAnim.size());
        minHealth = std::min(minHealth, s.normalHealth);
        maxHealth = std::max(maxHealth, s.normalHealth);
        minCrit = std::min(minCrit, s.normalCritRate);
        maxCrit = std::max(maxCrit, s.normalCritRate);
    }
    EXPECT_EQ(numbers.size(), heroes_.size()) << "two heroes share all their numbers";
    EXPECT_EQ(palettes.size(), heroes_.size()) << "two heroes share a palette";
    EXPECT_GE(builds.size(), heroes_.size() - 2);
    EXPECT_GE(comboLengths.size(), 2u) << "combo lengths should vary between heroes";
    EXPECT_GE(maxHealth * 10, minHealth * 14) << "tanks and glass cannons should stand apart";
    EXPECT_GE(maxCrit - minCrit, 15);
}

TEST_F(HeroRecordsTest, AnimationNamesFollowTheStateNames) {
    using S = StaticStrings;
    for (const HeroRecord& h : heroes_) {
        SCOPED_TRACE(std::string(ToString(h.hero)));
        ASSERT_TRUE(h.info);
        EXPECT_EQ(h.info->idleAnim, S::idleAnimation);
        EXPECT_EQ(h.info->surfAnim, S::surfAnimation);
        for (std::size_t i = 0; i < h.info->attackAnim.size(); ++i) {
            EXPECT_EQ(h.info->attackAnim[i], S::attackAnimation[i]);
        }
        for (std::size_t i = 0; i < h.info->buffManaAnim.size(); ++i) {
            EXPECT_EQ(h.info->buffManaAnim[i], S::buffManaAnimation[i]);
        }
        if (h.info->haveSuperSayan) {
            EXPECT_EQ(h.info->superSayanAnim, S::superSayanAnimation);
        }
    }
}

}  // namespace
