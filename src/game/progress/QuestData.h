// QuestData: a list of quests as a data asset — the daily quests or the achievements, each with
// its title, the count that makes it claimable and its reward — and the claimable test.
#pragma once

#include <string>
#include <vector>

#include "game/progress/QuestID.h"
#include "game/progress/QuestType.h"
#include "game/progress/RewardItem.h"
#include "platform/resources/RecordReader.h"

class GameDataManager;
namespace eng {
class World;
}

struct QuestDataItem {
    QuestID id = QuestID::DAILY_WIN_ONE_GAME;
    std::string Title;
    int target = 1;
    RewardItem rewardItem;

    // "id" by enumerator name, "Title", "target" (at least 1), "rewardItem".
    bool Read(eng::RecordReader& r);
};

// "questItems", in the order the cards show them.
struct QuestData {
    static constexpr const char* kDailyPath = "Progress/DailyQuests";
    static constexpr const char* kAchievementPath = "Progress/Achievements";

    std::vector<QuestDataItem> questItems;

    bool Read(eng::RecordReader& r);
};

// Not claimed and counted up to its target.
bool IsClaimable(const GameDataManager& data, const QuestDataItem& item);
// Some quest of the shipped list of that kind is claimable (the home screen's notice dots).
// False without the list or the saved data.
bool AnyQuestClaimable(eng::World& world, QuestType type);
