// SpinRewardData: the lucky wheel's eight slots, slot 0 first — each a gold or ruby amount.
#pragma once

#include <vector>

#include "game/progress/RewardItem.h"
#include "platform/resources/RecordReader.h"

// The asset "Progress/SpinRewards": "ListReward", a list of RewardItem. Only ruby and gold
// entries pay out.
struct SpinRewardData {
    static constexpr const char* kPath = "Progress/SpinRewards";
    std::vector<RewardItem> ListReward;

    bool Read(eng::RecordReader& r);
};
