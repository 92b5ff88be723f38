/*
 * Reads quest lists from data records and tests their quests against the saved progress. The
 * target and the reward come from the asset, while the count and the claimed flag come from
 * GameDataManager; the quest id ties the two together.
 */
#include "game/progress/QuestData.h"

#include <memory>

#include "game/progress/GameDataManager.h"
#include "platform/engine/World.h"
#include "platform/resources/Resources.h"

bool QuestDataItem::Read(eng::RecordReader& r) {
    r.Field("id", id, QuestIDNames());
    r.Field("Title", Title);
    r.Field("target", target);
    r.Field("rewardItem", rewardItem);
    // Checked only when the fields were read without error. A target of 0 would make a quest
    // claimable with no progress and make the quest card divide by zero.
    if (r.Ok() && target < 1)
        return r.Fail("target", "must be at least 1");
    return r.Ok();
}

bool QuestData::Read(eng::RecordReader& r) {
    r.Field("questItems", questItems);
    return r.Ok();
}

bool IsClaimable(const GameDataManager& data, const QuestDataItem& item) {
    return !data.GetQuestClaimStatus(item.id) && data.GetQuestProgress(item.id) >= item.target;
}

bool AnyQuestClaimable(eng::World& world, QuestType type) {
    const GameDataManager* data = GameDataManager::Ins();
    if (!data || !world.GetServices().resources)
        return false;
    // A type other than DailyQuest selects the achievements.
    const auto list = world.GetServices().resources->Load<QuestData>(
        type == QuestType::DailyQuest ? QuestData::kDailyPath : QuestData::kAchievementPath);
    if (!list)
        return false;
    // Stops at the first hit, since the caller needs only a yes or no.
    for (const QuestDataItem& item : list->questItems) {
        if (IsClaimable(*data, item))
            return true;
    }
    return false;
}
