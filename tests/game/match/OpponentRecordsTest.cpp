/*
 * Loads the opponent records the game ships, from the real asset directory, and checks that they
 * fit the code that reads them. The paths come from GameManager and the shared path constants, so
 * a record that is missing or misnamed fails here and not in a match. Most tests go through one
 * loader that pairs a stats record with its AI record and applies the checks common to both. The
 * tests then compare records with each other, so that difficulties, story bosses and survival
 * stages grow harder in the intended order, and look for files beyond the known ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/combat/EnemyAI.h"
#include "game/combat/EnemyStats.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

using S = StaticStrings;

// The story the records hold: the story data's map and level counts must say the same.
constexpr int kStoryMaps = 4;
// Two runs of nine, so each map has its big bosses at levels 9 and 18.
constexpr int kStoryLevelsPerMap = 18;

// Either pointer is null when its record failed to load, so a test asserts on both before it reads
// them.
struct Opponent {
    std::string path;
    std::shared_ptr<const EnemyStats> stats;
    std::shared_ptr<const EnemyAI> ai;
};

// Looks at the disk and not through the loader, so a test can expect a file to be absent without
// going through a failed load. The game's paths carry no extension, hence the one added here.
bool Exists(const std::string& path) {
    return std::filesystem::exists(std::filesystem::path(CLASHLINE_ASSET_DIR) / (path + ".json"));
}

// With full mana the AI casts its third skill instead of charging (charging refuses at full
// mana and would leave the opponent idle with no decision pending), so it must afford it.
int ThirdSkillCost(const EnemyStats& stats) {
    const CharacterInformation& hero = *stats.character;
    // An opponent in the super form casts that form's third skill, with its own cost, so the skin
    // decides which of the two costs counts.
    return stats.skinName == S::sayanSkin ? hero.SuperSkillThree().skillMana
                                          : hero.skillThreeAnim.skillMana;
}

class OpponentRecordsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // One loader serves the whole suite. It is static because the suite set-up and Load are,
        // and it is released after the last test.
        resources_ = std::make_unique<eng::Resources>(CLASHLINE_ASSET_DIR);
    }
    static void TearDownTestSuite() { resources_.reset(); }

    // Loads both records and checks what every opponent needs; failures name the path.
    static Opponent Load(const std::string& statsPath, const std::string& aiPath) {
        // Catches whatever the two loads log, so a record that loads but draws a message still
        // fails.
        eng::LogCapture log;
        Opponent o{statsPath, EnemyStats::Load(*resources_, statsPath),
                   resources_->Load<EnemyAI>(aiPath)};
        EXPECT_NE(o.stats, nullptr) << statsPath;
        EXPECT_NE(o.ai, nullptr) << aiPath;
        // The message is read only when the check fails, and then there is at least one entry, so
        // front() is valid.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
        // A missing record has been reported above; the guard lets the test go on to the others
        // instead of crashing on the null.
        if (o.stats) {
            EXPECT_GE(o.stats->mana, ThirdSkillCost(*o.stats)) << statsPath;
        }
        return o;
    }

    static inline std::unique_ptr<eng::Resources> resources_;
};

TEST_F(OpponentRecordsTest, ModeRecordsLoad) {
    // The results of these two are dropped: the checks inside Load are the whole test.
    Load(std::string(S::enemyStatsTrainingModePath), std::string(S::enemyAITrainingModePath));
    Load(std::string(S::enemyStatsFirstBattle), std::string(S::enemyAIFirstBattle));
    const Opponent tutorial =
        Load(std::string(S::enemyStatsTutorialPath), std::string(S::enemyAITutorialPath));
    ASSERT_TRUE(tutorial.ai);
    // The lessons need the opponent's hits to land and to be blockable: it must walk in and
    // strike, never block, charge away or cast.
    EXPECT_EQ(tutorial.ai->defendChance, 0);
    EXPECT_EQ(tutorial.ai->defendSkillChance, 0);
    EXPECT_EQ(tutorial.ai->nearPosChance, 100);
    EXPECT_EQ(tutorial.ai->surfChance, 0);

    eng::LogCapture log;
    // These records have no AI record to pair with here, so they are loaded one by one under a log
    // capture of their own.
    EXPECT_NE(EnemyStats::Load(*resources_, S::testPath), nullptr);
    EXPECT_NE(resources_->Load<PlayerStats>(S::playerStatsTutorialPath), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(OpponentRecordsTest, VersusOpponentsExistForEveryHeroAndDifficulty) {
    for (Hero hero : AllHeroes()) {
        SCOPED_TRACE(std::string(ToString(hero)));
        eng::LogCapture log;
        const auto stats = EnemyStats::Load(*resources_, GameManager::VersusModeStatsPath(hero));
        ASSERT_NE(stats, nullptr);
        // The opponent must be built from the same character record as the player's version of
        // that hero.
        EXPECT_EQ(stats->characterPath, GameManager::PlayerCharacterPath(hero));
        EXPECT_GE(stats->mana, ThirdSkillCost(*stats));
        // The versus panel shows super-form numbers for heroes with a super form; the opponent
        // fights in the form it is shown in.
        EXPECT_EQ(stats->skinName == S::sayanSkin, stats->character->haveSuperSayan);
    }
}

TEST_F(OpponentRecordsTest, DifficultiesGrowSharperStepByStep) {
    std::vector<std::shared_ptr<const EnemyAI>> ai;
    for (VersusDifficult d : {VersusDifficult::Easy, VersusDifficult::Normal, VersusDifficult::Hard,
                              VersusDifficult::Extreme}) {
        ai.push_back(resources_->Load<EnemyAI>(GameManager::VersusModeAIPath(d)));
        // Stops the test here, since the comparisons below dereference every entry.
        ASSERT_NE(ai.back(), nullptr) << ToString(d);
    }
    // Starts at 1 to compare each difficulty with the one before it: Easy with Normal, Normal with
    // Hard, Hard with Extreme. The comparisons are strict, so two neighbours with equal values
    // fail.
    for (std::size_t i = 1; i < ai.size(); ++i) {
        SCOPED_TRACE(i);
        const EnemyAI& easier = *ai[i - 1];
        const EnemyAI& harder = *ai[i];
        EXPECT_LT(harder.decisionTimeAfterAttack, easier.decisionTimeAfterAttack);
        EXPECT_LT(harder.decisionTimeAfterBeingAttacked, easier.decisionTimeAfterBeingAttacked);
        EXPECT_GT(harder.counterAttackChance, easier.counterAttackChance);
        EXPECT_GT(harder.defendChance, easier.defendChance);
        EXPECT_GT(harder.defendSkillChance, easier.defendSkillChance);
        EXPECT_GT(harder.useSkillChance, easier.useSkillChance);
        EXPECT_GT(harder.surfChance, easier.surfChance);
        EXPECT_LT(harder.goBackBehindChance, easier.goBackBehindChance);
    }
    // Easy and Extreme are far apart, not a nudge.
    EXPECT_GE(ai[0]->decisionTimeAfterAttack, 4 * ai[3]->decisionTimeAfterAttack);
    // If Easy defended 10 times in a hundred, Extreme would have to defend at least 50.
    EXPECT_GE(ai[3]->defendChance, 5 * ai[0]->defendChance);
}

TEST_F(OpponentRecordsTest, StoryHasEveryLevelWithBossesStrongerThanTheLevelsBeforeThem) {
    static_assert(kStoryLevelsPerMap % 9 == 0, "the story rewards repeat every nine levels");
    int previousFinalBoss = 0;
    for (int map = 1; map <= kStoryMaps; ++map) {
        // Starts again on each map, while the health of the last final boss is carried from map to
        // map.
        int strongestOrdinary = 0;
        for (int level = 1; level <= kStoryLevelsPerMap; ++level) {
            SCOPED_TRACE("map " + std::to_string(map) + " level " + std::to_string(level));
            const Opponent o = Load(GameManager::StoryModeStatsPath(map, level),
                                    GameManager::StoryModeAIPath(map, level));
            ASSERT_TRUE(o.stats && o.ai);
            const bool bigBoss = level % 9 == 0;
            // Levels 3, 6, 12 and 15. They are left out of the ordinary maximum, so a big boss may
            // have less health than a mini boss without failing.
            const bool miniBoss = !bigBoss && level % 3 == 0;
            if (bigBoss) {
                // Level 9 is held against the six ordinary levels before it, level 18 against all
                // twelve of its map.
                EXPECT_GT(o.stats->health, strongestOrdinary);
            } else if (!miniBoss) {
                strongestOrdinary = std::max(strongestOrdinary, o.stats->health);
            }
            if (level == kStoryLevelsPerMap) {
                EXPECT_GT(o.stats->health, previousFinalBoss) << "each map ends harder";
                previousFinalBoss = o.stats->health;
            }
        }
    }
    // One map too many and one level too many must both be absent, which ties the constants above
    // to the files from the other side.
    EXPECT_FALSE(Exists(GameManager::StoryModeStatsPath(kStoryMaps + 1, 1)));
    EXPECT_FALSE(Exists(GameManager::StoryModeStatsPath(1, kStoryLevelsPerMap + 1)));
}

TEST_F(OpponentRecordsTest, SurvivalStagesRiseInStrengthUpToTheLastRecord) {
    constexpr int last = GameManager::survivalStageRecordCount;
    double previousBlock = 0;
    // Stages are compared in tens by their summed health, 1 to 10 with 11 to 20 and so on, so a
    // single stage may dip as long as its ten as a whole is stronger. The division keeps full tens
    // only.
    for (int block = 0; block < last / 10; ++block) {
        double health = 0;
        for (int stage = block * 10 + 1; stage <= block * 10 + 10; ++stage) {
            SCOPED_TRACE("stage " + std::to_string(stage));
            const Opponent o =
                Load(GameManager::SurvivalStatsPath(stage), GameManager::SurvivalAIPath(stage));
            ASSERT_TRUE(o.stats && o.ai);
            health += o.stats->health;
        }
        EXPECT_GT(health, previousBlock)
            << "stages " << block * 10 + 1 << " to " << block * 10 + 10;
        previousBlock = health;
    }
    // For the AI only the two ends are compared, so stages between them are free to vary.
    const auto first = resources_->Load<EnemyAI>(GameManager::SurvivalAIPath(1));
    const auto final = resources_->Load<EnemyAI>(GameManager::SurvivalAIPath(last));
    ASSERT_TRUE(first && final);
    EXPECT_GT(final->defendChance, first->defendChance);
    EXPECT_LT(final->decisionTimeAfterAttack, first->decisionTimeAfterAttack);
    // GameManager makes the stages past the last from the last ones; a record beyond would be
    // silently ignored.
    EXPECT_FALSE(Exists(GameManager::SurvivalStatsPath(last + 1)));
    EXPECT_FALSE(Exists(GameManager::SurvivalAIPath(last + 1)));
}

}  // namespace
