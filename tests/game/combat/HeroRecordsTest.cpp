/*
 * Checks the shipped hero data for completeness, balance and variety, without running a fight. The
 * suite loads an information record and a stats record per hero once, along with whatever was
 * logged while loading, and the tests then read these shared lists without changing them. Some
 * tests judge a hero alone, such as its mana against its skill costs; others gather values over
 * the roster and compare them. A change to a single record can therefore fail a test about the
 * whole roster.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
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

// Either pointer can be null after a failed load, so most tests assert on them before reading.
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
        // Captures messages from the loads below; they are kept in `loadErrors_` because this
        // capture ends with the function.
        eng::LogCapture log;
        // The order matters: the tutorial test indexes `heroes_` by the enum's value, so AllHeroes
        // has to list heroes in enum order, starting at zero.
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
        // The lambda takes an unsigned char because std::toupper is undefined for negative values
        // other than EOF, which a plain char can hold.
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(h.info->charName, upper);
        // Holds both ways: a super form needs its own palette, and a hero without one must not
        // carry a palette for it.
        EXPECT_EQ(h.info->superPalette.has_value(), h.info->haveSuperSayan);
    }
}

TEST_F(HeroRecordsTest, EveryHeroCanAffordItsSkillsInEachForm) {
    for (const HeroRecord& h : heroes_) {
        SCOPED_TRACE(std::string(ToString(h.hero)));
        ASSERT_TRUE(h.info && h.stats);
        // The full pool must cover one cast of the third skill. The super form is checked
        // separately, against its own pool and its own third skill.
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
        // Heroes without a super form leave the loop here, after proving that their super numbers
        // match the base ones and that they name no replacement skills.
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
        // Health and attack must rise strictly, while mana and crit rate may stay level. Skill
        // damage is not compared for these heroes.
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
    // Names from the three slots and both super replacements share one set, so a skill that
    // appears just in a super form still counts as used.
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
    std::set<std::string> builds;
    std::set<std::size_t> comboLengths;
    // The minimums start high and the maximums at zero, so the first hero's values replace them.
    int minHealth = 1 << 30, maxHealth = 0, minCrit = 100, maxCrit = 0;
    for (const HeroRecord& h : heroes_) {
        ASSERT_TRUE(h.info && h.stats);
        const PlayerStats& s = *h.stats;
        // Heroes may share some of these six numbers; the set shrinks, and the test fails, when
        // two match in all six.
        numbers.insert({s.normalHealth, s.normalAttackDamage, s.normalMana, s.normalCritRate,
                        h.info->skillTwoAnim.skillMana, h.info->skillThreeAnim.skillMana});
        const HeroPalette& p = h.info->palette;
        // The five colours are joined into one key, so a difference in one of them is enough.
        // `top` and `gear` are left out here and compared in the next test.
        palettes.insert(p.skin + p.hair + p.cloth1 + p.cloth2 + p.accent);
        builds.insert(h.info->build);
        comboLengths.insert(h.info->attackAnim.size());
        minHealth = std::min(minHealth, s.normalHealth);
        maxHealth = std::max(maxHealth, s.normalHealth);
        minCrit = std::min(minCrit, s.normalCritRate);
        maxCrit = std::max(maxCrit, s.normalCritRate);
    }
    EXPECT_EQ(numbers.size(), heroes_.size()) << "two heroes share all their numbers";
    EXPECT_EQ(palettes.size(), heroes_.size()) << "two heroes share a palette";
    EXPECT_GE(builds.size(), 4u) << "too few builds: heroes look alike";
    EXPECT_GE(comboLengths.size(), 2u) << "combo lengths should vary between heroes";
    // A ratio of 1.4 in whole numbers: if the weakest hero has 1000 health, the toughest needs at
    // least 1400.
    EXPECT_GE(maxHealth * 10, minHealth * 14) << "tanks and glass cannons should stand apart";
    EXPECT_GE(maxCrit - minCrit, 15);
}

// Any two heroes tell apart at a glance: their silhouettes differ in at least two of haircut,
// build, headgear and costume, and their shirts or worn parts differ in colour.
TEST_F(HeroRecordsTest, EveryTwoHeroesDifferAtAGlance) {
    // Straight-line distance between two colours written as "#rrggbb". Channel i starts at
    // character 1 + 2i, past the leading sign. For "#ff8000" and "#cc8000" the red values are 255
    // and 204, the rest match, and the distance is 51, just above the limit of 50 used below.
    const auto distance = [](const std::string& a, const std::string& b) {
        const auto channel = [](const std::string& hex, int i) {
            return std::stoi(hex.substr(1 + 2 * static_cast<std::size_t>(i), 2), nullptr, 16);
        };
        int sum = 0;
        for (int i = 0; i < 3; ++i) {
            const int d = channel(a, i) - channel(b, i);
            sum += d * d;
        }
        return std::sqrt(static_cast<double>(sum));
    };
    for (std::size_t i = 0; i < heroes_.size(); ++i) {
        // Starting at i + 1 visits a pair once and keeps a hero from being compared with itself.
        for (std::size_t j = i + 1; j < heroes_.size(); ++j) {
            const CharacterInformation& a = *heroes_[i].info;
            const CharacterInformation& b = *heroes_[j].info;
            SCOPED_TRACE(a.charName + " and " + b.charName);
            // As sets, costumes match when they hold the same pieces, whatever the order or
            // repeats.
            const std::set<std::string> costumeA(a.costume.begin(), a.costume.end());
            const std::set<std::string> costumeB(b.costume.begin(), b.costume.end());
            // Each comparison adds 0 or 1, giving 0 to 4. A different haircut alone scores 1 and
            // fails.
            const int differences = (a.hairCut != b.hairCut) + (a.build != b.build) +
                                    (a.headgear != b.headgear) + (costumeA != costumeB);
            EXPECT_GE(differences, 2) << "the same silhouette";
            // Taking the larger distance means one clearly different colour, shirt or gear, is
            // enough.
            EXPECT_GE(std::max(distance(a.palette.top, b.palette.top),
                               distance(a.palette.gear, b.palette.gear)),
                      50.0)
                << "the same colours";
        }
    }
}

TEST_F(HeroRecordsTest, AnimationNamesFollowTheStateNames) {
    using S = StaticStrings;
    for (const HeroRecord& h : heroes_) {
        SCOPED_TRACE(std::string(ToString(h.hero)));
        ASSERT_TRUE(h.info);
        EXPECT_EQ(h.info->idleAnim, S::idleAnimation);
        EXPECT_EQ(h.info->surfAnim, S::surfAnimation);
        // The record's own length bounds the loop, so a hero may have a shorter combo, but its
        // names must be the first ones of the shared list in the same order. A combo longer than
        // that list would index past its end.
        for (std::size_t i = 0; i < h.info->attackAnim.size(); ++i) {
            EXPECT_EQ(h.info->attackAnim[i], S::attackAnimation[i]);
        }
        for (std::size_t i = 0; i < h.info->buffManaAnim.size(); ++i) {
            EXPECT_EQ(h.info->buffManaAnim[i], S::buffManaAnimation[i]);
        }
        // The transformation name is compared just for heroes that can transform; for the others
        // its content is not checked.
        if (h.info->haveSuperSayan) {
            EXPECT_EQ(h.info->superSayanAnim, S::superSayanAnimation);
        }
    }
}

}  // namespace
