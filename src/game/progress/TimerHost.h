// TimerHost: the persistent object that runs every Timer's countdown, so a countdown outlives the
// panel (and the scene) that shows it.
#pragma once

#include "platform/engine/Behaviour.h"

namespace eng {
class World;
}

class TimerHost : public eng::Behaviour {
public:
    static constexpr const char* kObjectName = "TimerHost";
    // The world's host, created in the persistent scene on first use.
    static TimerHost& In(eng::World& world);
};
