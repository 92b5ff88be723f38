/*
 * Merges the player's settings from two places: the preference store gives the starting values and
 * a JSON file overrides them member by member. Sync reads the store, applies the valid members of
 * the file, saves the result to the store and then rewrites the file through a temporary one. What
 * it returns is the merged result, even when writing the file fails.
 */
#include "platform/services/ServiceSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/services/TcpReachability.h"
#include "platform/store/PrefStore.h"

namespace eng {

namespace {

using nlohmann::json;

// Leaves `out` alone when the section or its "enabled" is absent, so an omitted switch silently
// keeps its stored value; a value of the wrong type is logged as well.
void ReadBool(const json& parent, const char* section, bool& out, const std::string& file) {
    if (!parent.contains(section) || !parent[section].is_object() ||
        !parent[section].contains("enabled"))
        return;
    const json& v = parent[section]["enabled"];
    if (v.is_boolean())
        out = v.get<bool>();
    else
        Log::Error("Settings: {}: '{}.enabled' is not true or false; kept", file, section);
}

}  // namespace

ServiceSettings ServiceSettings::Read(const PrefStore& prefs) {
    ServiceSettings s;
    s.ads = prefs.GetInt(kAds, 1) != 0;
    // A stored 250 reads as 100 and a stored -5 as 0.
    s.adFill = std::clamp(prefs.GetInt(kAdFill, 100), 0, 100);
    s.notifications = prefs.GetInt(kNotifications, 1) != 0;
    s.gameServer = prefs.GetString(kGameServer, ServerAddress::kDefault);
    // Covers an empty stored string too, so callers get an address that parses.
    if (!ServerAddress::Parse(s.gameServer))
        s.gameServer = std::string(ServerAddress::kDefault);
    return s;
}

void ServiceSettings::Write(PrefStore& prefs) const {
    prefs.SetInt(kAds, ads ? 1 : 0);
    prefs.SetInt(kAdFill, std::clamp(adFill, 0, 100));
    prefs.SetInt(kNotifications, notifications ? 1 : 0);
    prefs.SetString(kGameServer, gameServer.empty() ? ServerAddress::kDefault : gameServer);
}

ServiceSettings ServiceSettings::Sync(PrefStore& prefs, const std::filesystem::path& file) {
    ServiceSettings s = Read(prefs);
    const std::string name = file.string();
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The false turns exceptions off: malformed text gives a discarded value, which is not an
        // object and so takes the branch below.
        const json doc = json::parse(text.str(), nullptr, false);
        if (!doc.is_object()) {
            Log::Error("Settings: {} is not a JSON object; the stored settings stay", name);
            return s;
        }
        ReadBool(doc, "ads", s.ads, name);
        ReadBool(doc, "notifications", s.notifications, name);
        if (doc.contains("ads") && doc["ads"].is_object() && doc["ads"].contains("fill")) {
            const json& f = doc["ads"]["fill"];
            // The range is tested as long long before narrowing to int, so 4294967346 is rejected
            // and does not wrap to 50. A fraction such as 50.0 is not an integer here and is
            // rejected too.
            if (f.is_number_integer() && f.get<long long>() >= 0 && f.get<long long>() <= 100)
                s.adFill = f.get<int>();
            else
                Log::Error("Settings: {}: 'ads.fill' must be a whole number from 0 to 100; kept",
                           name);
        }
        if (doc.contains("gameServer")) {
            const json& g = doc["gameServer"];
            if (g.is_string() && ServerAddress::Parse(g.get<std::string>()))
                s.gameServer = g.get<std::string>();
            else
                Log::Error("Settings: {}: 'gameServer' must be \"host:port\"; kept", name);
        }
    }
    // Reached without a file as well, so the first start stores the defaults and creates the file.
    s.Write(prefs);
    const json out = {{"ads", {{"enabled", s.ads}, {"fill", s.adFill}}},
                      {"notifications", {{"enabled", s.notifications}}},
                      {"gameServer", s.gameServer}};
    // The text goes to a neighbouring file first, so a failed write leaves the existing settings
    // file whole. The inner scope closes the stream before the rename.
    const std::filesystem::path tmp = name + ".tmp";
    {
        std::ofstream o(tmp, std::ios::trunc | std::ios::binary);
        // The flush brings buffered write errors into this test, and the replace handler
        // substitutes invalid UTF-8 where dump would otherwise throw.
        if (!o || !(o << out.dump(2, ' ', false, json::error_handler_t::replace) << "\n").flush()) {
            Log::Error("Settings: cannot write {}", name);
            return s;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec)
        Log::Error("Settings: cannot replace {}: {}", name, ec.message());
    return s;
}

}  // namespace eng
