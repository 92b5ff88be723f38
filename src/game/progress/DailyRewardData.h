// DailyRewardData: what each day of the seven-day login calendar pays.
#pragma once

#include <vector>

#include "game/progress/ItemRewardType.h"
#include "platform/resources/RecordReader.h"

struct DailyRewardData {
    // ruby_gold_free, ruby_free or gold_free.
    ItemRewardType type = ItemRewardType::gold_free;
    int goldValue = 0;
    int gemValue = 0;

    bool Read(eng::RecordReader& r);
};

// The calendar asset ("Progress/DailyRewards"): "days", day 1 first.
struct DailyRewardCalendar {
    static constexpr const char* kPath = "Progress/DailyRewards";
    std::vector<DailyRewardData> days;

    bool Read(eng::RecordReader& r);
};
