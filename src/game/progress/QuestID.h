// QuestID: the twenty quests and achievements. The enumerator name is the suffix of the quest's
// save keys ("QUEST_PROGRESS_DAILY_WIN_ONE_GAME"): never rename one.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "game/progress/QuestType.h"
#include "platform/resources/RecordReader.h"

enum class QuestID : int {
    ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE = 0,
    ACHIEVEMENT_CLEAR_MAP_2_STORY_MODE = 1,
    ACHIEVEMENT_CLEAR_MAP_3_STORY_MODE = 2,
    ACHIEVEMENT_CLEAR_MAP_4_STORY_MODE = 3,
    ACHIEVEMENT_CLEAR_MAP_5_STORY_MODE = 4,
    ACHIEVEMENT_CLEAR_MAP_6_STORY_MODE = 5,
    ACHIEVEMENT_WIN_20_VERSUS_EASY = 6,
    ACHIEVEMENT_WIN_20_VERSUS_NORMAL = 7,
    ACHIEVEMENT_WIN_20_VERSUS_HARD = 8,
    ACHIEVEMENT_WIN_20_VERSUS_EXTREME = 9,
    ACHIEVEMENT_UNLOCK_SAKE = 10,
    DAILY_PLAY_STORYMODE_THREE_TIMES = 11,
    DAILY_PLAY_VERSUS_EASY_ONE_TIMES = 12,
    DAILY_PLAY_VERSUS_NORMAL_ONE_TIMES = 13,
    DAILY_PLAY_VERSUS_HARD_ONE_TIMES = 14,
    DAILY_PLAY_VERSUS_EXTREME_ONE_TIMES = 15,
    DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES = 16,
    DAILY_WIN_ONE_GAME = 17,
    DAILY_WIN_FIVE_GAMES = 18,
    DAILY_BUY_ONE_PACK = 19,
};

inline constexpr int questCount = 20;

// Every quest in enumeration order.
std::span<const QuestID> AllQuests();
// The name table for record fields that name a quest ("id": "DAILY_WIN_ONE_GAME").
std::span<const eng::EnumName<QuestID>> QuestIDNames();
// The enumerator name; empty for a value outside the enumeration.
std::string_view ToString(QuestID id);
// The quest with exactly that enumerator name, or nullopt.
std::optional<QuestID> QuestIDFromString(std::string_view name);
// DailyQuest for the DAILY_ quests, Achievement for the others (a value outside the enumeration
// included).
QuestType TypeOf(QuestID id);
