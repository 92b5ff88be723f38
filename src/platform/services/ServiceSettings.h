// ServiceSettings: the player's switches for the platform services — ads on or off and their
// fill, reminders on or off, the game server the network check tries — kept in the preference
// store and editable in a JSON file next to the profile.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class PrefStore;

// The file ("settings.json" beside "profile.db"):
//   {"ads": {"enabled": true, "fill": 100}, "notifications": {"enabled": true},
//    "gameServer": "127.0.0.1:7460"}
// Every member is optional. Main loop only.
struct ServiceSettings {
    static constexpr std::string_view kFileName = "settings.json";
    // Preference keys (ints 0/1, the fill 0..100, the server "host:port").
    static constexpr std::string_view kAds = "Settings/Ads";
    static constexpr std::string_view kAdFill = "Settings/AdFill";
    static constexpr std::string_view kNotifications = "Settings/Notifications";
    static constexpr std::string_view kGameServer = "Settings/GameServer";

    bool ads = true;
    int adFill = 100;
    bool notifications = true;
    std::string gameServer;  // empty: ServerAddress::kDefault

    static ServiceSettings Read(const PrefStore& prefs);
    void Write(PrefStore& prefs) const;

    // At start: the values of `file` (when it exists and reads) are taken into the preference
    // store, then the file is written back with every value, so the player finds each switch in
    // it. A member of the wrong type or out of range is logged and keeps the stored value; a file
    // that is not JSON is logged and left untouched. Returns what is in force.
    static ServiceSettings Sync(PrefStore& prefs, const std::filesystem::path& file);
};

}  // namespace eng
