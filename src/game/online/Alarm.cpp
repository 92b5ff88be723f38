/*
 * Keeps scheduled reminders as a JSON array in the preferences and passes them to the platform
 * notifier when there is one. A small integer identifies each reminder in the list, at the
 * notifier and in a preference of its own, which leads from the caller's key to that number. The
 * constructor loads the list, and each change writes it back whole.
 */
#include "game/online/Alarm.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/services/LocalNotifier.h"
#include "platform/store/PrefStore.h"
#include "platform/store/WallClock.h"

namespace {

std::string KeyOf(std::string_view key) {
    std::string k(Alarm::PREFIX);
    k += key;
    return k;
}

}  // namespace

Alarm::Alarm(eng::PrefStore& prefs, eng::LocalNotifier* notifier, const eng::WallClock& clock)
    : prefs_(&prefs), notifier_(notifier), clock_(&clock) {
    if (!prefs_->HasKey(kRegistryKey))
        return;
    const std::string text = prefs_->GetString(kRegistryKey, "[]");
    // With exceptions switched off, bad text gives a discarded value, which fails the array test
    // below.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_array()) {
        eng::Log::Error("Alarm: the saved reminders are unreadable; starting from none");
        return;
    }
    for (const nlohmann::json& e : json) {
        if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer()) {
            eng::Log::Warning("Alarm: a saved reminder without an identifier is dropped");
            continue;
        }
        Entry entry;
        entry.index = e["index"].get<int>();
        entry.title = e.value("title", "");
        entry.msg = e.value("msg", "");
        entry.key = e.value("key", "");
        // An unreadable date becomes the current time, so the entry and its identifier are kept.
        entry.date = eng::DateTime::Parse(e.value("date", "")).value_or(clock_->Now());
        entrys_.push_back(std::move(entry));
    }
}

void Alarm::Save() {
    nlohmann::json json = nlohmann::json::array();
    for (const Entry& e : entrys_) {
        json.push_back({{"index", e.index},
                        {"title", e.title},
                        {"msg", e.msg},
                        {"date", e.date.ToString()},
                        {"key", e.key}});
    }
    // Invalid UTF-8 in a title or message is replaced instead of making dump throw.
    prefs_->SetString(kRegistryKey,
                      json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Alarm::Register(std::string_view key, std::string_view title, std::string_view message,
                     eng::DateTime alarmTime, bool isSoundEnabled) {
    const eng::DateTime now = clock_->Now();
    const std::int64_t delay = alarmTime.SecondsSince(now);
    // A time not in the future returns before Unregister, so an earlier reminder under this key
    // stays in place.
    if (delay <= 0)
        return;
    Unregister(key);
    // Sorting lets one pass find the lowest free identifier: with 0, 1 and 3 taken, id climbs to 2
    // and stops at 3. Unregister ran first, so this key's old number may be used again.
    std::sort(entrys_.begin(), entrys_.end(),
              [](const Entry& a, const Entry& b) { return a.index < b.index; });
    int id = 0;
    for (const Entry& e : entrys_) {
        if (e.index == id)
            ++id;
        else if (e.index > id)
            break;
    }
    entrys_.push_back(
        {id, std::string(title), std::string(message), now.AddSeconds(delay), std::string(key)});
    if (notifier_) {
        eng::LocalNotification n;
        n.id = id;
        n.delaySeconds = delay;
        n.title = std::string(title);
        n.message = std::string(message);
        n.channel = std::string(kChannel);
        n.sound = isSoundEnabled;
        notifier_->Send(n);
    }
    Save();
    prefs_->SetInt(KeyOf(key), id);
}

void Alarm::Unregister(std::string_view key) {
    const std::string prefKey = KeyOf(key);
    if (!prefs_->HasKey(prefKey))
        return;
    const int id = prefs_->GetInt(prefKey, -1);
    // A key left over from an earlier schedule may name an identifier that now belongs to another
    // reminder: only a reminder registered under this very key is cancelled.
    const auto mine = [&](const Entry& e) {
        return e.index == id && (e.key.empty() || e.key == key);
    };
    if (std::any_of(entrys_.begin(), entrys_.end(), mine)) {
        if (notifier_)
            notifier_->Cancel(id);
        std::erase_if(entrys_, mine);
        Save();
    }
    // Deleted even when no reminder matched, which clears out a stale key.
    prefs_->DeleteKey(prefKey);
}

void Alarm::AllUnregister() {
    if (notifier_)
        notifier_->CancelAll();
    // The keys are taken from the entries, so this loop must run before the list is cleared.
    for (const Entry& e : entrys_) {
        if (!e.key.empty())
            prefs_->DeleteKey(KeyOf(e.key));
    }
    entrys_.clear();
    Save();
}
