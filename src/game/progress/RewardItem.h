// RewardItem: one reward inside a data asset — its kind, its icon and its amount (quest rewards,
// the lucky wheel's slots).
#pragma once

#include <string>

#include "game/progress/ItemRewardType.h"
#include "platform/resources/RecordReader.h"

struct RewardItem {
    ItemRewardType type = ItemRewardType::gold_free;
    std::string icon;
    int value = 0;

    // "type" by name, "icon" (sprite id, optional), "value" (not negative).
    bool Read(eng::RecordReader& r);
};
