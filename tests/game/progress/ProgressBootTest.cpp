/*
 * Boots the saved-data managers in a real World on a profile file and checks what outlives a
 * close, a change of date, a second boot and a missing store. Start stands for one run of the
 * game: it resets the static GameManager, binds it, boots, and clears the static links again on
 * the way out. Opening several of these in turn on one file, each with its own clock, is how the
 * tests imitate closing and reopening the app. The link tests go through UILinks and ModeLinks,
 * the static function tables that popups and modes use to reach the managers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/match/ModeLinks.h"
#include "game/match/StoryModeData.h"
#include "game/match/SurvivalModeData.h"
#include "game/progress/DataKeys.h"
#include "game/progress/ProgressBoot.h"
#include "game/progress/ProgressRig.h"
#include "game/ui/UILinks.h"
#include "platform/services/Services.h"
#include "platform/store/ProfileFolder.h"
#include "platform/store/ScratchDir.h"

namespace {

using K = DataKeys;

// One start of the game on the profile file: a World of its own, booted, on a clock at `now`.
struct Start {
    Start(const std::filesystem::path& file, eng::DateTime now)
        : world(eng::Services::Make(std::make_unique<eng::FakeWallClock>(now),
                                    eng::ProfileDatabase::Open(file), CLASHLINE_ASSET_DIR)) {
        // GameManager is static and would carry the last run's hero over, so it is reset first.
        // The binding comes before the boot because the roster hands its hero to GameManager as it
        // starts.
        GameManager::ResetForTests();
        GameManager::Bind(*world.GetServices().resources);
        booted = BootProgress(world);
    }
    ~Start() {
        // This body runs before the `world` member is destroyed, so the links that lead to its
        // managers are cleared while those still exist.
        UILinks::Reset();
        ModeLinks::Reset();
        GameManager::ResetForTests();
    }
    // Both accessors dereference Ins() unchecked, so they are for use after a successful boot.
    GameDataManager& Data() { return *GameDataManager::Ins(); }
    HeroesData& Roster() { return *HeroesData::Ins(); }

    eng::World world;
    bool booted = false;
};

class ProgressBootTest : public ::testing::Test {
protected:
    eng::test::ScratchDir scratch;
    // Built from `scratch`, which therefore has to be declared before it.
    std::filesystem::path file = eng::ProfileFileIn(scratch.Path());
};

TEST_F(ProgressBootTest, ValuesSurviveClosingAndReopeningTheProfile) {
    {
        Start first(file, At(2026, 3, 31, 23, 50));
        ASSERT_TRUE(first.booted);
        // Checked so that the rest really tests the file: a database held in memory would lose
        // everything at the closing brace. Each Start sits in its own block for the same reason,
        // closing the profile before the next one opens it.
        ASSERT_FALSE(first.world.GetServices().database->IsInMemory());
        EXPECT_TRUE(first.Data().CanClaimDailyReward()) << "a fresh profile starts a new day";
        first.Data().SetGold(4321);
        first.Data().SetRuby(17);
        first.Data().SetCanClaimDailyReward(false);
        first.Data().SetCurrentDailyRewardDay(4);
        first.Data().CompleteQuest(QuestID::ACHIEVEMENT_CLEAR_MAP_2_STORY_MODE, 3);
        first.Data().SetTimeSpineFree(At(2026, 3, 31, 23, 0));
        ASSERT_TRUE(first.Roster().UnlockHero(Hero::Kell));
        first.Roster().SetCurrentHero(Hero::Kell);
        first.Roster().WatchVideo(Hero::DP9, nullptr);
        SurvivalModeData::Ins()->SetSurvivalChanceUseRemain(0);
    }
    {
        Start sameDay(file, At(2026, 3, 31, 23, 59));
        GameDataManager& d = sameDay.Data();
        EXPECT_EQ(d.Gold(), 4321);
        EXPECT_EQ(d.Ruby(), 17);
        EXPECT_FALSE(d.CanClaimDailyReward()) << "same day: no reset";
        EXPECT_EQ(d.CurrentDailyRewardDay(), 4);
        EXPECT_EQ(d.GetQuestProgress(QuestID::ACHIEVEMENT_CLEAR_MAP_2_STORY_MODE), 3);
        int spinLeft = 0;
        d.GetTimeSpineLeft([&](int s) { spinLeft = s; });
        // The free spin was taken at 23:00 and it is now 23:59, so 3540 s have passed and 7200 -
        // 3540 = 3660 are left.
        EXPECT_EQ(spinLeft, 7200 - 59 * 60);
        EXPECT_TRUE(sameDay.Roster().IsUnlocked(Hero::Kell));
        EXPECT_EQ(sameDay.Roster().CurrentHero(), Hero::Kell);
        EXPECT_EQ(GameManager::playerPlayingHero, Hero::Kell);
        EXPECT_EQ(sameDay.Roster().HeroesAds().at(Hero::DP9).currentAdsWatch, 1);
        EXPECT_EQ(SurvivalModeData::Ins()->SurvivalChanceUseRemain(), 0);
    }
    {
        // Just six minutes after the last run, but on another date: the day check goes by the
        // calendar and not by 24 hours passed. It gives back the daily claim and the survival
        // chances and leaves the gold and the reward day alone.
        Start nextMonth(file, At(2026, 4, 1, 0, 5));
        EXPECT_TRUE(nextMonth.Data().CanClaimDailyReward());
        EXPECT_EQ(SurvivalModeData::Ins()->SurvivalChanceUseRemain(),
                  SurvivalModeData::freeSurvivalChancePerDay)
            << "the new day gives the survival chances back";
        EXPECT_EQ(nextMonth.Data().Gold(), 4321);
        EXPECT_EQ(nextMonth.Data().CurrentDailyRewardDay(), 4);
    }
}

TEST_F(ProgressBootTest, BootingAgainKeepsTheSameManagers) {
    Start s(file, At(2026, 7, 1));
    GameDataManager* data = GameDataManager::Ins();
    HeroesData* roster = HeroesData::Ins();
    ASSERT_NE(data, nullptr);
    ASSERT_NE(roster, nullptr);
    ASSERT_NE(StoryModeData::Ins(), nullptr);
    // Cleared to act as a marker. The second boot asks for a new day, so a repeated day check
    // would set it to true again.
    data->SetCanClaimDailyReward(false);
    s.world.RegisterScene("HomeScene", [](eng::World&) {});
    s.world.LoadScene("HomeScene");
    // A frame is stepped on each side of the second boot, so that a manager lost with the scene,
    // or a duplicate waking late, would show in the checks below.
    s.world.Step(1.0 / 60);
    EXPECT_TRUE(BootProgress(s.world, {.newDay = true}));
    s.world.Step(1.0 / 60);
    EXPECT_EQ(GameDataManager::Ins(), data) << "kept across the scene load, never made twice";
    EXPECT_EQ(HeroesData::Ins(), roster);
    EXPECT_FALSE(data->CanClaimDailyReward()) << "no second day check";
}

TEST_F(ProgressBootTest, ThePopupAndModeLinksReachTheManagers) {
    Start s(file, At(2026, 7, 1));
    s.Data().SetGold(100);
    // Adding a negative amount is how the link spends: 100 - 30 = 70.
    UILinks::Get().addGold(-30);
    UILinks::Get().addRuby(4);
    EXPECT_EQ(s.Data().Gold(), 70);
    EXPECT_EQ(s.Data().Ruby(), 4);
    s.Roster().SetCurrentHero(Hero::Asuka);
    EXPECT_EQ(UILinks::Get().currentHero(), Hero::Asuka);

    // Quests arrive by name. A name that matches a quest adds one to its progress; an unknown one
    // is logged as an error and otherwise dropped.
    ModeLinks::ReportQuest("DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES");
    EXPECT_EQ(s.Data().GetQuestProgress(QuestID::DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES), 1);
    eng::LogCapture log;
    ModeLinks::ReportQuest("NOT_A_QUEST");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "not a quest"));

    // A trial makes Sake available but not owned, and the two links must keep that difference, as
    // one asks about ownership and the other about use.
    s.Roster().TrialHero(Hero::Sake);
    EXPECT_FALSE(ModeLinks::IsHeroOwned(Hero::Sake));
    EXPECT_TRUE(ModeLinks::IsHeroAvailable(Hero::Sake));
    EXPECT_TRUE(ModeLinks::IsHeroOwned(Hero::GomuSS));
    s.Data().ReduceVersusModeTimesRemain(VersusDifficult::Hard);
    EXPECT_EQ(ModeLinks::VersusRewardRemain(VersusDifficult::Hard), 9);
}

TEST(ProgressBoot, AWorldWithoutAStoreGetsNoManagers) {
    eng::LogCapture log;
    // Neither a clock nor a database is given. The boot has to refuse before it makes a manager,
    // so both Ins() stay null and callers can tell from the false result. Start is not used here
    // because its accessors would dereference those nulls.
    eng::World world(eng::Services::Make(nullptr, nullptr, CLASHLINE_ASSET_DIR));
    EXPECT_FALSE(BootProgress(world));
    EXPECT_EQ(GameDataManager::Ins(), nullptr);
    EXPECT_EQ(HeroesData::Ins(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no save store"));
}

}  // namespace
