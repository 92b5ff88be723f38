// StoryModeData: the story campaign's progress — maps and levels that unlock one after another,
// the best stars of every level, the one-match boost of a level — and the level being played.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/StoryLevelBoost.h"
#include "game/match/BoostType.h"
#include "game/ui/Singleton.h"

namespace eng {
class SaveStore;
}

// One instance for the whole run (the first wins; the template sets needDontDestroy and the two
// counts before it wakes). When it wakes it loads the progress from the World's save store and
// registers as the StoryLevelBoost; without a save store it keeps the defaults in memory (logged).
// Unlocks and stars are saved key by key the moment they change; the current map and level and
// the boost marks live in memory only. Main loop only.
class StoryModeData : public Singleton<StoryModeData>, public StoryLevelBoost {
public:
    struct LevelData {
        int index = 0;
        bool isUnlock = false;
        int star = 0;  // best stars, 0 to 3
        bool isBoosted = false;
    };
    struct MapData {
        int index = 0;
        bool isUnlock = false;
        std::vector<LevelData> levels;
    };

    static constexpr std::string_view storyModeMapKey = "StoryModeMapKey_";
    static constexpr std::string_view storyModeLevelKey = "StoryModeLevelKey_";
    static constexpr std::string_view starKey = "StoryModeStar";
    static constexpr std::string_view unlockKey = "StoryModeKey";
    // Maps with a clear achievement (the first six); the last map's end reports the map-4 one.
    static constexpr int achievementMapCount = 6;

    // Set before waking; the records exist for 4 maps of 18 levels.
    int mapCount = 4;
    int levelPerMapCount = 18;

    std::vector<MapData> Maps;

    int MapCount() const { return mapCount; }
    int LevelPerMapCount() const { return levelPerMapCount; }
    int CurrentMapIndex() const { return currentMapIndex_; }
    int CurrentLevelIndex() const override { return currentLevelIndex_; }
    // Clamped to the valid indexes.
    void SetCurrentMapIndex(int index);
    void SetCurrentLevelIndex(int index);
    bool IsCurrentMapUnlock() const;
    bool IsCurrentLevelUnlock() const;
    bool IsCurrentLevelBoosted() const override;
    void SetCurrentLevelBoosted(bool boosted);
    void ClearCurrentLevelBoost() override { SetCurrentLevelBoosted(false); }

    // Marks level (map, level) boosted, indexes from 0; out of range does nothing.
    void SetLevelBoosted(int map, int level, bool boosted);
    // The level's data, or null outside the campaign (indexes from 0).
    const LevelData* Level(int map, int level) const;
    bool IsMapUnlock(int map) const;
    // The last unlocked map (0 when none is).
    int FrontierMap() const;

    // Builds Maps from the saved keys (defaults: map 0 and its level 0 open, no stars).
    void InitData();
    // Records a win of the current level with `star` stars (at most 3): keeps the best stars
    // and unlocks the next level, or the next map and its first level after a map's last level.
    void WinMap(int star);
    // Moves to the next level and sets its match up; false on the campaign's last level (which
    // reports the last map's achievement).
    bool NextLevel();
    // After a win: the clear achievement of the current map when its last level was played.
    void CheckQuest();
    // Sets a story match of (map, level), both counted from 1, up in GameManager and makes it the
    // current level (clamped).
    void PlayLevel(int map, int level);

    // The boost of a level by its index within the map: health, attack, full mana in turn.
    static BoostType LevelBoost(int levelIndex);
    // Save keys, indexes from 0.
    static std::string MapKey(int map);
    static std::string LevelUnlockKey(int map, int level);
    static std::string LevelStarKey(int map, int level);
    // The quest name of a map's clear achievement ("ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE" for 0);
    // empty for maps without one.
    static std::string MapAchievement(int map);

    // The story level being set up or played, counted from 1, as the in-match panel reads it;
    // {0, 0} when no story data exists.
    struct StoryLevel {
        int map = 0;
        int level = 0;
    };
    static StoryLevel CurrentStoryLevel();
    // Map 1's first four levels open with the instruction of the button they introduce.
    static bool HasInstruction(int map, int level) { return map == 1 && level >= 1 && level <= 4; }
    // PlayLevel on the live instance, or only GameManager::PlayStoryMode without one.
    static void Play(int map, int level);

protected:
    void SingletonAwake() override;
    void SingletonDestroy() override;

private:
    LevelData* MutableLevel(int map, int level);
    void Unlock(int map, int level);
    void UnlockMap(int map);
    eng::SaveStore* Store() const;

    int currentMapIndex_ = 0;
    int currentLevelIndex_ = 0;
};
