// GameDataManager: the player's balances, daily state, offer clocks and quest counters, all kept
// in the save store, plus the once-per-start day check and the versus and story reward tables.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "game/match/VersusDifficult.h"
#include "game/progress/QuestID.h"
#include "game/ui/Singleton.h"
#include "platform/store/DateTime.h"
#include "platform/ui/Listeners.h"

namespace eng {
class SaveStore;
class WallClock;
}  // namespace eng

// One instance for the run of the app (a Singleton the boot keeps across scenes; see
// BootProgress). Every property reads the save store on each get and writes it on each set, so
// nothing is cached and nothing needs flushing. Dates come from the World's wall clock.
//
// The World's services must hold a save store and a clock; without them (logged when the
// manager wakes) reads give the defaults and writes are dropped. Main loop only.
class GameDataManager : public Singleton<GameDataManager> {
public:
    using TimeLeftCallback = std::function<void(int secondsLeft)>;

    static constexpr int versusRewardTimesPerDay = 10;

    // Set by the template before the manager wakes: every start runs the daily reset without
    // looking at the clock (and leaves the last-play date alone).
    bool NewDay = false;
    // Matches won in this run of the app; never saved.
    int MatchPlayed = 0;

    // Run after every write of Gold / Ruby. Subscribers remove their listener when they go.
    eng::ui::Listeners<> OnGoldChange;
    eng::ui::Listeners<> OnRubyChange;
    // The first step of the daily reset, for data that keeps its own daily keys (the survival
    // chances). Add to it in the manager's template, before it wakes, to be part of the day
    // check of this start.
    eng::ui::Listeners<> OnNewDay;

    // The daily quests the reset clears, in order: by default every DAILY_ quest. The owner of
    // the quest lists replaces it with its daily list.
    std::vector<QuestID> dailyQuests;

    GameDataManager();

    // Balances: stored as written, never clamped (callers check a price is covered before they
    // subtract). AddGold/AddRuby write the sum, saturated at the int range.
    int Gold() const;
    void SetGold(int value);
    void AddGold(int delta);
    int Ruby() const;
    void SetRuby(int value);
    void AddRuby(int delta);

    eng::DateTime LastTimePlay() const;
    void SetLastTimePlay(eng::DateTime value);

    // The offer clocks: when each offer was last taken (the minimum date when never).
    eng::DateTime TimeSpineFree() const;
    void SetTimeSpineFree(eng::DateTime value);
    eng::DateTime TimeGetFreeGold() const;
    void SetTimeGetFreeGold(eng::DateTime value);
    eng::DateTime TimeGetFreeRuby() const;
    void SetTimeGetFreeRuby(eng::DateTime value);
    eng::DateTime TimeGetGoldAds() const;
    void SetTimeGetGoldAds(eng::DateTime value);
    eng::DateTime TimeGetRubyAds() const;
    void SetTimeGetRubyAds(eng::DateTime value);
    eng::DateTime TimeGetFreeTrial() const;
    void SetTimeGetFreeTrial(eng::DateTime value);
    eng::DateTime TraningFreeTrialTime() const;
    void SetTraningFreeTrialTime(eng::DateTime value);

    // Day 1..7 of the daily-reward cycle; a write of 8 or more stores 1.
    int CurrentDailyRewardDay() const;
    void SetCurrentDailyRewardDay(int value);
    bool CanClaimDailyReward() const;
    void SetCanClaimDailyReward(bool value);
    int CurrentDailyRewardCombo() const;
    void SetCurrentDailyRewardCombo(int value);

    // Rewarded versus wins left today; a negative write stores 0.
    int VersusEasyRewardTimes() const;
    void SetVersusEasyRewardTimes(int value);
    int VersusNormalRewardTimes() const;
    void SetVersusNormalRewardTimes(int value);
    int VersusHardRewardTimes() const;
    void SetVersusHardRewardTimes(int value);
    int VersusExtremeRewardTimes() const;
    void SetVersusExtremeRewardTimes(int value);

    bool IsFirstTimesPlayed() const;
    void SetIsFirstTimesPlayed(bool value);
    bool IsFirstTimesWin() const;
    void SetIsFirstTimesWin(bool value);
    bool IsFirstTimesHome() const;
    void SetIsFirstTimesHome(bool value);

    // Quest storage. CompleteQuest adds `value` to the counter (no upper bound, saturated at the
    // int range). A QuestID outside the enumeration reads 0 / false and is never written
    // (logged).
    int GetQuestProgress(QuestID questId) const;
    void CompleteQuest(QuestID questId, int value);
    bool GetQuestClaimStatus(QuestID questId) const;
    void ClaimQuest(QuestID questId);

    // Seconds until each offer is available again (0 or less: available now), given to
    // `onDone` before the call returns. A null callback is ignored.
    void GetTimeSpineLeft(const TimeLeftCallback& onDone) const;
    void GetGoldFreeTimeLeft(const TimeLeftCallback& onDone) const;
    void GetRubyFreeTimeLeft(const TimeLeftCallback& onDone) const;
    void GetGoldAdsTimeLeft(const TimeLeftCallback& onDone) const;
    void GetRubyAdsTimeLeft(const TimeLeftCallback& onDone) const;
    void GetFreeTrialTimeLeft(const TimeLeftCallback& onDone) const;
    void GetFreeTrialTrainingTimeLeft(const TimeLeftCallback& onDone) const;
    // duration − whole seconds from `since` to `now`, kept inside the int range: a clock never
    // set is far in the past (a large negative answer), one set in the future (the device clock
    // moved back) answers more than the full duration.
    static int SecondsLeft(eng::DateTime now, eng::DateTime since, int duration);

    // Reward tables. Versus: Easy 100 gold 0 ruby, Normal 200/1, Hard 350/3, Extreme 500/5; any
    // other value 200 gold, 0 ruby. Story, by the level's 0-based index in its map: every ninth
    // level is a big boss (500 gold, 5 ruby), otherwise every third a mini boss (350, 2),
    // otherwise 200 gold and no ruby.
    static int GetVersusGoldReward(VersusDifficult difficult);
    static int GetVersusRubyReward(VersusDifficult difficult);
    static int GetStoryModeGoldReward(int levelIndex);
    static int GetStoryModeGemReward(int levelIndex);
    // The counter of Normal, Hard or Extreme; any other value reads the Easy counter.
    int GetVersusModeTimesRemain(VersusDifficult difficult) const;
    // One less for that difficulty, never below 0; a value outside the four changes nothing.
    void ReduceVersusModeTimesRemain(VersusDifficult difficult);

    // True when `compare`'s calendar date lies strictly before `current`'s; times of day are
    // ignored.
    static bool CheckDayAfter(eng::DateTime current, eng::DateTime compare);
    // The day check (run once when the manager wakes): with NewDay the daily reset and nothing
    // else; otherwise the reset when today is a later date than the last play, and today stored
    // as the last play either way.
    void InitData();
    // OnNewDay, today's daily reward claimable, the combo back to 0, the versus counters back to
    // 10, the daily quests cleared. Balances, the reward day, the offer clocks and the first-time
    // flags stay.
    void ResetNewDay();
    // Progress 0 and unclaimed for every quest of `dailyQuests`.
    void ResetAllDailyQuest();

    // The current local time of the World's clock (the minimum date without one).
    eng::DateTime Now() const;

protected:
    void SingletonAwake() override;

private:
    int ReadInt(std::string_view key, int def) const;
    void WriteInt(std::string_view key, int value);
    bool ReadBool(std::string_view key, bool def) const;
    void WriteBool(std::string_view key, bool value);
    eng::DateTime ReadDate(std::string_view key) const;
    void WriteDate(std::string_view key, eng::DateTime value);
    void TimeLeft(std::string_view clockKey, int duration, const TimeLeftCallback& onDone) const;

    eng::SaveStore* save_ = nullptr;
    const eng::WallClock* clock_ = nullptr;
};
