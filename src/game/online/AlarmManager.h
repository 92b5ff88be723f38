// AlarmManager: the daily reminders — for each of the next 31 days one notification per
// configured time of day — rebuilt from scratch at every start of the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/online/Alarm.h"
#include "game/ui/Singleton.h"
#include "platform/resources/RecordReader.h"
#include "platform/services/ServiceSettings.h"

// One configured reminder, in local time.
struct NotificationSetting {
    std::string NotificationString;
    int Hour = 0;    // 0..23
    int Minute = 0;  // 0..59

    bool Read(eng::RecordReader& r);
};

// The record "Notifications/NotificationSettings": {"settings": [...]}.
struct ListNotificationSetting {
    std::vector<NotificationSetting> settings;

    bool Read(eng::RecordReader& r);
};

// One instance, kept across scenes. When it wakes it rebuilds the schedule (RegisterAlarm), or
// with reminders switched off (preference kNotificationsEnabled = 0) only clears it. Needs the
// world's preference store and clock; the notifier may be absent (the registry is kept anyway).
class AlarmManager : public Singleton<AlarmManager> {
public:
    static constexpr int kDays = 31;
    // Preference (int, 1 when absent): reminders on.
    static constexpr std::string_view kNotificationsEnabled = eng::ServiceSettings::kNotifications;

    // Set by the template before the object wakes (the boot loads it from the record).
    ListNotificationSetting NotificationSettings;
    // The title of every reminder: the application's product name.
    std::string productName = "Clashline";

    // Clears everything, then schedules the next 31 days.
    void RegisterAlarm();
    void AllUnRegister();
    void RegisterDailyAlarm();

    // "DailyAlarm_3_20_0" for 20:00 three days from today.
    static std::string DailyKey(int day, int hour, int minute);
    // Null before the manager woke, or without a preference store or clock.
    Alarm* Registry() { return alarm_.get(); }

protected:
    void SingletonAwake() override;

private:
    std::unique_ptr<Alarm> alarm_;
};
