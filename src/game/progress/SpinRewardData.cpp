/*
 * Loads the wheel's rewards; the size check runs only while the reader is still good, so an
 * earlier read error is the one reported.
 */
#include "game/progress/SpinRewardData.h"

bool SpinRewardData::Read(eng::RecordReader& r) {
    r.Field("ListReward", ListReward);
    if (r.Ok() && ListReward.size() < 2)
        return r.Fail("ListReward", "a wheel needs at least two slots");
    return r.Ok();
}
