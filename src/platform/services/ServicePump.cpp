/*
 * Polls whichever services exist, in a fixed order, so their callbacks run inside the tick.
 */
#include "platform/services/ServicePump.h"

namespace eng {

void ServicePump::Tick(World& world) {
    Services& s = world.GetServices();
    const double realTime = world.GetTime().RealTime();
    if (s.network)
        s.network->Poll();
    if (s.http)
        s.http->Poll();
    if (s.ads)
        s.ads->Poll(realTime);
    if (s.notifier && s.clock && realTime >= nextReminderCheck_) {
        // Counted from now, so a long frame leads to one check and not several.
        nextReminderCheck_ = realTime + 1.0;
        s.notifier->Poll(s.clock->Now());
    }
}

}  // namespace eng
