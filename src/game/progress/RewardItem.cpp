/*
 * Reads one reward record; the sign check runs only once the fields have parsed.
 */
#include "game/progress/RewardItem.h"

bool RewardItem::Read(eng::RecordReader& r) {
    r.Field("type", type, ItemRewardTypeNames());
    r.Optional("icon", icon, std::string());
    r.Field("value", value);
    if (r.Ok() && value < 0)
        return r.Fail("value", "must not be negative");
    return r.Ok();
}
