/*
 * Reads the login calendar and rejects a day whose kind or amounts the panel could not pay.
 */
#include "game/progress/DailyRewardData.h"

bool DailyRewardData::Read(eng::RecordReader& r) {
    r.Field("type", type, ItemRewardTypeNames());
    r.Optional("goldValue", goldValue, 0);
    r.Optional("gemValue", gemValue, 0);
    // Stops when a field failed, so the rules below never judge a half-read day.
    if (!r.Ok())
        return false;
    if (type != ItemRewardType::ruby_gold_free && type != ItemRewardType::ruby_free &&
        type != ItemRewardType::gold_free)
        return r.Fail("type", "a day pays ruby_gold_free, ruby_free or gold_free");
    if (goldValue < 0 || gemValue < 0)
        return r.Fail("goldValue", "amounts must not be negative");
    return true;
}

bool DailyRewardCalendar::Read(eng::RecordReader& r) {
    r.Field("days", days);
    return r.Ok();
}
