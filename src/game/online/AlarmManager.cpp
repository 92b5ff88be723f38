/*
 * Rebuilds the local reminder schedule when the manager wakes: it wipes the registry, then
 * registers one entry per configured time for each of kDays days. SingletonAwake creates alarm_,
 * on which the other steps depend; while it is null they return at once. Clearing has to come
 * before registering, because keys count days from today, so yesterday's key now means another
 * date.
 */
#include "game/online/AlarmManager.h"

#include <fmt/format.h>

#include "platform/engine/World.h"
#include "platform/log/Log.h"

bool NotificationSetting::Read(eng::RecordReader& r) {
    r.Field("NotificationString", NotificationString);
    r.Field("Hour", Hour);
    r.Field("Minute", Minute);
    // Rejects the record for a time off the clock: 23:59 passes, 24:00 does not.
    if (r.Ok() && (Hour < 0 || Hour > 23 || Minute < 0 || Minute > 59))
        return false;
    return r.Ok();
}

bool ListNotificationSetting::Read(eng::RecordReader& r) {
    r.Field("settings", settings);
    return r.Ok();
}

std::string AlarmManager::DailyKey(int day, int hour, int minute) {
    return fmt::format("DailyAlarm_{}_{}_{}", day, hour, minute);
}

void AlarmManager::SingletonAwake() {
    eng::Services& s = GetWorld().GetServices();
    if (!s.prefs || !s.clock) {
        eng::Log::Error("AlarmManager: no preference store or clock; no reminders");
        return;
    }
    alarm_ = std::make_unique<Alarm>(*s.prefs, s.notifier.get(), *s.clock);
    if (s.prefs->GetInt(kNotificationsEnabled, 1) == 0) {
        eng::Log::Info("AlarmManager: reminders are switched off");
        AllUnRegister();
        return;
    }
    RegisterAlarm();
}

void AlarmManager::RegisterAlarm() {
    AllUnRegister();
    RegisterDailyAlarm();
}

void AlarmManager::AllUnRegister() {
    if (!alarm_)
        return;
    alarm_->AllUnregister();
    // A registry saved without keys leaves its "ALARM_" keys behind; the next schedule would
    // otherwise take them for its own and cancel reminders that now carry their identifiers.
    eng::PrefStore& prefs = *GetWorld().GetServices().prefs;
    // Only keys for the times configured now can be rebuilt here, such as
    // "ALARM_DailyAlarm_3_20_0".
    for (int day = 0; day < kDays; ++day) {
        for (const NotificationSetting& s : NotificationSettings.settings) {
            std::string key(Alarm::PREFIX);
            key += DailyKey(day, s.Hour, s.Minute);
            if (prefs.HasKey(key))
                prefs.DeleteKey(key);
        }
    }
}

void AlarmManager::RegisterDailyAlarm() {
    if (!alarm_)
        return;
    const auto& settings = NotificationSettings.settings;
    std::vector<std::string> messages;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        messages.push_back(i % 2 == 0 ? "\u2b50 " + settings[i].NotificationString + " \u2b50"
                                      : "\u23f0 " + settings[i].NotificationString + " \u23f0");
    }
    const eng::DateTime today = GetWorld().GetServices().clock->Now().Date();
    for (int day = 0; day < kDays; ++day) {
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const NotificationSetting& s = settings[i];
            // Day 3 at 20:00 is 3 * 86400 + 72000 = 331200 seconds after today's midnight.
            // Register drops a time already past today. Two settings with the same time share a
            // key, so the later one replaces the earlier.
            const eng::DateTime at =
                today.AddSeconds(std::int64_t{day} * 86'400 + s.Hour * 3600 + s.Minute * 60);
            alarm_->Register(DailyKey(day, s.Hour, s.Minute), productName, messages[i], at, false);
        }
    }
}
