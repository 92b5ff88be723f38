/*
 * Checks the story progress kept in StoryModeData: which maps and levels are open, their stars,
 * the walk to the next level, map achievements and the boost for one match. Progress is made by
 * setting the current map and level and then winning. A restart is played by destroying the
 * instance and creating another over the same save store, which separates what is saved from what
 * lives only in memory. Indexes count from 0, while PlayLevel, Play and the AI paths count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "game/match/StoryModeData.h"
#include "support/TestWorld.h"

namespace {

class StoryModeDataTest : public ::testing::Test {
protected:
    // Static state is reset before the instance is created, since GameManager and ModeLinks
    // outlive a single test. Every reported quest lands in `quests`, through a callback that holds
    // this fixture.
    StoryModeDataTest() {
        GameManager::ResetForTests();
        GameManager::Bind(tw.Resources());
        ModeLinks::Reset();
        ModeLinks::Get().reportQuest = [this](std::string_view quest, int progress) {
            quests.emplace_back(std::string(quest), progress);
        };
        story = &Create(maps, levels);
    }
    // The quest callback captures this fixture, so it has to be dropped before the fixture goes,
    // or a later report would reach a dead object.
    ~StoryModeDataTest() override {
        ModeLinks::Reset();
        GameManager::ResetForTests();
    }

    // A new instance over the same save store, as at the next start of the game.
    StoryModeData& Create(int mapCount, int levelCount) {
        // Filled in by the callback, which also sets the counts, so both are in place when
        // Instantiate returns.
        StoryModeData* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& o) {
                made = &o.AddComponent<StoryModeData>();
                made->mapCount = mapCount;
                made->levelPerMapCount = levelCount;
            },
            "StoryModeData");
        return *made;
    }
    StoryModeData& Restart() {
        // The old instance must be gone before the new one is made, because the first instance
        // stays the current one. Destruction needs a frame to take effect, which the null check
        // confirms.
        tw.World().Destroy(story->gameObject());
        tw.StepFrames(1);
        EXPECT_EQ(StoryModeData::Ins(), nullptr);
        story = &Create(maps, levels);
        return *story;
    }
    // Wins (map, level), counted from 0, with `stars`.
    void Win(int map, int level, int stars) {
        // WinMap takes no level and works on the current one, so both indexes have to be set
        // first.
        story->SetCurrentMapIndex(map);
        story->SetCurrentLevelIndex(level);
        story->WinMap(stars);
    }
    // Which levels are open, as "m-l" counted from 0.
    std::vector<std::string> Open() const {
        std::vector<std::string> open;
        for (const auto& map : story->Maps) {
            for (const auto& level : map.levels) {
                if (level.isUnlock)
                    open.push_back(std::to_string(map.index) + "-" + std::to_string(level.index));
            }
        }
        return open;
    }

    static constexpr int maps = 3;
    static constexpr int levels = 3;
    TestWorld tw;
    StoryModeData* story = nullptr;
    std::vector<std::pair<std::string, int>> quests;
};

TEST_F(StoryModeDataTest, AFreshSaveOpensOnlyTheFirstLevelOfTheFirstMap) {
    EXPECT_EQ(Open(), (std::vector<std::string>{"0-0"}));
    EXPECT_TRUE(story->IsMapUnlock(0));
    EXPECT_FALSE(story->IsMapUnlock(1));
    EXPECT_EQ(story->FrontierMap(), 0);
    // The boost interface and the story data are the same object, which is how a fighter can reach
    // the boost without knowing the story data.
    EXPECT_EQ(StoryLevelBoost::Current(), story);
}

TEST_F(StoryModeDataTest, WinsOpenLevelsThenMapsInOrderAndSurviveARestart) {
    Win(0, 0, 2);
    EXPECT_EQ(Open(), (std::vector<std::string>{"0-0", "0-1"}));
    Win(0, 1, 3);
    Win(0, 2, 1);  // the map's last level opens the next map and its first level
    EXPECT_TRUE(story->IsMapUnlock(1));
    EXPECT_EQ(Open(), (std::vector<std::string>{"0-0", "0-1", "0-2", "1-0"}));
    EXPECT_EQ(story->FrontierMap(), 1);

    Restart();
    EXPECT_EQ(Open(), (std::vector<std::string>{"0-0", "0-1", "0-2", "1-0"}));
    EXPECT_TRUE(story->IsMapUnlock(1));
    EXPECT_FALSE(story->IsMapUnlock(2));
    EXPECT_EQ(story->Level(0, 0)->star, 2);
    EXPECT_EQ(story->Level(0, 1)->star, 3);
    EXPECT_EQ(story->Level(0, 2)->star, 1);
    EXPECT_EQ(story->Level(1, 0)->star, 0);
    // These keys are spelled out and not built with LevelStarKey, so a change of the key format,
    // which would lose existing saves, fails here. The numbers in them count from 0: 0_1 is the
    // second level of the first map, won with 3 stars.
    EXPECT_EQ(tw.Save().GetInt("StoryModeLevelKey_StoryModeStar_0_1", -1), 3);
    EXPECT_TRUE(tw.Save().GetBool("StoryModeLevelKey_StoryModeKey_1_0", false));
    EXPECT_TRUE(tw.Save().GetBool("StoryModeMapKey_1", false));
}

TEST_F(StoryModeDataTest, ALevelWonAgainKeepsItsBestStars) {
    const struct {
        int stars;
        int kept;
    } wins[] = {{2, 2}, {1, 2}, {3, 3}, {2, 3}, {7, 3}};
    // The rows build on each other: 2 stars are kept, 1 does not lower them, 3 raises them, 2
    // again changes nothing and 7 is cut to 3.
    for (const auto& w : wins) {
        Win(0, 0, w.stars);
        EXPECT_EQ(story->Level(0, 0)->star, w.kept) << "after a win with " << w.stars;
    }
    Restart();
    EXPECT_EQ(story->Level(0, 0)->star, 3);
}

TEST_F(StoryModeDataTest, TheLastLevelOfTheLastMapOpensNothingMore) {
    // This level is still locked. Winning it does not open it either, so the list of open levels
    // stays as on a fresh save.
    Win(maps - 1, levels - 1, 2);
    EXPECT_EQ(Open(), (std::vector<std::string>{"0-0"}));
    // One past the last map is a valid question with the answer no.
    EXPECT_FALSE(story->IsMapUnlock(maps));
}

TEST_F(StoryModeDataTest, AStoredStarCountOutsideTheRangeLoadsClamped) {
    // Written straight into the store, past any limit applied on winning, so it is the loading
    // that must bring 9 down to 3 and -4 up to 0.
    tw.Save().SetInt(StoryModeData::LevelStarKey(0, 0), 9);
    tw.Save().SetInt(StoryModeData::LevelStarKey(0, 1), -4);
    Restart();
    EXPECT_EQ(story->Level(0, 0)->star, 3);
    EXPECT_EQ(story->Level(0, 1)->star, 0);
}

TEST_F(StoryModeDataTest, NextLevelWalksLevelsThenMapsAndEndsWithTheLastMapAchievement) {
    // With 3 levels this is map 1, level 2, so index 0-1. The first step goes to 0-2 and loads the
    // AI of map 1, level 3; the second passes the end of the map to 1-0 and loads map 2, level 1.
    story->PlayLevel(1, levels - 1);
    ASSERT_TRUE(story->NextLevel());
    EXPECT_EQ(story->CurrentMapIndex(), 0);
    EXPECT_EQ(story->CurrentLevelIndex(), levels - 1);
    EXPECT_EQ(GameManager::enemyAI,
              tw.Resources().Load<EnemyAI>(GameManager::StoryModeAIPath(1, levels)));
    ASSERT_TRUE(story->NextLevel());
    EXPECT_EQ(story->CurrentMapIndex(), 1);
    EXPECT_EQ(story->CurrentLevelIndex(), 0);
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
    EXPECT_EQ(GameManager::enemyAI,
              tw.Resources().Load<EnemyAI>(GameManager::StoryModeAIPath(2, 1)));
    // Moving on from the last level of a map reports nothing by itself; only the end of the last
    // map does, as below.
    EXPECT_TRUE(quests.empty());

    story->PlayLevel(maps, levels);
    EXPECT_FALSE(story->NextLevel());
    // The quest named here is the one for map 4 although this fixture has 3 maps, so it does not
    // follow from the map count.
    EXPECT_EQ(
        quests,
        (std::vector<std::pair<std::string, int>>{{"ACHIEVEMENT_CLEAR_MAP_4_STORY_MODE", 1}}));
    EXPECT_EQ(story->CurrentMapIndex(), maps - 1) << "stays on the last level";
    EXPECT_EQ(story->CurrentLevelIndex(), levels - 1);
}

TEST_F(StoryModeDataTest, AMapAchievementComesOnlyFromItsLastLevel) {
    const struct {
        int map, level;
        std::string quest;
    } cases[] = {
        {0, 0, ""},
        {0, levels - 1, "ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE"},
        {2, levels - 1, "ACHIEVEMENT_CLEAR_MAP_3_STORY_MODE"},
        {2, 1, ""},
    };
    for (const auto& c : cases) {
        // Reports pile up in the list, so it is emptied for each row.
        quests.clear();
        story->SetCurrentMapIndex(c.map);
        story->SetCurrentLevelIndex(c.level);
        story->CheckQuest();
        if (c.quest.empty())
            EXPECT_TRUE(quests.empty()) << c.map << "-" << c.level;
        else
            EXPECT_EQ(quests, (std::vector<std::pair<std::string, int>>{{c.quest, 1}}));
    }
    EXPECT_EQ(StoryModeData::MapAchievement(5), "ACHIEVEMENT_CLEAR_MAP_6_STORY_MODE");
    // Index 5 is the last with an achievement. Beyond it the name is empty, and there is nothing
    // to report.
    EXPECT_EQ(StoryModeData::MapAchievement(6), "");
}

TEST_F(StoryModeDataTest, IndexesAreClampedAndTheBoostKindFollowsTheLevelIndex) {
    story->SetCurrentMapIndex(-3);
    story->SetCurrentLevelIndex(99);
    EXPECT_EQ(story->CurrentMapIndex(), 0);
    EXPECT_EQ(story->CurrentLevelIndex(), levels - 1);
    EXPECT_EQ(StoryModeData::LevelBoost(0), BoostType::Health);
    EXPECT_EQ(StoryModeData::LevelBoost(1), BoostType::Attack);
    EXPECT_EQ(StoryModeData::LevelBoost(2), BoostType::Sayan);
    // The kinds repeat every three levels, so index 3 starts again with health.
    EXPECT_EQ(StoryModeData::LevelBoost(3), BoostType::Health);
}

TEST_F(StoryModeDataTest, ABoostLastsOneMatchAndIsNotSaved) {
    story->PlayLevel(1, 2);
    story->SetCurrentLevelBoosted(true);
    StoryLevelBoost* boost = StoryLevelBoost::Current();
    ASSERT_EQ(boost, story);
    EXPECT_TRUE(boost->IsCurrentLevelBoosted());
    EXPECT_EQ(boost->CurrentLevelIndex(), 1);
    boost->ClearCurrentLevelBoost();  // the player fighter took it
    EXPECT_FALSE(story->IsCurrentLevelBoosted());

    // Set on a level by its index, then lost in the restart, which shows that the boost never
    // reaches the save store.
    story->SetLevelBoosted(0, 2, true);
    Restart();
    EXPECT_FALSE(story->Level(0, 2)->isBoosted);
}

TEST_F(StoryModeDataTest, TheFirstInstanceWinsAndTheLevelReadsWithoutOne) {
    story->PlayLevel(2, 3);
    Create(maps, levels);
    tw.StepFrames(1);
    // The second instance has had a frame to start and still has not taken over, so progress is
    // not replaced when another copy appears.
    EXPECT_EQ(StoryModeData::Ins(), story);
    EXPECT_EQ(StoryModeData::CurrentStoryLevel().map, 2);
    EXPECT_EQ(StoryModeData::CurrentStoryLevel().level, 3);

    tw.World().Destroy(story->gameObject());
    tw.StepFrames(1);
    EXPECT_EQ(StoryLevelBoost::Current(), nullptr);
    // Map numbers start at 1 here, so 0 cannot be mistaken for a real map.
    EXPECT_EQ(StoryModeData::CurrentStoryLevel().map, 0);
    StoryModeData::Play(1, 4);  // still sets the match up
    EXPECT_EQ(GameManager::gameMode, GamePlayMode::Story);
}

}  // namespace
