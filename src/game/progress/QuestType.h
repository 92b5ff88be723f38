// QuestType: the two kinds of quest — achievements count for ever, daily quests start again
// every day. Also the two tabs of the quest panel.
#pragma once

enum class QuestType : int {
    Achievement = 0,
    DailyQuest = 1,
};
