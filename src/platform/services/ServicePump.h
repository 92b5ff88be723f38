// ServicePump: the frame system that hands the platform services' answers to the main loop —
// network checks, ad notifications, reminders falling due.
#pragma once

#include "platform/engine/World.h"

namespace eng {

// Every World has one (added when it is built), ticked before the other frame systems. Reminders
// are looked at once per real second, since reading the wall clock costs a time-zone lookup.
class ServicePump final : public FrameSystem {
public:
    void Tick(World& world) override;

private:
    double nextReminderCheck_ = 0;
};

}  // namespace eng
