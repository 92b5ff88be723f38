/*
 * Answers two questions for online actions, whether the network can be reached and what time it
 * is, and opens the message popup for the first when the answer is no. Both checks read their
 * service from the world passed in and report through a callback, while the popup goes through the
 * current panel manager.
 */
#include "game/online/RequestHelper.h"

#include <utility>

#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

void RequestHelper::ShowMessage(MessagePopupType kind) {
    UICanvasManager* panels = UICanvasManager::Ins();
    if (!panels) {
        eng::Log::Warning("RequestHelper: no panel manager for message {}", static_cast<int>(kind));
        return;
    }
    panels->OpenUI(PanelNames::MESSAGE_POPUP, {kind});
}

void RequestHelper::CheckNetworkReachability(eng::World& world,
                                             std::function<void(bool)> isConnect) {
    // The caller is told first and the popup follows, so a panel opened or closed by the caller is
    // settled before the message appears. An empty isConnect still gets the popup.
    auto answer = [isConnect = std::move(isConnect)](bool reachable) {
        if (isConnect)
            isConnect(reachable);
        if (!reachable)
            ShowMessage(MessagePopupType::NoInternet);
    };
    eng::NetworkReachability* network = world.GetServices().network.get();
    if (!network) {
        eng::Log::Warning("RequestHelper: no network service; offline");
        // The one path on which the callback runs before this function returns.
        answer(false);
        return;
    }
    network->Check(std::move(answer));
}

void RequestHelper::RequestRealTime(eng::World& world,
                                    const std::function<void(eng::DateTime)>& finish) {
    if (!finish)
        return;
    const eng::WallClock* clock = world.GetServices().clock.get();
    if (!clock) {
        eng::Log::Error("RequestHelper: no clock to read the time from");
        return;
    }
    finish(clock->Now());
}
