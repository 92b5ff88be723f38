/*
 * Keeps the player's balances, daily state, quest progress and offer clocks in the save store,
 * going to the store on each read and write instead of holding copies. SingletonAwake fetches the
 * store and clock and then runs InitData, which compares today's date with the last play date and
 * resets the daily values when a new day has begun. Without a store, reads give their defaults and
 * writes are lost; without a clock, the time is the minimum date. An offer clock saves a start
 * moment, from which the time left is worked out on demand.
 */
#include "game/progress/GameDataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "game/progress/Constants.h"
#include "game/progress/DataKeys.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"
#include "platform/store/SaveStore.h"
#include "platform/store/WallClock.h"

namespace {

using K = DataKeys;

// Saturates instead of wrapping: 3000000000 becomes 2147483647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Widening the first operand makes the sum 64-bit, so 2147483600 + 100 gives 2147483647 rather
// than overflowing, which is undefined for int.
int SaturatingAdd(int a, int b) {
    return ClampToInt(static_cast<std::int64_t>(a) + b);
}

// Joins the prefix to the quest's name, so the name is part of the saved key and changing it would
// orphan stored progress. A quest with an empty name yields nothing; without that check all such
// values would share the bare prefix as their key.
std::optional<std::string> QuestKey(std::string_view prefix, QuestID id) {
    const std::string_view name = ToString(id);
    if (name.empty()) {
        eng::Log::Error("GameDataManager: quest {} is not a quest", static_cast<int>(id));
        return std::nullopt;
    }
    std::string key(prefix);
    key += name;
    return key;
}

// Gives nothing for a value outside the four cases, so ReduceVersusModeTimesRemain then changes no
// counter.
std::optional<std::string_view> VersusKey(VersusDifficult d) {
    switch (d) {
        case VersusDifficult::Easy:
            return K::VERSUS_EASY_REWARD_TIMES_KEY;
        case VersusDifficult::Normal:
            return K::VERSUS_NORMAL_REWARD_TIMES_KEY;
        case VersusDifficult::Hard:
            return K::VERSUS_HARD_REWARD_TIMES_KEY;
        case VersusDifficult::Extreme:
            return K::VERSUS_EXTREME_REWARD_TIMES_KEY;
    }
    return std::nullopt;
}

}  // namespace

// Collected here, before SingletonAwake, because InitData may already need the list to reset the
// daily quests.
GameDataManager::GameDataManager() {
    for (QuestID id : AllQuests()) {
        if (TypeOf(id) == QuestType::DailyQuest)
            dailyQuests.push_back(id);
    }
}

// Both pointers are borrowed from the services and either may be null. InitData comes last because
// it reads and writes through them.
void GameDataManager::SingletonAwake() {
    eng::Services& services = GetWorld().GetServices();
    save_ = services.save.get();
    clock_ = services.clock.get();
    if (!save_)
        eng::Log::Error("GameDataManager: no save store; nothing will be kept");
    if (!clock_)
        eng::Log::Error("GameDataManager: no wall clock; days and offer clocks stand still");
    InitData();
}

// --- store access ---------------------------------------------------------------------------

int GameDataManager::ReadInt(std::string_view key, int def) const {
    return save_ ? save_->GetInt(key, def) : def;
}

void GameDataManager::WriteInt(std::string_view key, int value) {
    if (save_)
        save_->SetInt(key, value);
}

bool GameDataManager::ReadBool(std::string_view key, bool def) const {
    return save_ ? save_->GetBool(key, def) : def;
}

void GameDataManager::WriteBool(std::string_view key, bool value) {
    if (save_)
        save_->SetBool(key, value);
}

eng::DateTime GameDataManager::ReadDate(std::string_view key) const {
    return save_ ? save_->GetDateTime(key) : eng::DateTime::Min();
}

void GameDataManager::WriteDate(std::string_view key, eng::DateTime value) {
    if (save_)
        save_->SetDateTime(key, value);
}

eng::DateTime GameDataManager::Now() const {
    return clock_ ? clock_->Now() : eng::DateTime::Min();
}

// --- balances -------------------------------------------------------------------------------

int GameDataManager::Gold() const {
    return ReadInt(K::GOLD_KEY, 0);
}

// Writes before notifying, so a listener that calls Gold() sees the new balance. The event fires
// even when the value is unchanged.
void GameDataManager::SetGold(int value) {
    WriteInt(K::GOLD_KEY, value);
    OnGoldChange.Invoke();
}

// A negative delta lowers the balance. The sum stops at the int limits but not at zero, so a
// caller that spends has to check the balance first.
void GameDataManager::AddGold(int delta) {
    SetGold(SaturatingAdd(Gold(), delta));
}

int GameDataManager::Ruby() const {
    return ReadInt(K::RUBY_KEY, 0);
}

void GameDataManager::SetRuby(int value) {
    WriteInt(K::RUBY_KEY, value);
    OnRubyChange.Invoke();
}

void GameDataManager::AddRuby(int delta) {
    SetRuby(SaturatingAdd(Ruby(), delta));
}

// --- dates ----------------------------------------------------------------------------------

eng::DateTime GameDataManager::LastTimePlay() const {
    return ReadDate(K::LAST_TIME_PLAY_KEY);
}
void GameDataManager::SetLastTimePlay(eng::DateTime value) {
    WriteDate(K::LAST_TIME_PLAY_KEY, value);
}
eng::DateTime GameDataManager::TimeSpineFree() const {
    return ReadDate(K::FREE_SPIN_TIME_KEY);
}
void GameDataManager::SetTimeSpineFree(eng::DateTime value) {
    WriteDate(K::FREE_SPIN_TIME_KEY, value);
}
eng::DateTime GameDataManager::TimeGetFreeGold() const {
    return ReadDate(K::FREE_GOLD_TIME_KEY);
}
void GameDataManager::SetTimeGetFreeGold(eng::DateTime value) {
    WriteDate(K::FREE_GOLD_TIME_KEY, value);
}
eng::DateTime GameDataManager::TimeGetFreeRuby() const {
    return ReadDate(K::FREE_RUBY_TIME_KEY);
}
void GameDataManager::SetTimeGetFreeRuby(eng::DateTime value) {
    WriteDate(K::FREE_RUBY_TIME_KEY, value);
}
eng::DateTime GameDataManager::TimeGetGoldAds() const {
    return ReadDate(K::FREE_GOLD_ADS_TIME_KEY);
}
void GameDataManager::SetTimeGetGoldAds(eng::DateTime value) {
    WriteDate(K::FREE_GOLD_ADS_TIME_KEY, value);
}
eng::DateTime GameDataManager::TimeGetRubyAds() const {
    return ReadDate(K::FREE_RUBY_ADS_TIME_KEY);
}
void GameDataManager::SetTimeGetRubyAds(eng::DateTime value) {
    WriteDate(K::FREE_RUBY_ADS_TIME_KEY, value);
}
eng::DateTime GameDataManager::TimeGetFreeTrial() const {
    return ReadDate(K::FREE_TRIAL_TIME_KEY);
}
void GameDataManager::SetTimeGetFreeTrial(eng::DateTime value) {
    WriteDate(K::FREE_TRIAL_TIME_KEY, value);
}
eng::DateTime GameDataManager::TraningFreeTrialTime() const {
    return ReadDate(K::TRAINING_FREE_TRIAL_TIME_KEY);
}
void GameDataManager::SetTraningFreeTrialTime(eng::DateTime value) {
    WriteDate(K::TRAINING_FREE_TRIAL_TIME_KEY, value);
}

// --- daily state ----------------------------------------------------------------------------

int GameDataManager::CurrentDailyRewardDay() const {
    return ReadInt(K::CURRENT_DAILY_REWARD_DAY_KEY, 1);
}
// Keeps the cycle at seven days: 8 or more is stored as 1, and lower values are stored as given.
void GameDataManager::SetCurrentDailyRewardDay(int value) {
    WriteInt(K::CURRENT_DAILY_REWARD_DAY_KEY, value >= 8 ? 1 : value);
}
bool GameDataManager::CanClaimDailyReward() const {
    return ReadBool(K::CAN_CLAIM_DAILY_REWARD_KEY, false);
}
void GameDataManager::SetCanClaimDailyReward(bool value) {
    WriteBool(K::CAN_CLAIM_DAILY_REWARD_KEY, value);
}
int GameDataManager::CurrentDailyRewardCombo() const {
    return ReadInt(K::CURRENT_DAILY_REWARD_COMBO_KEY, 0);
}
void GameDataManager::SetCurrentDailyRewardCombo(int value) {
    WriteInt(K::CURRENT_DAILY_REWARD_COMBO_KEY, value);
}

// An unset counter reads as the full daily allowance, and the setter floors at zero; the other
// three difficulties work the same way.
int GameDataManager::VersusEasyRewardTimes() const {
    return ReadInt(K::VERSUS_EASY_REWARD_TIMES_KEY, versusRewardTimesPerDay);
}
void GameDataManager::SetVersusEasyRewardTimes(int value) {
    WriteInt(K::VERSUS_EASY_REWARD_TIMES_KEY, std::max(value, 0));
}
int GameDataManager::VersusNormalRewardTimes() const {
    return ReadInt(K::VERSUS_NORMAL_REWARD_TIMES_KEY, versusRewardTimesPerDay);
}
void GameDataManager::SetVersusNormalRewardTimes(int value) {
    WriteInt(K::VERSUS_NORMAL_REWARD_TIMES_KEY, std::max(value, 0));
}
int GameDataManager::VersusHardRewardTimes() const {
    return ReadInt(K::VERSUS_HARD_REWARD_TIMES_KEY, versusRewardTimesPerDay);
}
void GameDataManager::SetVersusHardRewardTimes(int value) {
    WriteInt(K::VERSUS_HARD_REWARD_TIMES_KEY, std::max(value, 0));
}
int GameDataManager::VersusExtremeRewardTimes() const {
    return ReadInt(K::VERSUS_EXTREME_REWARD_TIMES_KEY, versusRewardTimesPerDay);
}
void GameDataManager::SetVersusExtremeRewardTimes(int value) {
    WriteInt(K::VERSUS_EXTREME_REWARD_TIMES_KEY, std::max(value, 0));
}

// The default is true, so an empty profile counts as a first time until false is stored. The win
// and home flags follow the same rule.
bool GameDataManager::IsFirstTimesPlayed() const {
    return ReadBool(K::IS_FIRST_TIME_PLAY_KEY, true);
}
void GameDataManager::SetIsFirstTimesPlayed(bool value) {
    WriteBool(K::IS_FIRST_TIME_PLAY_KEY, value);
}
bool GameDataManager::IsFirstTimesWin() const {
    return ReadBool(K::IS_FIRST_TIME_WIN_KEY, true);
}
void GameDataManager::SetIsFirstTimesWin(bool value) {
    WriteBool(K::IS_FIRST_TIME_WIN_KEY, value);
}
bool GameDataManager::IsFirstTimesHome() const {
    return ReadBool(K::IS_FIRST_TIME_HOME, true);
}
void GameDataManager::SetIsFirstTimesHome(bool value) {
    WriteBool(K::IS_FIRST_TIME_HOME, value);
}

// --- quests ---------------------------------------------------------------------------------

int GameDataManager::GetQuestProgress(QuestID questId) const {
    const auto key = QuestKey(K::QUEST_PROGRESS_KEY, questId);
    return key ? ReadInt(*key, 0) : 0;
}

// Adds value to the progress instead of marking the quest done, and saturates at the int limits.
// It neither checks a target nor touches the claimed flag.
void GameDataManager::CompleteQuest(QuestID questId, int value) {
    if (const auto key = QuestKey(K::QUEST_PROGRESS_KEY, questId))
        WriteInt(*key, SaturatingAdd(ReadInt(*key, 0), value));
}

bool GameDataManager::GetQuestClaimStatus(QuestID questId) const {
    const auto key = QuestKey(K::QUEST_REWARD_STATUS_KEY, questId);
    return key ? ReadBool(*key, false) : false;
}

// Only sets the flag; paying the reward is up to the caller, which has to read GetQuestClaimStatus
// first, as a second call here goes unnoticed.
void GameDataManager::ClaimQuest(QuestID questId) {
    if (const auto key = QuestKey(K::QUEST_REWARD_STATUS_KEY, questId))
        WriteBool(*key, true);
}

// --- offer clocks ---------------------------------------------------------------------------

int GameDataManager::SecondsLeft(eng::DateTime now, eng::DateTime since, int duration) {
    // The elapsed time saturates at the int range; the answer is worked out wide, as a clock
    // set far ahead of `now` would otherwise overflow `duration - elapsed`.
    const int elapsed = ClampToInt(now.SecondsSince(since));
    // Counts down through zero: a duration of 7200 with 7000 elapsed gives 200, and with 7300
    // gives -100. A start far ahead of now saturates elapsed at -2147483648; 7200 minus that is
    // 2147490848, which is clamped to 2147483647.
    return ClampToInt(static_cast<std::int64_t>(duration) - elapsed);
}

// Calls back before returning, and an empty callback skips even the reads. The result is not cut
// off at zero, so receivers must take zero or less as time up. With a running wall clock, an offer
// clock never set reads as the minimum date and comes out far below zero.
void GameDataManager::TimeLeft(std::string_view clockKey, int duration,
                               const TimeLeftCallback& onDone) const {
    if (onDone)
        onDone(SecondsLeft(Now(), ReadDate(clockKey), duration));
}

void GameDataManager::GetTimeSpineLeft(const TimeLeftCallback& onDone) const {
    TimeLeft(K::FREE_SPIN_TIME_KEY, Constants::FREE_REWARD_COUNT_DOWN_TIME, onDone);
}
void GameDataManager::GetGoldFreeTimeLeft(const TimeLeftCallback& onDone) const {
    TimeLeft(K::FREE_GOLD_TIME_KEY, Constants::FREE_REWARD_COUNT_DOWN_TIME, onDone);
}
void GameDataManager::GetRubyFreeTimeLeft(const TimeLeftCallback& onDone) const {
    TimeLeft(K::FREE_RUBY_TIME_KEY, Constants::FREE_REWARD_COUNT_DOWN_TIME, onDone);
}
void GameDataManager::GetGoldAdsTimeLeft(const TimeLeftCallback& onDone) const {
    TimeLeft(K::FREE_GOLD_ADS_TIME_KEY, Constants::FREE_REWARD_ADS_COUNT_DOWN_TIME, onDone);
}
void GameDataManager::GetRubyAdsTimeLeft(const TimeLeftCallback& onDone) const {
    TimeLeft(K::FREE_RUBY_ADS_TIME_KEY, Constants::FREE_REWARD_ADS_COUNT_DOWN_TIME, onDone);
}
void GameDataManager::GetFreeTrialTimeLeft(const TimeLeftCallback& onDone) const {
    TimeLeft(K::FREE_TRIAL_TIME_KEY, Constants::FREE_TRIAL_COUNT_DOWN_TIME, onDone);
}
void GameDataManager::GetFreeTrialTrainingTimeLeft(const TimeLeftCallback& onDone) const {
    TimeLeft(K::TRAINING_FREE_TRIAL_TIME_KEY, Constants::FREE_TRIAL_COUNT_DOWN_TIME, onDone);
}

// --- reward tables --------------------------------------------------------------------------

int GameDataManager::GetVersusGoldReward(VersusDifficult difficult) {
    switch (difficult) {
        case VersusDifficult::Easy:
            return 100;
        case VersusDifficult::Normal:
            return 200;
        case VersusDifficult::Hard:
            return 350;
        case VersusDifficult::Extreme:
            return 500;
    }
    // Reached only by a value outside the four cases, which pays like Normal.
    return 200;
}

int GameDataManager::GetVersusRubyReward(VersusDifficult difficult) {
    switch (difficult) {
        case VersusDifficult::Normal:
        case VersusDifficult::Hard:
        case VersusDifficult::Extreme:
            // Depends on the enumerator's number: 2 gives 3 and 3 gives 5, so renumbering the enum
            // changes what players are paid.
            return 2 * static_cast<int>(difficult) - 1;
        case VersusDifficult::Easy:
            break;
    }
    return 0;
}

namespace {

enum class LevelKind { Normal, MiniBoss, BigBoss };

// Indexes start at 0, so 1 is added before testing: index 2 is level 3, a mini boss, and index 8
// is level 9, a big boss. The 9 test goes first because every multiple of 9 is also a multiple of
// 3. The sum is 64-bit so that the largest int index cannot overflow.
LevelKind StoryLevelKind(int levelIndex) {
    const std::int64_t n = static_cast<std::int64_t>(levelIndex) + 1;
    if (n % 9 == 0)
        return LevelKind::BigBoss;
    if (n % 3 == 0)
        return LevelKind::MiniBoss;
    return LevelKind::Normal;
}

}  // namespace

int GameDataManager::GetStoryModeGoldReward(int levelIndex) {
    switch (StoryLevelKind(levelIndex)) {
        case LevelKind::BigBoss:
            return Constants::GOLD_WIN_STORY_MODE_BIG_BOSS;
        case LevelKind::MiniBoss:
            return Constants::GOLD_WIN_STORY_MODE_MINI_BOSS;
        case LevelKind::Normal:
            break;
    }
    return Constants::GOLD_WIN_STORY_MODE_NORMAL;
}

int GameDataManager::GetStoryModeGemReward(int levelIndex) {
    switch (StoryLevelKind(levelIndex)) {
        case LevelKind::BigBoss:
            return Constants::GEM_WIN_STORY_MODE_BIG_BOSS;
        case LevelKind::MiniBoss:
            return Constants::GEM_WIN_STORY_MODE_MINI_BOSS;
        case LevelKind::Normal:
            break;
    }
    return 0;
}

int GameDataManager::GetVersusModeTimesRemain(VersusDifficult difficult) const {
    switch (difficult) {
        case VersusDifficult::Normal:
            return VersusNormalRewardTimes();
        case VersusDifficult::Hard:
            return VersusHardRewardTimes();
        case VersusDifficult::Extreme:
            return VersusExtremeRewardTimes();
        case VersusDifficult::Easy:
            break;
    }
    return VersusEasyRewardTimes();
}

void GameDataManager::ReduceVersusModeTimesRemain(VersusDifficult difficult) {
    const std::optional<std::string_view> key = VersusKey(difficult);
    if (!key)
        return;
    // An unset counter starts from the full allowance, so with 10 a day the first call stores 9;
    // at 0 it stays 0.
    WriteInt(*key, std::max(ReadInt(*key, versusRewardTimesPerDay) - 1, 0));
}

// --- days -----------------------------------------------------------------------------------

bool GameDataManager::CheckDayAfter(eng::DateTime current, eng::DateTime compare) {
    // True when compare falls on an earlier calendar date than current. The first part that
    // differs decides: for 31 December 2023 against 1 January 2024 the year settles it, although
    // month and day are larger. Hours are ignored, so going from 23:59 to 00:01 is a new day, and
    // a clock set back gives false.
    if (compare.Year() != current.Year())
        return compare.Year() < current.Year();
    if (compare.Month() != current.Month())
        return compare.Month() < current.Month();
    return compare.Day() < current.Day();
}

void GameDataManager::InitData() {
    // Forces a reset whatever the date, and leaves the last play date alone.
    if (NewDay) {
        ResetNewDay();
        return;
    }
    const eng::DateTime now = Now();
    // The test must come before the date is stored, or the stored date would equal today and no
    // new day would be noticed.
    if (CheckDayAfter(now, LastTimePlay()))
        ResetNewDay();
    SetLastTimePlay(now);
}

// OnNewDay fires before anything is reset, so listeners still see the previous day's counters. The
// calendar day is left alone: a claim moves it on, so a missed day does not lose the player's
// place.
void GameDataManager::ResetNewDay() {
    OnNewDay.Invoke();
    SetCanClaimDailyReward(true);
    SetCurrentDailyRewardCombo(0);
    SetVersusEasyRewardTimes(versusRewardTimesPerDay);
    SetVersusNormalRewardTimes(versusRewardTimesPerDay);
    SetVersusHardRewardTimes(versusRewardTimesPerDay);
    SetVersusExtremeRewardTimes(versusRewardTimesPerDay);
    ResetAllDailyQuest();
}

// Clears progress and claimed flag together, as a flag left from yesterday would keep the quest
// marked claimed while its progress starts again at 0. Quests of other types keep both.
void GameDataManager::ResetAllDailyQuest() {
    for (QuestID id : dailyQuests) {
        const auto progress = QuestKey(K::QUEST_PROGRESS_KEY, id);
        const auto claimed = QuestKey(K::QUEST_REWARD_STATUS_KEY, id);
        if (!progress || !claimed)
            continue;
        WriteInt(*progress, 0);
        WriteBool(*claimed, false);
    }
}
