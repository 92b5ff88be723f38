// LocalNotifier: reminders the device shows at a later time, by small integer identifier. The
// desktop keeps them while the game runs and shows those falling due through the desktop's
// notification service; tests record what was sent and cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/store/DateTime.h"

namespace eng {

class WallClock;

struct LocalNotification {
    int id = 0;
    std::int64_t delaySeconds = 0;  // from the moment it is sent
    std::string title;
    std::string message;
    std::string channel = "default";
    bool sound = false;
    bool vibration = true;
    bool lights = true;
};

// Main loop only; never throws.
class LocalNotifier {
public:
    virtual ~LocalNotifier() = default;
    // Schedules it; one with the same id is replaced.
    virtual void Send(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    // Cancels every notification of the game.
    virtual void CancelAll() = 0;
    // Shows what has fallen due by `now` (local time); called once per frame by the pump.
    virtual void Poll(DateTime /*now*/) {}
};

// The desktop: holds the schedule in memory (the game rebuilds it at every start) and hands each
// reminder to `show` once its time has come while the game runs, then forgets it. `clock` is
// borrowed and must outlive this.
class DesktopNotifier final : public LocalNotifier {
public:
    // Shows a reminder now; false when it could not (logged by the sink).
    using Show = std::function<bool(const LocalNotification&)>;

    DesktopNotifier(const WallClock& clock, Show show);

    void Send(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;
    void Poll(DateTime now) override;

    int Pending() const { return static_cast<int>(pending_.size()); }

private:
    struct Due {
        DateTime at;
        LocalNotification notification;
    };
    const WallClock* clock_;
    Show show_;
    std::map<int, Due> pending_;
};

class ScriptedNotifier final : public LocalNotifier {
public:
    void Send(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;

    std::map<int, LocalNotification> scheduled;  // what is pending now, by id
    std::vector<LocalNotification> sent;         // every Send, in order
    std::vector<int> cancelled;                  // every Cancel, in order
    int cancelAlls = 0;
};

}  // namespace eng
