/*
 * Checks the saved player data: defaults, the daily reset, write limits, change notifications,
 * quest counters, offer countdowns and reward tables. Each test gets its own rig with a save store
 * and a fake clock, and starts the manager from them. What is put in the store before the start
 * plays the part of an earlier session, and the start compares the stored last play time with the
 * clock to decide on a reset. Values are therefore seeded before StartData when the start should
 * see them, and after it when the start's own reset must not overwrite them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "game/progress/Constants.h"
#include "game/progress/DataKeys.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/ProgressRig.h"

namespace {

using K = DataKeys;
using V = VersusDifficult;

// Gives tests the store and clock beneath the manager, so they can seed keys before it exists and
// check what was really written without going through its getters.
class GameDataManagerTest : public ::testing::Test {
protected:
    ProgressRig rig;
    eng::SaveStore& Save() { return rig.tw.Save(); }
    eng::FakeWallClock& Clock() { return rig.tw.Clock(); }

    // Marks that only a daily reset would undo.
    void MarkDay() {
        // Each mark differs from what a reset writes: false against true, 3 against 10, and 2
        // against 0. A reset therefore cannot go unnoticed.
        Save().SetBool(K::CAN_CLAIM_DAILY_REWARD_KEY, false);
        Save().SetInt(K::VERSUS_HARD_REWARD_TIMES_KEY, 3);
        Save().SetInt(K::CURRENT_DAILY_REWARD_COMBO_KEY, 2);
    }
    // Reads the raw store with fallbacks that can never match, so a missing key counts as no reset
    // instead of passing as a default.
    bool DayWasReset() {
        return Save().GetBool(K::CAN_CLAIM_DAILY_REWARD_KEY, false) &&
               Save().GetInt(K::VERSUS_HARD_REWARD_TIMES_KEY, -1) == 10 &&
               Save().GetInt(K::CURRENT_DAILY_REWARD_COMBO_KEY, -1) == 0;
    }
};

TEST_F(GameDataManagerTest, EveryValueReadsItsDefaultBeforeAnyWrite) {
    // Played earlier today: no reset, so every value is what an absent key gives.
    Save().SetDateTime(K::LAST_TIME_PLAY_KEY, Clock().Now().Date());
    GameDataManager& d = rig.StartData();
    struct Case {
        const char* name;
        // Flags and dates are folded into 0 or 1, so one table can hold every kind of value.
        std::function<int()> read;
        int want;
    };
    // An offer never taken reads as the earliest date, which later makes its countdown long
    // expired.
    const eng::DateTime min = eng::DateTime::Min();
    // The daily claim defaults to closed, so it is the reset that opens it and not a missing key.
    // The versus counters default to 10, the same number the reset writes.
    const std::vector<Case> cases = {
        {"Gold", [&] { return d.Gold(); }, 0},
        {"Ruby", [&] { return d.Ruby(); }, 0},
        {"CanClaimDailyReward", [&] { return int(d.CanClaimDailyReward()); }, 0},
        {"CurrentDailyRewardDay", [&] { return d.CurrentDailyRewardDay(); }, 1},
        {"CurrentDailyRewardCombo", [&] { return d.CurrentDailyRewardCombo(); }, 0},
        {"TimeSpineFree", [&] { return int(d.TimeSpineFree() == min); }, 1},
        {"TimeGetFreeGold", [&] { return int(d.TimeGetFreeGold() == min); }, 1},
        {"TimeGetFreeRuby", [&] { return int(d.TimeGetFreeRuby() == min); }, 1},
        {"TimeGetGoldAds", [&] { return int(d.TimeGetGoldAds() == min); }, 1},
        {"TimeGetRubyAds", [&] { return int(d.TimeGetRubyAds() == min); }, 1},
        {"TimeGetFreeTrial", [&] { return int(d.TimeGetFreeTrial() == min); }, 1},
        {"TraningFreeTrialTime", [&] { return int(d.TraningFreeTrialTime() == min); }, 1},
        {"VersusEasyRewardTimes", [&] { return d.VersusEasyRewardTimes(); }, 10},
        {"VersusNormalRewardTimes", [&] { return d.VersusNormalRewardTimes(); }, 10},
        {"VersusHardRewardTimes", [&] { return d.VersusHardRewardTimes(); }, 10},
        {"VersusExtremeRewardTimes", [&] { return d.VersusExtremeRewardTimes(); }, 10},
        {"IsFirstTimesPlayed", [&] { return int(d.IsFirstTimesPlayed()); }, 1},
        {"IsFirstTimesWin", [&] { return int(d.IsFirstTimesWin()); }, 1},
        {"IsFirstTimesHome", [&] { return int(d.IsFirstTimesHome()); }, 1},
        {"quest progress", [&] { return d.GetQuestProgress(QuestID::DAILY_WIN_ONE_GAME); }, 0},
        {"quest claimed",
         [&] { return int(d.GetQuestClaimStatus(QuestID::ACHIEVEMENT_UNLOCK_SAKE)); }, 0},
        {"MatchPlayed", [&] { return d.MatchPlayed; }, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.read(), c.want) << c.name;
}

TEST_F(GameDataManagerTest, FirstStartRunsTheDailyReset) {
    // The store is empty here, so there is no last play time, and that counts as an earlier day.
    GameDataManager& d = rig.StartData();
    EXPECT_TRUE(d.CanClaimDailyReward());
    for (V v : {V::Easy, V::Normal, V::Hard, V::Extreme})
        EXPECT_EQ(d.GetVersusModeTimesRemain(v), 10);
    EXPECT_EQ(d.Gold(), 0);
    EXPECT_EQ(d.CurrentDailyRewardDay(), 1);
    EXPECT_EQ(d.LastTimePlay(), Clock().Now());
    // Written, not just defaulted: the keys exist in the store.
    EXPECT_TRUE(Save().HasKey(K::VERSUS_EXTREME_REWARD_TIMES_KEY));
    // The reset writes zero for daily quests that were never touched, so the key exists although
    // nothing was bought.
    EXPECT_TRUE(Save().HasKey("QUEST_PROGRESS_DAILY_BUY_ONE_PACK"));
}

// One pair of times and whether starting at the second, after last playing at the first, should
// reset the day.
struct RolloverCase {
    const char* name;
    eng::DateTime last;
    eng::DateTime now;
    bool reset;
};

// Every row is checked twice: once through the bare date comparison and once through a whole start
// with that last play time in the store.
TEST_F(GameDataManagerTest, ResetOnlyOnALaterCalendarDate) {
    // The rows catch comparisons that look at only part of the date. From 31 March to 1 April the
    // day number falls, yet a reset is due; from 2 May back to 30 April it rises, yet none is.
    // Elapsed time does not matter either: one second over midnight is enough, and almost 24 hours
    // within one date is not.
    const std::vector<RolloverCase> cases = {
        {"same day, later", At(2026, 6, 10, 0, 0, 1), At(2026, 6, 10, 23, 59, 59), false},
        {"same day, earlier", At(2026, 6, 10, 20), At(2026, 6, 10, 8), false},
        {"next day, a second later", At(2026, 6, 10, 23, 59, 59), At(2026, 6, 11, 0, 0, 0), true},
        {"month end", At(2026, 3, 31, 22), At(2026, 4, 1, 1), true},
        {"year end", At(2026, 12, 31, 23), At(2027, 1, 1, 0), true},
        {"February of a common year", At(2027, 2, 28), At(2027, 3, 1), true},
        {"leap day", At(2028, 2, 28), At(2028, 2, 29), true},
        {"months ahead", At(2026, 1, 15), At(2026, 9, 2), true},
        {"clock back a day", At(2026, 6, 11), At(2026, 6, 10), false},
        {"clock back over a year end", At(2027, 1, 1), At(2026, 12, 31), false},
        {"later month of an earlier year", At(2027, 1, 20), At(2026, 12, 25), false},
        {"later day of an earlier month", At(2026, 5, 2), At(2026, 4, 30), false},
        {"never played", eng::DateTime::Min(), At(2026, 6, 10), true},
    };
    for (const RolloverCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameDataManager::CheckDayAfter(c.now, c.last), c.reset);

        // A new rig for every row, so nothing saved by the row before can decide the result.
        ProgressRig fresh;
        eng::SaveStore& save = fresh.tw.Save();
        save.SetDateTime(K::LAST_TIME_PLAY_KEY, c.last);
        // False and 4 are values a reset would replace with true and 10, so both outcomes can be
        // told apart. They must be stored before the start, which is when the check runs.
        save.SetBool(K::CAN_CLAIM_DAILY_REWARD_KEY, false);
        save.SetInt(K::VERSUS_NORMAL_REWARD_TIMES_KEY, 4);
        fresh.tw.Clock().Set(c.now);
        GameDataManager& d = fresh.StartData();
        EXPECT_EQ(d.CanClaimDailyReward(), c.reset);
        EXPECT_EQ(d.VersusNormalRewardTimes(), c.reset ? 10 : 4);
        EXPECT_EQ(d.LastTimePlay(), c.now) << "every start stores its time, even moved back";
    }
}

TEST_F(GameDataManagerTest, DayCheckRunsOncePerStart) {
    GameDataManager& d = rig.StartData();
    // Marked after the start, because the first start on an empty store resets the day and would
    // wipe the marks.
    MarkDay();
    Clock().Advance(3 * 86400);  // days pass while the app stays open
    rig.tw.World().RegisterScene("Other", [](eng::World&) {});
    // The manager has to outlive the scene change; the pointer comparison below confirms that the
    // same object is still in place.
    rig.tw.World().LoadScene("Other");
    rig.tw.StepFrames(2);
    rig.StartData();  // a copy from another scene is discarded without a check
    rig.tw.StepFrames(1);
    EXPECT_EQ(GameDataManager::Ins(), &d);
    EXPECT_FALSE(DayWasReset()) << "a day that begins in a run is noticed at the next start";

    // Without ending the first manager, the next StartData would only make another copy to be
    // discarded, and no day check would run.
    rig.Stop(d);
    rig.StartData();
    EXPECT_TRUE(DayWasReset());
}

TEST_F(GameDataManagerTest, NewDaySettingResetsEveryStartAndKeepsTheLastPlay) {
    const eng::DateTime last = Clock().Now();
    Save().SetDateTime(K::LAST_TIME_PLAY_KEY, last);
    // Two rounds show that the setting is not used up by the first start.
    for (int start = 0; start < 2; ++start) {
        MarkDay();
        // Moves the clock on, still short of a day, so a start that stored its own time would no
        // longer match the last play checked below.
        Clock().Advance(60);
        GameDataManager& d = rig.StartData(/*newDay=*/true);
        EXPECT_TRUE(DayWasReset()) << "start " << start;
        EXPECT_EQ(d.LastTimePlay(), last);
        // Ends this manager so that the next round is a real start.
        rig.Stop(d);
    }
}

TEST_F(GameDataManagerTest, ResetTouchesOnlyTheDailyState) {
    GameDataManager& d = rig.StartData();
    d.SetGold(1234);
    d.SetRuby(56);
    d.SetCurrentDailyRewardDay(5);
    d.SetTimeSpineFree(At(2026, 12, 22, 11));
    d.SetIsFirstTimesHome(false);
    // Each kind of quest gets one counter and one claim, so the reset can be seen to clear both
    // for dailies and neither for achievements.
    d.CompleteQuest(QuestID::DAILY_WIN_FIVE_GAMES, 4);
    d.ClaimQuest(QuestID::DAILY_WIN_ONE_GAME);
    d.CompleteQuest(QuestID::ACHIEVEMENT_WIN_20_VERSUS_HARD, 7);
    d.ClaimQuest(QuestID::ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE);
    // Closes the claim again after the first start opened it; the listener below depends on
    // finding it closed.
    MarkDay();
    // Starts as true so that the check for false also proves the listener ran.
    bool claimableWhenNotified = true;
    // The notification goes out before the claim is reopened, so a listener reading the flag here
    // still sees yesterday's state.
    d.OnNewDay.AddListener([&] { claimableWhenNotified = d.CanClaimDailyReward(); });

    d.ResetNewDay();

    EXPECT_FALSE(claimableWhenNotified) << "the other daily data resets first";
    EXPECT_TRUE(DayWasReset());
    EXPECT_EQ(d.GetQuestProgress(QuestID::DAILY_WIN_FIVE_GAMES), 0);
    EXPECT_FALSE(d.GetQuestClaimStatus(QuestID::DAILY_WIN_ONE_GAME));
    EXPECT_EQ(d.GetQuestProgress(QuestID::ACHIEVEMENT_WIN_20_VERSUS_HARD), 7);
    EXPECT_TRUE(d.GetQuestClaimStatus(QuestID::ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE));
    EXPECT_EQ(d.Gold(), 1234);
    EXPECT_EQ(d.Ruby(), 56);
    EXPECT_EQ(d.CurrentDailyRewardDay(), 5);
    EXPECT_EQ(d.TimeSpineFree(), At(2026, 12, 22, 11));
    EXPECT_FALSE(d.IsFirstTimesHome());
}

TEST_F(GameDataManagerTest, ATemplateStepJoinsTheFirstDayCheck) {
    int runs = 0;
    rig.tw.World().Instantiate(
        [&](eng::GameObject& go) {
            // The listener is added while the object is still being set up, before its first day
            // check; added after Instantiate returned, it would miss that check.
            go.AddComponent<GameDataManager>().OnNewDay.AddListener([&] { ++runs; });
        },
        "GameDataManager");
    // The check is over by the time Instantiate returns, with no frame stepped in between.
    EXPECT_EQ(runs, 1);
}

// Tries the limits each setter applies by writing one value and reading back what was kept.
TEST_F(GameDataManagerTest, WriteRules) {
    GameDataManager& d = rig.StartData();
    struct Case {
        const char* name;
        std::function<void(int)> write;
        std::function<int()> read;
        int written;
        int stored;
    };
    // Any reward day above 7 becomes 1 and is not taken modulo 7: day 12 gives 1, not 5. The
    // versus counters have a floor of 0 but no ceiling, so 12 stays although a reset gives 10.
    // Gold and ruby are stored exactly as written, negative values included.
    const std::vector<Case> cases = {
        {"reward day 7", [&](int v) { d.SetCurrentDailyRewardDay(v); },
         [&] { return d.CurrentDailyRewardDay(); }, 7, 7},
        {"reward day 8 wraps", [&](int v) { d.SetCurrentDailyRewardDay(v); },
         [&] { return d.CurrentDailyRewardDay(); }, 8, 1},
        {"reward day 12 wraps", [&](int v) { d.SetCurrentDailyRewardDay(v); },
         [&] { return d.CurrentDailyRewardDay(); }, 12, 1},
        {"easy -1", [&](int v) { d.SetVersusEasyRewardTimes(v); },
         [&] { return d.VersusEasyRewardTimes(); }, -1, 0},
        {"normal -5", [&](int v) { d.SetVersusNormalRewardTimes(v); },
         [&] { return d.VersusNormalRewardTimes(); }, -5, 0},
        {"hard -1", [&](int v) { d.SetVersusHardRewardTimes(v); },
         [&] { return d.VersusHardRewardTimes(); }, -1, 0},
        {"extreme INT_MIN", [&](int v) { d.SetVersusExtremeRewardTimes(v); },
         [&] { return d.VersusExtremeRewardTimes(); }, INT_MIN, 0},
        {"extreme 12 kept", [&](int v) { d.SetVersusExtremeRewardTimes(v); },
         [&] { return d.VersusExtremeRewardTimes(); }, 12, 12},
        {"gold negative kept", [&](int v) { d.SetGold(v); }, [&] { return d.Gold(); }, -50, -50},
        {"ruby negative kept", [&](int v) { d.SetRuby(v); }, [&] { return d.Ruby(); }, -3, -3},
        {"gold large kept", [&](int v) { d.SetGold(v); }, [&] { return d.Gold(); }, INT_MAX,
         INT_MAX},
    };
    for (const Case& c : cases) {
        c.write(c.written);
        EXPECT_EQ(c.read(), c.stored) << c.name;
    }
}

TEST_F(GameDataManagerTest, AddingToABalanceSaturatesInsteadOfWrapping) {
    GameDataManager& d = rig.StartData();
    // Adding 100 passes the limit by 95. Signed overflow is undefined in C++, so the sum has to be
    // limited before it is formed in an int.
    d.SetGold(INT_MAX - 5);
    d.AddGold(100);
    EXPECT_EQ(d.Gold(), INT_MAX);
    // The same limit at the other end: taking 10 away would go 9 below INT_MIN.
    d.SetRuby(INT_MIN + 1);
    d.AddRuby(-10);
    EXPECT_EQ(d.Ruby(), INT_MIN);
    d.SetGold(300);
    // Gives 300 - 500 = -200, so checking that the player can afford something is the caller's
    // task.
    d.AddGold(-500);
    EXPECT_EQ(d.Gold(), -200) << "spending is not clamped at 0";
}

TEST_F(GameDataManagerTest, BalanceNotificationsReachEveryListenerAndStopWhenRemoved) {
    GameDataManager& d = rig.StartData();
    std::vector<std::string> heard;
    const int header =
        d.OnGoldChange.AddListener([&] { heard.push_back("header " + std::to_string(d.Gold())); });
    // Declared before the listener is added, because the lambda needs its own id and AddListener
    // returns it only afterwards. The capture by reference lets the lambda see the final value.
    int once = 0;
    once = d.OnGoldChange.AddListener([&] {
        heard.push_back("once");
        d.OnGoldChange.RemoveListener(once);  // removing itself while notified is safe
    });
    d.OnRubyChange.AddListener([&] { heard.push_back("ruby " + std::to_string(d.Ruby())); });

    // The first change reaches both gold listeners in the order they were added. The second
    // reaches only the header, which reads 15, so listeners run after the new balance is in place.
    d.SetGold(10);
    d.AddGold(5);
    d.SetRuby(2);
    d.OnGoldChange.RemoveListener(header);
    // No gold listener is left, so this change must add nothing to the list.
    d.SetGold(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"header 10", "once", "header 15", "ruby 2"}));
}

TEST_F(GameDataManagerTest, QuestCountersAndClaimsUseTheQuestName) {
    GameDataManager& d = rig.StartData();
    d.CompleteQuest(QuestID::DAILY_WIN_ONE_GAME, 1);
    d.CompleteQuest(QuestID::DAILY_WIN_ONE_GAME, 1);
    EXPECT_EQ(d.GetQuestProgress(QuestID::DAILY_WIN_ONE_GAME), 2);
    // The key is a prefix plus the quest's name, so renaming a quest would cut it off from
    // progress already saved.
    EXPECT_EQ(Save().GetInt("QUEST_PROGRESS_DAILY_WIN_ONE_GAME", -1), 2);
    // The stored count is not capped at the target; the quest cards do that when they show it.
    d.CompleteQuest(QuestID::ACHIEVEMENT_WIN_20_VERSUS_EASY, 25);
    EXPECT_EQ(d.GetQuestProgress(QuestID::ACHIEVEMENT_WIN_20_VERSUS_EASY), 25)
        << "a counter may pass its target";
    // 25 plus INT_MAX would overflow, so the counter stays at the maximum.
    d.CompleteQuest(QuestID::ACHIEVEMENT_WIN_20_VERSUS_EASY, INT_MAX);
    EXPECT_EQ(d.GetQuestProgress(QuestID::ACHIEVEMENT_WIN_20_VERSUS_EASY), INT_MAX);

    EXPECT_FALSE(d.GetQuestClaimStatus(QuestID::DAILY_BUY_ONE_PACK));
    // The claim is recorded although this quest has no progress. The data object does not compare
    // with a target, so whoever calls it must do so first.
    d.ClaimQuest(QuestID::DAILY_BUY_ONE_PACK);
    EXPECT_TRUE(d.GetQuestClaimStatus(QuestID::DAILY_BUY_ONE_PACK));
    EXPECT_TRUE(Save().GetBool("QUEST_REWARD_STATUS_DAILY_BUY_ONE_PACK", false));

    eng::LogCapture log;
    // 99 matches no quest, so both writes below must be dropped and the read must give 0.
    const auto bogus = static_cast<QuestID>(99);
    d.CompleteQuest(bogus, 1);
    d.ClaimQuest(bogus);
    EXPECT_EQ(d.GetQuestProgress(bogus), 0);
    // If unknown ids were let through, they would all share one key made of the bare prefix.
    EXPECT_FALSE(Save().HasKey("QUEST_PROGRESS_")) << "no key without a quest name";
    EXPECT_FALSE(Save().HasKey("QUEST_REWARD_STATUS_"));
}

// Pairs the setter that stores when an offer was taken with the function that reports its time
// left, as member pointers, so one loop can test every offer alike. The duration is in seconds.
struct OfferClock {
    const char* name;
    void (GameDataManager::*set)(eng::DateTime);
    void (GameDataManager::*left)(const GameDataManager::TimeLeftCallback&) const;
    int duration;
};

TEST_F(GameDataManagerTest, EachOfferClockCountsDownItsDuration) {
    using G = GameDataManager;
    const std::vector<OfferClock> clocks = {
        {"spin", &G::SetTimeSpineFree, &G::GetTimeSpineLeft, 7200},
        {"free gold", &G::SetTimeGetFreeGold, &G::GetGoldFreeTimeLeft, 7200},
        {"free ruby", &G::SetTimeGetFreeRuby, &G::GetRubyFreeTimeLeft, 7200},
        {"gold for video", &G::SetTimeGetGoldAds, &G::GetGoldAdsTimeLeft, 180},
        {"ruby for video", &G::SetTimeGetRubyAds, &G::GetRubyAdsTimeLeft, 180},
        {"versus trial", &G::SetTimeGetFreeTrial, &G::GetFreeTrialTimeLeft, 600},
        {"training trial", &G::SetTraningFreeTrialTime, &G::GetFreeTrialTrainingTimeLeft, 600},
    };
    GameDataManager& d = rig.StartData();
    for (const OfferClock& c : clocks) {
        SCOPED_TRACE(c.name);
        auto left = [&] {
            // A marker that none of the checks expect. The callback has to run before the call
            // returns, or this number comes back and the check fails.
            int answer = 12345678;
            (d.*c.left)([&](int s) { answer = s; });
            return answer;
        };
        // Also catches a function that reads the wrong clock: offers earlier in the table were set
        // at this same time and would answer with their full duration.
        EXPECT_LT(left(), -1'000'000) << "never taken: available, far past";
        const eng::DateTime taken = Clock().Now();
        (d.*c.set)(taken);
        struct Step {
            std::int64_t after;
            int want;
        };
        // Covers both edges of the countdown. With 180 seconds the answers are 180, 179, 1, 0 and
        // -1, so it runs on below zero, and 0 or less means the offer is available.
        for (const Step s : {Step{0, c.duration}, Step{1, c.duration - 1}, Step{c.duration - 1, 1},
                             Step{c.duration, 0}, Step{c.duration + 1, -1}}) {
            Clock().Set(taken.AddSeconds(s.after));
            EXPECT_EQ(left(), s.want) << s.after << " s after";
        }
        // Thirty seconds before the offer was taken, a 180 second wait reads as 210.
        Clock().Set(taken.AddSeconds(-30));
        EXPECT_EQ(left(), c.duration + 30) << "clock moved back: more than the full duration";
        // Puts the clock back, so every row takes its offer at the same moment.
        Clock().Set(taken);
    }
}

TEST_F(GameDataManagerTest, SecondsLeftStaysInsideTheIntRange) {
    using G = GameDataManager;
    // The arguments are the present time, the time taken and the duration. The elapsed seconds are
    // cut to INT_MAX before being subtracted, which leaves 7200 - INT_MAX, still a valid int.
    EXPECT_EQ(G::SecondsLeft(eng::DateTime::Max(), eng::DateTime::Min(), 7200), 7200 - INT_MAX);
    // Here the elapsed time is hugely negative, so subtracting it would go far above the range and
    // the result is held at INT_MAX.
    EXPECT_EQ(G::SecondsLeft(eng::DateTime::Min(), eng::DateTime::Max(), 7200), INT_MAX)
        << "a clock far in the future must not overflow";
}

TEST_F(GameDataManagerTest, VersusRewardsByDifficulty) {
    struct Case {
        // Kept as an int so the table can also hold values outside the enum.
        int difficulty;
        int gold;
        int ruby;
    };
    // The last two rows, 4 and -1, lie outside the enum and fall back to 200 gold with no ruby.
    // That is the gold of difficulty 1 without its ruby.
    for (const Case c : {Case{0, 100, 0}, Case{1, 200, 1}, Case{2, 350, 3}, Case{3, 500, 5},
                         Case{4, 200, 0}, Case{-1, 200, 0}}) {
        const auto v = static_cast<VersusDifficult>(c.difficulty);
        EXPECT_EQ(GameDataManager::GetVersusGoldReward(v), c.gold) << c.difficulty;
        EXPECT_EQ(GameDataManager::GetVersusRubyReward(v), c.ruby) << c.difficulty;
    }
}

TEST_F(GameDataManagerTest, StoryRewardsByLevelIndex) {
    struct Case {
        int index;
        int gold;
        int ruby;
    };
    // The index counts from zero, so the pattern shows on index + 1. Index 2 is the 3rd level and
    // pays 350 and 2; index 8 is the 9th and pays 500 and 5. Every 9th level is also a 3rd one, so
    // the larger reward must win. INT_MAX is there because adding one to it would overflow.
    for (const Case c : {Case{0, 200, 0}, Case{1, 200, 0}, Case{2, 350, 2}, Case{5, 350, 2},
                         Case{8, 500, 5}, Case{11, 350, 2}, Case{17, 500, 5}, Case{26, 500, 5},
                         Case{9, 200, 0}, Case{INT_MAX, 200, 0}}) {
        EXPECT_EQ(GameDataManager::GetStoryModeGoldReward(c.index), c.gold) << c.index;
        EXPECT_EQ(GameDataManager::GetStoryModeGemReward(c.index), c.ruby) << c.index;
    }
}

TEST_F(GameDataManagerTest, VersusCountersGoDownToZeroAndNoFurther) {
    GameDataManager& d = rig.StartData();
    d.SetVersusHardRewardTimes(1);
    // The first call goes from 1 to 0 and the second must leave it there.
    d.ReduceVersusModeTimesRemain(V::Hard);
    d.ReduceVersusModeTimesRemain(V::Hard);
    EXPECT_EQ(d.GetVersusModeTimesRemain(V::Hard), 0);
    d.ReduceVersusModeTimesRemain(V::Extreme);
    EXPECT_EQ(d.VersusExtremeRewardTimes(), 9);
    EXPECT_EQ(d.VersusEasyRewardTimes(), 10);

    // Makes Easy differ from the other counters, now 10, 0 and 9, so the read below shows which
    // one was used.
    d.SetVersusEasyRewardTimes(6);
    const auto outside = static_cast<VersusDifficult>(9);
    // Reading and reducing treat an unknown difficulty differently: the read falls back to Easy,
    // while the reduction changes no counter. The checks that follow confirm this for all four.
    d.ReduceVersusModeTimesRemain(outside);
    EXPECT_EQ(d.GetVersusModeTimesRemain(outside), 6) << "reads the Easy counter, unchanged";
    EXPECT_EQ(d.VersusNormalRewardTimes(), 10);
    EXPECT_EQ(d.VersusHardRewardTimes(), 0);
    EXPECT_EQ(d.VersusExtremeRewardTimes(), 9);
}

}  // namespace
