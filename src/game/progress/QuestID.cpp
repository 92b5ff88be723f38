/*
 * Keeps the names of the quests in one table and derives the rest from it: the list of all ids,
 * the lookups in both directions and the quest type. The table is ordered by enumerator value, so
 * ToString can index it directly, while QuestIDFromString searches it by text. The returned spans
 * and views refer to constant data that lives as long as the program.
 */
#include "game/progress/QuestID.h"

#include <array>

namespace {

using Q = QuestID;

// Row i must hold the enumerator with value i, or ToString returns another quest's name. A new
// quest needs an enumerator, a row at the matching place and a higher questCount; more rows than
// questCount do not compile.
constexpr std::array<eng::EnumName<QuestID>, questCount> kNames{{
    {"ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE", Q::ACHIEVEMENT_CLEAR_MAP_1_STORY_MODE},
    {"ACHIEVEMENT_CLEAR_MAP_2_STORY_MODE", Q::ACHIEVEMENT_CLEAR_MAP_2_STORY_MODE},
    {"ACHIEVEMENT_CLEAR_MAP_3_STORY_MODE", Q::ACHIEVEMENT_CLEAR_MAP_3_STORY_MODE},
    {"ACHIEVEMENT_CLEAR_MAP_4_STORY_MODE", Q::ACHIEVEMENT_CLEAR_MAP_4_STORY_MODE},
    {"ACHIEVEMENT_CLEAR_MAP_5_STORY_MODE", Q::ACHIEVEMENT_CLEAR_MAP_5_STORY_MODE},
    {"ACHIEVEMENT_CLEAR_MAP_6_STORY_MODE", Q::ACHIEVEMENT_CLEAR_MAP_6_STORY_MODE},
    {"ACHIEVEMENT_WIN_20_VERSUS_EASY", Q::ACHIEVEMENT_WIN_20_VERSUS_EASY},
    {"ACHIEVEMENT_WIN_20_VERSUS_NORMAL", Q::ACHIEVEMENT_WIN_20_VERSUS_NORMAL},
    {"ACHIEVEMENT_WIN_20_VERSUS_HARD", Q::ACHIEVEMENT_WIN_20_VERSUS_HARD},
    {"ACHIEVEMENT_WIN_20_VERSUS_EXTREME", Q::ACHIEVEMENT_WIN_20_VERSUS_EXTREME},
    {"ACHIEVEMENT_UNLOCK_SAKE", Q::ACHIEVEMENT_UNLOCK_SAKE},
    {"DAILY_PLAY_STORYMODE_THREE_TIMES", Q::DAILY_PLAY_STORYMODE_THREE_TIMES},
    {"DAILY_PLAY_VERSUS_EASY_ONE_TIMES", Q::DAILY_PLAY_VERSUS_EASY_ONE_TIMES},
    {"DAILY_PLAY_VERSUS_NORMAL_ONE_TIMES", Q::DAILY_PLAY_VERSUS_NORMAL_ONE_TIMES},
    {"DAILY_PLAY_VERSUS_HARD_ONE_TIMES", Q::DAILY_PLAY_VERSUS_HARD_ONE_TIMES},
    {"DAILY_PLAY_VERSUS_EXTREME_ONE_TIMES", Q::DAILY_PLAY_VERSUS_EXTREME_ONE_TIMES},
    {"DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES", Q::DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES},
    {"DAILY_WIN_ONE_GAME", Q::DAILY_WIN_ONE_GAME},
    {"DAILY_WIN_FIVE_GAMES", Q::DAILY_WIN_FIVE_GAMES},
    {"DAILY_BUY_ONE_PACK", Q::DAILY_BUY_ONE_PACK},
}};

// Built from the name table at compile time, so the ids are listed once and both arrays share the
// same order.
constexpr std::array<QuestID, questCount> kAll = [] {
    std::array<QuestID, questCount> all{};
    for (int i = 0; i < questCount; ++i)
        all[i] = kNames[i].value;
    return all;
}();

}  // namespace

std::span<const QuestID> AllQuests() {
    return kAll;
}

std::span<const eng::EnumName<QuestID>> QuestIDNames() {
    return kNames;
}

std::string_view ToString(QuestID id) {
    const int index = static_cast<int>(id);
    // The range test comes before the indexing, so a value cast from a bad number gives an empty
    // name: 17 gives "DAILY_WIN_ONE_GAME", 20 gives nothing.
    return index >= 0 && index < questCount ? kNames[index].name : std::string_view{};
}

std::optional<QuestID> QuestIDFromString(std::string_view name) {
    for (const eng::EnumName<QuestID>& row : kNames) {
        if (row.name == name)
            return row.value;
    }
    return std::nullopt;
}

QuestType TypeOf(QuestID id) {
    // The type depends on the name alone, so a new daily quest must start with "DAILY_" or it
    // counts as an achievement.
    return ToString(id).starts_with("DAILY_") ? QuestType::DailyQuest : QuestType::Achievement;
}
