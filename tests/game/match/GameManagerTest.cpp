/*
 * Checks the match state that GameManager holds in static fields: which player and opponent
 * records each game mode loads, how a survival run moves through its stages, and how bought boosts
 * wait until a match takes them. Most tests follow one path: the fixture resets and binds
 * GameManager to a test world's resources, the test makes one or more mode calls, and the static
 * fields are compared with records loaded separately from the expected paths. Because that state
 * outlives a single test, it is reset both before and after each fixture test. The survival tests
 * also plug in a fake store, through which GameManager reads and writes the stage and the
 * remaining chances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>

#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/log/Log.h"
#include "support/TestWorld.h"

namespace {

using S = StaticStrings;

// The survival data as GameManager sees it, with the store rules of the real one.
class FakeSurvival : public SurvivalProgress {
public:
    // Public, so that a test can set a starting point directly and read the result without going
    // through the clamping setters.
    int chances = 3;
    int stage = 1;

    int SurvivalChanceUseRemain() const override { return chances; }
    // A negative count is stored as 0, so this fake alone cannot show whether the caller already
    // clamps; the Naive variant further down can.
    void SetSurvivalChanceUseRemain(int c) override { chances = std::max(c, 0); }
    int CurrentSurvivalStage() const override { return stage; }
    // Stages count from 1: 0 or a negative number is stored as 1, while 7 stays 7.
    void SetCurrentSurvivalStage(int s) override { stage = s <= 0 ? 1 : s; }
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before Bind, because Bind keeps records that are already set; a
        // hero left by an earlier test would otherwise survive into this one.
        GameManager::ResetForTests();
        GameManager::Bind(tw.Resources());
    }
    // Runs while tw still exists, so GameManager is unbound from the resources before the world
    // that owns them is destroyed.
    void TearDown() override { GameManager::ResetForTests(); }

    // What the records at a path give, to compare GameManager's fields with.
    std::shared_ptr<const EnemyStats> StatsAt(std::string_view path) {
        return EnemyStats::Load(tw.Resources(), path);
    }
    std::shared_ptr<const EnemyAI> AIAt(std::string_view path) {
        return tw.Resources().Load<EnemyAI>(path);
    }
    // Compares stats by content, so the two sides may be separate objects. AI records are compared
    // by pointer instead, which expects repeated loads of one path to give the same object.
    static void ExpectSameStats(const std::shared_ptr<const EnemyStats>& got,
                                const std::shared_ptr<const EnemyStats>& want) {
        // A failed ASSERT leaves only this helper; the calling test carries on with its next
        // statement.
        ASSERT_NE(got, nullptr);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(got->characterPath, want->characterPath);
        EXPECT_EQ(got->character, want->character);
        EXPECT_EQ(got->skinName, want->skinName);
        EXPECT_EQ(got->skinAva, want->skinAva);
        EXPECT_EQ(got->health, want->health);
        EXPECT_EQ(got->attackDamage, want->attackDamage);
        EXPECT_EQ(got->mana, want->mana);
        EXPECT_EQ(got->critRate, want->critRate);
        EXPECT_EQ(got->skillDamage, want->skillDamage);
    }

    TestWorld tw;
};

// Needs no fixture: the path builders work without bound resources.
TEST(GameManagerPaths, AreBuiltByPlainConcatenationWithoutLeadingZeros) {
    struct Case {
        std::string got;
        const char* want;
    };
    // Numbers of one, two and three digits show that nothing is padded: level 1 gives "Level 1",
    // not "Level 01", and stage 100 gives "Stage 100".
    const Case cases[] = {
        {GameManager::StoryModeStatsPath(1, 1), "Enemy/Stats/Story Mode/Map 1/Level 1"},
        {GameManager::StoryModeAIPath(1, 1), "Enemy/AI/Story Mode/Map 1/Level 1"},
        {GameManager::StoryModeStatsPath(1, 10), "Enemy/Stats/Story Mode/Map 1/Level 10"},
        {GameManager::StoryModeStatsPath(3, 12), "Enemy/Stats/Story Mode/Map 3/Level 12"},
        {GameManager::StoryModeAIPath(3, 12), "Enemy/AI/Story Mode/Map 3/Level 12"},
        {GameManager::SurvivalStatsPath(1), "Enemy/Stats/Survival Mode/Stage 1"},
        {GameManager::SurvivalAIPath(3), "Enemy/AI/Survival Mode/Stage 3"},
        {GameManager::SurvivalStatsPath(12), "Enemy/Stats/Survival Mode/Stage 12"},
        {GameManager::SurvivalAIPath(12), "Enemy/AI/Survival Mode/Stage 12"},
        {GameManager::SurvivalStatsPath(100), "Enemy/Stats/Survival Mode/Stage 100"},
        {GameManager::PlayerCharacterPath(Hero::Gomu), "Player/Character/Gomu"},
        {GameManager::PlayerStatsPath(Hero::GomuSSJ4), "Player/Stats/GomuSSJ4"},
        {GameManager::VersusModeStatsPath(Hero::DP9), "Enemy/Stats/Versus Mode/DP9"},
        {GameManager::VersusModeAIPath(VersusDifficult::Extreme), "Enemy/AI/Versus Mode/Extreme"},
        {GameManager::VersusModeAIPath(VersusDifficult::Easy), "Enemy/AI/Versus Mode/Easy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

TEST_F(GameManagerTest, BindLoadsTheInitialMatch) {
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::None);
    EXPECT_EQ(GameManager::versusDifficulty, VersusDifficult::Normal);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Gomu);
    EXPECT_EQ(GameManager::playerCharacter,
              tw.Resources().Load<CharacterInformation>("Player/Character/Gomu"));
    EXPECT_EQ(GameManager::playerStats, tw.Resources().Load<PlayerStats>("Player/Stats/Gomu"));
    // The initial opponent's stats come from a test path of their own, while its AI is that of the
    // first story level.
    ExpectSameStats(GameManager::enemyStats, StatsAt(S::testPath));
    EXPECT_EQ(GameManager::enemyAI, AIAt("Enemy/AI/Story Mode/Map 1/Level 1"));
}

TEST_F(GameManagerTest, BindKeepsRecordsAMenuAlreadySetUp) {
    GameManager::AssignHero(Hero::Kell);
    const auto kell = GameManager::playerCharacter;
    // The fixture has already bound once; this second Bind must leave the assigned hero alone
    // instead of going back to the default Gomu.
    GameManager::Bind(tw.Resources());
    EXPECT_EQ(GameManager::playerCharacter, kell);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Kell);
}

TEST_F(GameManagerTest, WithoutResourcesEveryLoadIsALoggedErrorAndTheFieldEmpty) {
    // Undoes the fixture's Bind, so the calls below have no resources to load from.
    GameManager::ResetForTests();
    eng::LogCapture log;
    GameManager::AssignHero(Hero::Nato);
    GameManager::PlayStoryMode(1, 1);
    GameManager::ChooseDifficultyVersus(VersusDifficult::Hard);
    GameManager::PlayTutorial();
    EXPECT_EQ(GameManager::playerCharacter, nullptr);
    EXPECT_EQ(GameManager::enemyStats, nullptr);
    EXPECT_EQ(GameManager::enemyAI, nullptr);
    // The mode is set even when every load fails; it is Tutorial because PlayTutorial was the last
    // call.
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Tutorial);
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error,
                     "cannot load the PlayerStats record 'Player/Stats/Nato': no Resources"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "'Enemy/AI/Versus Mode/Hard': no Resources"));
}

TEST_F(GameManagerTest, AMissingRecordLeavesItsFieldEmptyWithAnError) {
    eng::LogCapture log;
    // Map 9 has no records. Bind had already filled both opponent fields, so finding them null
    // shows that a failed load clears the old opponent instead of leaving it in place.
    GameManager::PlayStoryMode(9, 1);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
    EXPECT_EQ(GameManager::enemyStats, nullptr);
    EXPECT_EQ(GameManager::enemyAI, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Enemy/Stats/Story Mode/Map 9/Level 1.json"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Enemy/AI/Story Mode/Map 9/Level 1.json"));
}

TEST_F(GameManagerTest, AssignHeroUsesTheRecordsTheRosterGetsFromTheSamePaths) {
    GameManager::AssignHero(Hero::Asuka);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Asuka);
    EXPECT_EQ(GameManager::playerCharacter,
              tw.Resources().Load<CharacterInformation>("Player/Character/Asuka"));
    EXPECT_EQ(GameManager::playerStats, tw.Resources().Load<PlayerStats>("Player/Stats/Asuka"));
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::None) << "assigning a hero chooses no mode";
}

TEST_F(GameManagerTest, StoryModeLoadsTheLevelsOpponentAndKeepsThePlayer) {
    GameManager::AssignHero(Hero::Geta);
    GameManager::PlayStoryMode(3, 12);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
    ExpectSameStats(GameManager::enemyStats, StatsAt("Enemy/Stats/Story Mode/Map 3/Level 12"));
    EXPECT_EQ(GameManager::enemyAI, AIAt("Enemy/AI/Story Mode/Map 3/Level 12"));
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Geta);
    EXPECT_EQ(GameManager::playerStats, tw.Resources().Load<PlayerStats>("Player/Stats/Geta"));
}

// Each of the two calls leaves the other's field alone, so a menu may make them in either order.
// Only the difficulty call switches the mode to Versus.
TEST_F(GameManagerTest, VersusDifficultyChoosesOnlyTheAIAndTheOpponentHeroOnlyTheStats) {
    GameManager::SetEnemyHeroVersusMode(Hero::Fize);
    // Keeps its own pointer to the stats, so that the check after the difficulty call can tell
    // whether the field was replaced.
    const auto fize = GameManager::enemyStats;
    const auto aiBefore = GameManager::enemyAI;
    EXPECT_EQ(GameManager::enemyPlayingHero, Hero::Fize);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::None);
    EXPECT_EQ(GameManager::enemyAI, aiBefore);
    ExpectSameStats(fize, StatsAt("Enemy/Stats/Versus Mode/Fize"));

    GameManager::ChooseDifficultyVersus(VersusDifficult::Extreme);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Versus);
    EXPECT_EQ(GameManager::versusDifficulty, VersusDifficult::Extreme);
    EXPECT_EQ(GameManager::enemyAI, AIAt("Enemy/AI/Versus Mode/Extreme"));
    EXPECT_EQ(GameManager::enemyStats, fize) << "the difficulty leaves the opponent's stats";
}

TEST_F(GameManagerTest, TrainingKeepsTheAssignedHero) {
    GameManager::AssignHero(Hero::Suman);
    GameManager::PlayTrainingMode();
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Trainning);
    ExpectSameStats(GameManager::enemyStats, StatsAt(S::enemyStatsTrainingModePath));
    EXPECT_EQ(GameManager::enemyAI, AIAt(S::enemyAITrainingModePath));
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Suman);
    EXPECT_EQ(GameManager::playerCharacter,
              tw.Resources().Load<CharacterInformation>("Player/Character/Suman"));
}

// The player fights with GomuSS's character record and stats made for the tutorial, yet
// playerPlayingHero stays Badman. Code that needs the fighter on screen must therefore read
// playerCharacter, not playerPlayingHero.
TEST_F(GameManagerTest, TutorialFightsAsGomuSSButKeepsThePlayingHero) {
    GameManager::AssignHero(Hero::Badman);
    GameManager::PlayTutorial();
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Tutorial);
    EXPECT_EQ(GameManager::playerCharacter,
              tw.Resources().Load<CharacterInformation>("Player/Character/GomuSS"));
    EXPECT_EQ(GameManager::playerStats,
              tw.Resources().Load<PlayerStats>(S::playerStatsTutorialPath));
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::Badman);
    ExpectSameStats(GameManager::enemyStats, StatsAt(S::enemyStatsTutorialPath));
    EXPECT_EQ(GameManager::enemyAI, AIAt(S::enemyAITutorialPath));
}

// Unlike the tutorial, this mode really changes the playing hero, and it uses that hero's ordinary
// stats record.
TEST_F(GameManagerTest, FirstBattleAssignsGomuSS) {
    GameManager::AssignHero(Hero::Badman);
    GameManager::PlayFirstBattle();
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::FirstBattle);
    EXPECT_EQ(GameManager::playerPlayingHero, Hero::GomuSS);
    EXPECT_EQ(GameManager::playerStats, tw.Resources().Load<PlayerStats>("Player/Stats/GomuSS"));
    ExpectSameStats(GameManager::enemyStats, StatsAt(S::enemyStatsFirstBattle));
    EXPECT_EQ(GameManager::enemyAI, AIAt(S::enemyAIFirstBattle));
}

TEST_F(GameManagerTest, SurvivalRunSpendsAChanceStartsAtStageOneAndAdvancesPerKill) {
    FakeSurvival survival;
    survival.stage = 7;  // left over from an earlier run
    // GameManager is given the address of a local object, so the object has to outlive the
    // survival calls that follow.
    GameManager::SetSurvivalProgress(&survival);

    // Starting takes the chances from 3 to 2 and the stage from the leftover 7 back to 1; the loop
    // below then advances it to 2, 3 and 4.
    GameManager::BeginSurvivalMode();
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Survival);
    EXPECT_EQ(survival.chances, 2);
    EXPECT_EQ(survival.stage, 1);
    ExpectSameStats(GameManager::enemyStats, StatsAt("Enemy/Stats/Survival Mode/Stage 1"));
    EXPECT_EQ(GameManager::enemyAI, AIAt("Enemy/AI/Survival Mode/Stage 1"));

    for (int stage = 2; stage <= 4; ++stage) {
        GameManager::SurvivalNextStage();
        EXPECT_EQ(survival.stage, stage);
        ExpectSameStats(GameManager::enemyStats, StatsAt(GameManager::SurvivalStatsPath(stage)));
        EXPECT_EQ(GameManager::enemyAI, AIAt(GameManager::SurvivalAIPath(stage)));
    }
    EXPECT_EQ(survival.chances, 2) << "only the start of a run costs a chance";
}

TEST_F(GameManagerTest, BeginningARunWithNoChanceLeftStoresZero) {
    // Also against survival data that would store a negative count as given.
    struct Naive : FakeSurvival {
        void SetSurvivalChanceUseRemain(int c) override { chances = c; }
    } survival;
    // Spending a chance from 0 would give -1, and this store would keep it. Reading 0 afterwards
    // proves that GameManager does the clamping itself.
    survival.chances = 0;
    GameManager::SetSurvivalProgress(&survival);
    GameManager::BeginSurvivalMode();
    EXPECT_EQ(survival.chances, 0);
    // The run still loads an opponent with no chance left, so refusing to start one is up to the
    // caller.
    EXPECT_NE(GameManager::enemyStats, nullptr);
}

TEST_F(GameManagerTest, StagesPastTheLastRecordLoadHarderOpponents) {
    constexpr int last = GameManager::survivalStageRecordCount;
    FakeSurvival survival;
    survival.stage = last;
    GameManager::SetSurvivalProgress(&survival);
    // Loads the opponent of the stored stage as it stands, without going back to stage 1 as
    // BeginSurvivalMode does.
    GameManager::PlaySurvivalMode();
    ASSERT_NE(GameManager::enemyStats, nullptr);
    const auto lastStats = GameManager::enemyStats;
    const auto lastAI = GameManager::enemyAI;

    // Capturing starts once the last real record is loaded; the log must stay empty after that, so
    // a later stage may not try a missing record and fall back.
    eng::LogCapture log;
    // Health must rise strictly from one stage to the next, whereas attack and the AI values are
    // only compared with those of the last record.
    int previousHealth = lastStats->health;
    for (int stage = last + 1; stage <= last + 25; ++stage) {
        SCOPED_TRACE(stage);
        GameManager::SurvivalNextStage();
        ASSERT_EQ(survival.stage, stage);
        // References to the static fields themselves, so they have to be bound after
        // SurvivalNextStage has put the new stage's records there.
        const auto& stats = GameManager::enemyStats;
        const auto& ai = GameManager::enemyAI;
        ASSERT_NE(stats, nullptr);
        ASSERT_NE(ai, nullptr);
        ASSERT_NE(stats->character, nullptr);
        EXPECT_GT(stats->health, previousHealth);
        EXPECT_GT(stats->attackDamage, lastStats->attackDamage);
        // The opponent must have enough mana for its third skill at least once. The skin decides
        // which form's cost applies: the super form's for sayanSkin, the normal one otherwise.
        EXPECT_GE(stats->mana, stats->skinName == S::sayanSkin
                                   ? stats->character->SuperSkillThree().skillMana
                                   : stats->character->skillThreeAnim.skillMana);
        EXPECT_LT(ai->decisionTimeAfterAttack, lastAI->decisionTimeAfterAttack);
        EXPECT_GT(ai->defendChance, lastAI->defendChance);
        EXPECT_LE(ai->defendChance, 100.0f);
        previousHealth = stats->health;
    }
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;

    // The look cycles through the last stages, so the opponents past the last are not all one.
    std::set<std::string> looks;
    for (int stage = last + 1; stage <= last + 10; ++stage) {
        survival.stage = stage;
        GameManager::PlaySurvivalMode();
        // Joins character and skin into one key, so the same character in another skin counts as a
        // different look.
        looks.insert(GameManager::enemyStats->characterPath + "/" +
                     GameManager::enemyStats->skinName);
    }
    EXPECT_GE(looks.size(), 3u);
}

TEST_F(GameManagerTest, HugeStageNumbersStayValidWithoutOverflow) {
    FakeSurvival survival;
    GameManager::SetSurvivalProgress(&survival);
    eng::LogCapture log;
    // The last value leaves the store at INT_MAX after one advance, which is where the check below
    // the loop picks up.
    for (int stage : {1000, 123456, INT_MAX - 1}) {
        SCOPED_TRACE(stage);
        survival.stage = stage;
        GameManager::SurvivalNextStage();
        ASSERT_NE(GameManager::enemyStats, nullptr);
        ASSERT_NE(GameManager::enemyAI, nullptr);
        // A health value that wrapped round in the scaling could show up here as zero or negative.
        EXPECT_GT(GameManager::enemyStats->health, 0);
        EXPECT_GE(GameManager::enemyAI->decisionTimeAfterAttack, 0.0f);
    }
    EXPECT_EQ(survival.stage, INT_MAX);
    // Adding one to INT_MAX would overflow a signed int, which is undefined behaviour, so the
    // advance has to stop there.
    GameManager::SurvivalNextStage();
    EXPECT_EQ(survival.stage, INT_MAX) << "the stage stops at the largest number";
    EXPECT_TRUE(log.Entries().empty());
}

// No store is set, so GameManager counts the stage itself: the start gives 1 and two advances give
// 3. A second start must go back to 1.
TEST_F(GameManagerTest, WithoutSurvivalDataTheRunIsKeptHereAndWarned) {
    eng::LogCapture log;
    GameManager::BeginSurvivalMode();
    GameManager::SurvivalNextStage();
    GameManager::SurvivalNextStage();
    ExpectSameStats(GameManager::enemyStats, StatsAt("Enemy/Stats/Survival Mode/Stage 3"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "without survival data"));
    GameManager::BeginSurvivalMode();
    ExpectSameStats(GameManager::enemyStats, StatsAt("Enemy/Stats/Survival Mode/Stage 1"));
}

TEST_F(GameManagerTest, ABoostWaitsForTheNextMatchOfItsOwnMode) {
    GameManager::BuyBoost(GamePlayMode::Versus, BoostType::Attack);
    EXPECT_EQ(GameManager::attackVersusModeBoost, 0.3f);
    EXPECT_TRUE(GameManager::IsBoostBought(GamePlayMode::Versus, BoostType::Attack));
    EXPECT_FALSE(GameManager::IsBoostBought(GamePlayMode::Survival, BoostType::Attack))
        << "the modes keep separate boosts";

    // A story match in between takes nothing.
    GameManager::PlayStoryMode(1, 2);
    // Taking boosts both returns and clears them, but only for the mode named, so the Versus boost
    // is still there afterwards.
    const GameManager::ModeBoosts story = GameManager::TakeBoosts(GamePlayMode::Story);
    EXPECT_EQ(story.attack, 0);
    EXPECT_TRUE(GameManager::IsBoostBought(GamePlayMode::Versus, BoostType::Attack));

    const GameManager::ModeBoosts versus = GameManager::TakeBoosts(GamePlayMode::Versus);
    EXPECT_EQ(versus.attack, 0.3f);
    EXPECT_EQ(versus.health, 0);
    EXPECT_FALSE(versus.fullMana);
    EXPECT_EQ(GameManager::attackVersusModeBoost, 0) << "a boost lasts one match";
    EXPECT_EQ(GameManager::TakeBoosts(GamePlayMode::Versus).attack, 0);
}

TEST_F(GameManagerTest, BoostsOfOneModeCombineAndClearTogether) {
    eng::LogCapture log;
    for (BoostType type : {BoostType::Health, BoostType::Attack, BoostType::Sayan})
        GameManager::BuyBoost(GamePlayMode::Survival, type);
    // Story has no boost fields. The purchase must end in a warning and must not land in another
    // mode's field, which the Versus check below confirms.
    GameManager::BuyBoost(GamePlayMode::Story, BoostType::Health);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no Health boost is kept for mode Story"));
    EXPECT_EQ(GameManager::healthVersusModeBoost, 0);

    // One call hands over all three boosts of the mode and clears them together.
    const GameManager::ModeBoosts taken = GameManager::TakeBoosts(GamePlayMode::Survival);
    EXPECT_EQ(taken.health, 0.3f);
    EXPECT_EQ(taken.attack, 0.3f);
    EXPECT_TRUE(taken.fullMana);
    for (BoostType type : {BoostType::Health, BoostType::Attack, BoostType::Sayan}) {
        EXPECT_FALSE(GameManager::IsBoostBought(GamePlayMode::Survival, type));
    }
}

TEST_F(GameManagerTest, ModeOutlivesTheMatchAndResetRestoresTheStart) {
    GameManager::ChooseDifficultyVersus(VersusDifficult::Hard);
    GameManager::SetEnemyHeroVersusMode(Hero::Polo);
    GameManager::BuyBoost(GamePlayMode::Versus, BoostType::Sayan);
    // Running frames must not touch the chosen mode, since it belongs to GameManager's static
    // state and not to the scene.
    tw.StepFrames(3);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Versus);

    GameManager::ResetForTests();
    EXPECT_FALSE(GameManager::IsBound());
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::None);
    EXPECT_EQ(GameManager::versusDifficulty, VersusDifficult::Normal);
    EXPECT_EQ(GameManager::enemyPlayingHero, Hero::Gomu);
    EXPECT_FALSE(GameManager::fullManaVersusModeBoost);
    // A reset leaves the record fields empty; the initial opponent only comes back with the next
    // Bind.
    EXPECT_EQ(GameManager::enemyStats, nullptr);
}

}  // namespace
