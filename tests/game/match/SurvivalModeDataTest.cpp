/*
 * Checks the counts and scores behind survival mode: daily chances to play, purchases of more, the
 * stage reached, the points of a run and the rewards by rank. Runs are started through
 * GameManager, which spends chances and moves the stage on the data object the fixture created.
 * The chance counts live in the save store, so a new instance over the same store must find them
 * again.
 */
#include <gtest/gtest.h>

#include "game/match/GameManager.h"
#include "game/match/SurvivalModeData.h"
#include "support/TestWorld.h"

namespace {

class SurvivalModeDataTest : public ::testing::Test {
protected:
    // GameManager is static and keeps its state between tests, so it is reset and bound to this
    // world's resources before the data object exists.
    SurvivalModeDataTest() {
        GameManager::ResetForTests();
        GameManager::Bind(tw.Resources());
        data = &Create();
    }
    ~SurvivalModeDataTest() override { GameManager::ResetForTests(); }

    SurvivalModeData& Create() {
        SurvivalModeData* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& o) { made = &o.AddComponent<SurvivalModeData>(); },
            "SurvivalModeData");
        return *made;
    }
    // The same save store read by a new instance, as at the next start.
    SurvivalModeData& Restart() {
        // The old instance is destroyed and given a frame to go, so the new one is alone and can
        // take its values only from the store.
        tw.World().Destroy(data->gameObject());
        tw.StepFrames(1);
        data = &Create();
        return *data;
    }

    TestWorld tw;
    SurvivalModeData* data = nullptr;
};

TEST_F(SurvivalModeDataTest, RunsSpendChancesThenPurchasesAddThemUntilTheDayEnds) {
    EXPECT_EQ(data->SurvivalChanceUseRemain(), 3);
    EXPECT_EQ(data->SurvivalChanceBuyRemain(), 2);
    // The price depends on the purchases left: 10 with two, 20 with one, and 0 when there are
    // none.
    EXPECT_EQ(data->CurrentPriceChance(), 10);
    for (int run = 0; run < 4; ++run)
        GameManager::BeginSurvivalMode();  // the fourth finds none and keeps 0
    EXPECT_EQ(data->SurvivalChanceUseRemain(), 0);

    ASSERT_TRUE(data->BuyChance());
    EXPECT_EQ(data->SurvivalChanceUseRemain(), 1);
    EXPECT_EQ(data->SurvivalChanceBuyRemain(), 1);
    EXPECT_EQ(data->CurrentPriceChance(), 20);
    ASSERT_TRUE(data->BuyChance());
    EXPECT_EQ(data->CurrentPriceChance(), 0);
    // A refused purchase must leave the chances as they were, which the next check confirms.
    EXPECT_FALSE(data->BuyChance()) << "two purchases a day";
    EXPECT_EQ(data->SurvivalChanceUseRemain(), 2);

    Restart();
    EXPECT_EQ(data->SurvivalChanceUseRemain(), 2) << "kept across a restart";
    EXPECT_EQ(data->SurvivalChanceBuyRemain(), 0);

    // A new day sets both counts to their full values and does not add to what was left. Both are
    // saved as well, so a restart cannot bring back yesterday's.
    data->ResetNewDay();
    EXPECT_EQ(data->SurvivalChanceUseRemain(), 3);
    EXPECT_EQ(data->SurvivalChanceBuyRemain(), 2);
    EXPECT_EQ(tw.Save().GetInt(SurvivalModeData::useRemainKey, -1), 3);
    EXPECT_EQ(tw.Save().GetInt(SurvivalModeData::buyRemainKey, -1), 2);
}

TEST_F(SurvivalModeDataTest, StoredCountsStayWithinTheDaysLimits) {
    // Purchases are held between 0 and 2, so 5 reads as 2 and -1 as 0. Chances to play only have a
    // lower end: -2 reads as 0, but 9 stays 9, as bought chances may exceed the daily three.
    const struct {
        int buyStored, buyRead, useStored, useRead;
    } cases[] = {{2, 2, 3, 3}, {5, 2, -2, 0}, {-1, 0, 9, 9}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        tw.Save().SetInt(SurvivalModeData::buyRemainKey, c.buyStored);
        tw.Save().SetInt(SurvivalModeData::useRemainKey, c.useStored);
        // No restart is needed after changing the store, since the counts are read from it on each
        // call.
        EXPECT_EQ(data->SurvivalChanceBuyRemain(), c.buyRead) << c.buyStored;
        EXPECT_EQ(data->SurvivalChanceUseRemain(), c.useRead) << c.useStored;
        EXPECT_GE(data->CurrentPriceChance(), 0);
    }
    // Setting limits the value before it is saved, so 4 is stored as 2 and, below, -3 as 0.
    data->SetSurvivalChanceBuyRemain(4);
    EXPECT_EQ(tw.Save().GetInt(SurvivalModeData::buyRemainKey, -1), 2);
    data->SetSurvivalChanceUseRemain(-3);
    EXPECT_EQ(tw.Save().GetInt(SurvivalModeData::useRemainKey, -1), 0);
}

TEST_F(SurvivalModeDataTest, TheStageStartsAtOneAndAdvancesWithEveryOpponent) {
    GameManager::BeginSurvivalMode();
    EXPECT_EQ(data->CurrentSurvivalStage(), 1);
    GameManager::SurvivalNextStage();
    GameManager::SurvivalNextStage();
    EXPECT_EQ(data->CurrentSurvivalStage(), 3);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Survival);
    // Stages count from 1, so a lower value is raised to it.
    data->SetCurrentSurvivalStage(0);
    EXPECT_EQ(data->CurrentSurvivalStage(), 1);
}

TEST_F(SurvivalModeDataTest, ARunScoresItsKillsAndTheHealthLeft) {
    // Beaten opponents are one fewer than the stage and pay 10, 20, 30 and so on: stage 5 gives 10
    // + 20 + 30 + 40 = 100. Health pays its percent, rounded up, once for each beaten opponent:
    // 0.401 counts as 41, times 4 is 164. The 0.4 row guards the rounding, as that float lies
    // slightly above 0.4 and must still count as 40.
    const struct {
        int stage;
        float health;
        int kills, healthPoints;
    } cases[] = {
        {1, 0.8f, 0, 0},                               // died against the first opponent
        {2, 0.0f, 10, 0},                              //
        {3, 1.0f, 30, 200},                            //
        {5, 0.4f, 100, 160},   {5, 0.401f, 100, 164},  // a started percent counts
        {11, 0.25f, 550, 250}, {4, -0.5f, 60, 0},      // no negative health points
    };
    for (const auto& c : cases) {
        const SurvivalModeData::Score s = SurvivalModeData::RunScore(c.stage, c.health);
        EXPECT_EQ(s.killPoints, c.kills) << c.stage << " " << c.health;
        EXPECT_EQ(s.healthPoints, c.healthPoints) << c.stage << " " << c.health;
        EXPECT_EQ(s.Total(), c.kills + c.healthPoints);
    }
}

// Text, gold and gems are separate lists joined only by the tier index, so the table checks that
// they stay in step. An index outside the six tiers gives an empty text.
TEST_F(SurvivalModeDataTest, TiersPayFromTheTopDown) {
    const struct {
        int tier;
        const char* text;
        int gold, gem;
    } tiers[] = {{0, "TOP 1", 30000, 50},     {1, "TOP 2", 20000, 20},
                 {2, "TOP 3", 10000, 10},     {3, "TOP 4 - 10", 5000, 0},
                 {4, "TOP 11 - 50", 3000, 0}, {5, "TOP 51 - 100", 1000, 0}};
    for (const auto& t : tiers) {
        EXPECT_EQ(SurvivalModeData::TierText(t.tier), t.text);
        EXPECT_EQ(SurvivalModeData::GoldReward[static_cast<std::size_t>(t.tier)], t.gold);
        EXPECT_EQ(SurvivalModeData::GemReward[static_cast<std::size_t>(t.tier)], t.gem);
    }
    EXPECT_EQ(SurvivalModeData::TierText(6), "");
    EXPECT_EQ(SurvivalModeData::TierText(-1), "");
}

}  // namespace
