// RequestHelper: the checks every online action runs first — whether the game server can be
// reached (with the no-internet message when not) — and the time source of the saved data.
#pragma once

#include <functional>

#include "game/ui/MessagePopupType.h"
#include "platform/store/DateTime.h"

namespace eng {
class World;
}

class RequestHelper {
public:
    // Asks the world's network service. `isConnect(true)` when the server answered; otherwise
    // `isConnect(false)`, then the "MessagePopup" [NoInternet] opens on the current panel
    // manager. The answer always comes later on the main loop (usually the next frame), never
    // within the call: a caller that may be gone by then checks its own Ref. A world without a
    // network service answers offline at once (logged).
    static void CheckNetworkReachability(eng::World& world, std::function<void(bool)> isConnect);

    // `finish` runs at once with the local date and time of the world's clock; nothing when
    // `finish` is empty (or the world has no clock, logged).
    static void RequestRealTime(eng::World& world,
                                const std::function<void(eng::DateTime)>& finish);

    // Opens "MessagePopup" with [kind] on the current panel manager; logged when there is none.
    static void ShowMessage(MessagePopupType kind);
};
