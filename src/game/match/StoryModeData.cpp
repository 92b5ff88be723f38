/*
 * Keeps the story campaign as a table of maps and levels in memory, filled from the save store on
 * waking, and writes each new unlock or better star count back under its own key. Two current
 * indexes, counted from 0, pick the level that wins, boosts and quests apply to, while GameManager
 * is given numbers counted from 1. PlayLevel sets these indexes and NextLevel moves them on, so
 * WinMap and CheckQuest must run for a finished level before NextLevel does.
 */
#include "game/match/StoryModeData.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/match/GameManager.h"
#include "game/match/ModeLinks.h"
#include "platform/log/Log.h"
#include "platform/store/SaveStore.h"

// Raises both counts to at least 1 first: InitData casts them to sizes, and the index setters
// clamp to count - 1, which needs a range that is not negative. The table is filled before
// registering, so a reader coming through StoryLevelBoost finds the levels in place.
void StoryModeData::SingletonAwake() {
    mapCount = std::max(mapCount, 1);
    levelPerMapCount = std::max(levelPerMapCount, 1);
    InitData();
    StoryLevelBoost::Set(this);
}

void StoryModeData::SingletonDestroy() {
    // Clears the link only while it still points here, so another object registered since then
    // stays registered.
    if (StoryLevelBoost::Current() == this)
        StoryLevelBoost::Set(nullptr);
}

eng::SaveStore* StoryModeData::Store() const {
    return GetWorld().GetServices().save.get();
}

std::string StoryModeData::MapKey(int map) {
    return fmt::format("{}{}", storyModeMapKey, map);
}

// Map 0, level 3 gives "StoryModeLevelKey_StoryModeKey_0_3". The underscore between the numbers
// keeps map 1, level 12 apart from map 11, level 2. Changing the format would orphan progress
// already saved.
std::string StoryModeData::LevelUnlockKey(int map, int level) {
    return fmt::format("{}{}_{}_{}", storyModeLevelKey, unlockKey, map, level);
}

std::string StoryModeData::LevelStarKey(int map, int level) {
    return fmt::format("{}{}_{}_{}", storyModeLevelKey, starKey, map, level);
}

std::string StoryModeData::MapAchievement(int map) {
    if (map < 0 || map >= achievementMapCount)
        return {};
    return fmt::format("ACHIEVEMENT_CLEAR_MAP_{}_STORY_MODE", map + 1);
}

BoostType StoryModeData::LevelBoost(int levelIndex) {
    // The remainder of a negative number is negative in C++, so 3 is added and the remainder taken
    // again: -1 becomes 2, while 4 becomes 1 and gives Attack.
    switch (((levelIndex % 3) + 3) % 3) {
        case 0:
            return BoostType::Health;
        case 1:
            return BoostType::Attack;
        default:
            return BoostType::Sayan;
    }
}

void StoryModeData::InitData() {
    const eng::SaveStore* store = Store();
    if (!store)
        eng::Log::Warning("StoryModeData: no save store; progress is kept for this run only");
    // Replaces the whole table, so pointers handed out earlier by Level or MutableLevel become
    // invalid.
    Maps.assign(static_cast<std::size_t>(mapCount), {});
    for (int i = 0; i < mapCount; ++i) {
        MapData& map = Maps[static_cast<std::size_t>(i)];
        map.index = i;
        map.isUnlock = store ? store->GetBool(MapKey(i), i == 0) : i == 0;
        map.levels.assign(static_cast<std::size_t>(levelPerMapCount), {});
        for (int j = 0; j < levelPerMapCount; ++j) {
            LevelData& level = map.levels[static_cast<std::size_t>(j)];
            const bool first = i == 0 && j == 0;
            level.index = j;
            level.isUnlock = store ? store->GetBool(LevelUnlockKey(i, j), first) : first;
            // A store edited by hand may hold anything: stars stay within 0..3.
            level.star = std::clamp(store ? store->GetInt(LevelStarKey(i, j), 0) : 0, 0, 3);
            level.isBoosted = false;
        }
    }
}

// Checks against the real vector sizes, not the counts, so it returns null instead of reading past
// the end even while the table is still empty.
StoryModeData::LevelData* StoryModeData::MutableLevel(int map, int level) {
    if (map < 0 || map >= static_cast<int>(Maps.size()))
        return nullptr;
    auto& levels = Maps[static_cast<std::size_t>(map)].levels;
    if (level < 0 || level >= static_cast<int>(levels.size()))
        return nullptr;
    return &levels[static_cast<std::size_t>(level)];
}

const StoryModeData::LevelData* StoryModeData::Level(int map, int level) const {
    // Reuses the bounds checks of MutableLevel; the result is const again, so callers cannot
    // change the record through it.
    return const_cast<StoryModeData*>(this)->MutableLevel(map, level);
}

bool StoryModeData::IsMapUnlock(int map) const {
    return map >= 0 && map < static_cast<int>(Maps.size()) &&
           Maps[static_cast<std::size_t>(map)].isUnlock;
}

// Scans to the end instead of stopping at the first locked map: with maps 0 and 2 open and 1
// locked, it returns 2.
int StoryModeData::FrontierMap() const {
    int last = 0;
    for (const MapData& map : Maps) {
        if (map.isUnlock)
            last = map.index;
    }
    return last;
}

void StoryModeData::SetCurrentMapIndex(int index) {
    currentMapIndex_ = std::clamp(index, 0, mapCount - 1);
}

void StoryModeData::SetCurrentLevelIndex(int index) {
    currentLevelIndex_ = std::clamp(index, 0, levelPerMapCount - 1);
}

bool StoryModeData::IsCurrentMapUnlock() const {
    return IsMapUnlock(currentMapIndex_);
}

bool StoryModeData::IsCurrentLevelUnlock() const {
    const LevelData* level = Level(currentMapIndex_, currentLevelIndex_);
    return level && level->isUnlock;
}

bool StoryModeData::IsCurrentLevelBoosted() const {
    const LevelData* level = Level(currentMapIndex_, currentLevelIndex_);
    return level && level->isBoosted;
}

void StoryModeData::SetCurrentLevelBoosted(bool boosted) {
    SetLevelBoosted(currentMapIndex_, currentLevelIndex_, boosted);
}

void StoryModeData::SetLevelBoosted(int map, int level, bool boosted) {
    if (LevelData* data = MutableLevel(map, level))
        data->isBoosted = boosted;
}

// Expects indexes inside the campaign, which WinMap ensures by comparing with the counts before it
// calls.
void StoryModeData::Unlock(int map, int level) {
    if (LevelData* data = MutableLevel(map, level))
        data->isUnlock = true;
    if (eng::SaveStore* store = Store())
        store->SetBool(LevelUnlockKey(map, level), true);
}

void StoryModeData::UnlockMap(int map) {
    if (map >= 0 && map < static_cast<int>(Maps.size()))
        Maps[static_cast<std::size_t>(map)].isUnlock = true;
    if (eng::SaveStore* store = Store())
        store->SetBool(MapKey(map), true);
}

void StoryModeData::WinMap(int star) {
    const int m = currentMapIndex_;
    const int l = currentLevelIndex_;
    LevelData* level = MutableLevel(m, l);
    if (!level)
        return;
    star = std::clamp(star, 0, 3);  // more than three cannot be shown or saved sensibly
    // Only a better result is stored, so replaying a three-star level with one star changes
    // nothing.
    if (level->star < star) {
        level->star = star;
        if (eng::SaveStore* store = Store())
            store->SetInt(LevelStarKey(m, l), star);
    }
    // With 4 maps of 18 levels, winning level index 17 of map 0 opens map 1 and its level 0;
    // winning index 17 of map 3 leaves nothing to open.
    if (l < levelPerMapCount - 1) {
        Unlock(m, l + 1);
    } else if (m < mapCount - 1) {
        // The map and its first level carry separate marks under separate keys, so both must be
        // set.
        UnlockMap(m + 1);
        Unlock(m + 1, 0);
    }
}

// Moves the indexes without looking at the unlock marks. On the last level the indexes stay where
// they are and no match is set up.
bool StoryModeData::NextLevel() {
    if (currentLevelIndex_ < levelPerMapCount - 1) {
        ++currentLevelIndex_;
    } else if (currentMapIndex_ < mapCount - 1) {
        ++currentMapIndex_;
        currentLevelIndex_ = 0;
    } else {
        ModeLinks::ReportQuest("ACHIEVEMENT_CLEAR_MAP_4_STORY_MODE");
        return false;
    }
    GameManager::PlayStoryMode(currentMapIndex_ + 1, currentLevelIndex_ + 1);
    return true;
}

void StoryModeData::CheckQuest() {
    if (currentLevelIndex_ != levelPerMapCount - 1)
        return;
    const std::string quest = MapAchievement(currentMapIndex_);
    if (!quest.empty())
        ModeLinks::ReportQuest(quest);
}

// The match is set up from the clamped indexes, not from the arguments: with 4 maps, PlayLevel(9,
// 0) becomes map 4, level 1.
void StoryModeData::PlayLevel(int map, int level) {
    SetCurrentMapIndex(map - 1);
    SetCurrentLevelIndex(level - 1);
    GameManager::PlayStoryMode(currentMapIndex_ + 1, currentLevelIndex_ + 1);
}

StoryModeData::StoryLevel StoryModeData::CurrentStoryLevel() {
    if (const StoryModeData* story = Ins())
        return {story->CurrentMapIndex() + 1, story->CurrentLevelIndex() + 1};
    return {};
}

void StoryModeData::Play(int map, int level) {
    if (StoryModeData* story = Ins())
        story->PlayLevel(map, level);
    else
        GameManager::PlayStoryMode(map, level);
}
