// Alarm: the registry of scheduled reminders — small integer identifiers reused from 0, each
// registered under a key — kept in the preference store and handed to the device's
// local-notification service.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/DateTime.h"

namespace eng {
class LocalNotifier;
class PrefStore;
class WallClock;
}  // namespace eng

// Preferences: "Alarm" holds the entries as a JSON array of {"index", "title", "msg", "date"
// ("YYYY-MM-DD HH:MM:SS", local), "key"}; "ALARM_" + key holds the identifier registered under
// that key. The stores and the clock are borrowed and must outlive this; a null notifier keeps
// the registry without telling any device. Main loop only.
class Alarm {
public:
    static constexpr std::string_view PREFIX = "ALARM_";
    static constexpr std::string_view kRegistryKey = "Alarm";
    static constexpr std::string_view kChannel = "default";

    struct Entry {
        int index = 0;
        std::string title;
        std::string msg;
        eng::DateTime date;
        std::string key;  // the registration key; empty in entries saved without one

        bool operator==(const Entry&) const = default;
    };

    // Reads the saved entries; an unreadable registry is logged and read as empty.
    Alarm(eng::PrefStore& prefs, eng::LocalNotifier* notifier, const eng::WallClock& clock);

    // Schedules a reminder at `alarmTime` (local) under `key`, replacing an earlier one under the
    // same key. Nothing when that time is not in the future.
    void Register(std::string_view key, std::string_view title, std::string_view message,
                  eng::DateTime alarmTime, bool isSoundEnabled);
    // Cancels what is registered under `key`; nothing when nothing is.
    void Unregister(std::string_view key);
    // Clears every reminder of the game on the device and empties the registry, keys included.
    void AllUnregister();

    int AlarmCount() const { return static_cast<int>(entrys_.size()); }
    const std::vector<Entry>& Entries() const { return entrys_; }

private:
    void Save();

    eng::PrefStore* prefs_;
    eng::LocalNotifier* notifier_;
    const eng::WallClock* clock_;
    std::vector<Entry> entrys_;
};
