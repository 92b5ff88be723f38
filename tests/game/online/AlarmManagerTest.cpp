/*
 * Starts an AlarmManager at a chosen clock time and checks the reminder schedule it leaves behind.
 * The schedule lives in three places that must agree: the entries of the Alarm registry, one
 * preference key per reminder, and the notifications held by the device's notifier. The tests
 * start the manager through the fixture, which replaces the one before but keeps preferences and
 * notifier, so a second start meets what the first one left. The last tests work on Alarm
 * directly, to free and reuse identifiers and to load a damaged registry.
 */
#include "game/online/AlarmManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "support/TestWorld.h"

namespace {

ListNotificationSetting Settings(std::vector<NotificationSetting> s) {
    return {std::move(s)};
}

const ListNotificationSetting kNoonAndEvening =
    Settings({{"Come back", 12, 0}, {"Your daily reward", 20, 0}});

// The reference returned by StartAt is good until the next StartAt, which destroys that manager;
// fetch the new one instead of keeping the old.
struct AlarmFixture : ::testing::Test {
    TestWorld tw;

    // One start of the game at `now`: a fresh manager rebuilds the schedule.
    AlarmManager& StartAt(eng::DateTime now,
                          const ListNotificationSetting& settings = kNoonAndEvening) {
        tw.Clock().Set(now);
        if (AlarmManager* old = AlarmManager::Ins()) {
            tw.World().Destroy(old->gameObject());
            // A frame passes between the destroy and the new instance, so that Ins() below gives
            // the fresh manager.
            tw.StepFrames(1);
        }
        tw.World().Instantiate(
            [&](eng::GameObject& go) {
                // The settings go in during the set-up callback because no frame is stepped
                // afterwards: callers read the registry straight away, so the schedule has to be
                // built by the time Instantiate returns.
                go.AddComponent<AlarmManager>().NotificationSettings = settings;
            },
            "AlarmManager");
        return *AlarmManager::Ins();
    }
    static eng::DateTime At(int day, int hour) {
        return *eng::DateTime::FromCivil(2026, 12, day, hour);
    }

    // The registry agrees with itself, with the preference keys and with the device.
    void ExpectConsistent(AlarmManager& m) {
        const Alarm& alarm = *m.Registry();
        std::set<int> ids;
        for (const Alarm::Entry& e : alarm.Entries()) {
            EXPECT_TRUE(ids.insert(e.index).second) << "identifier " << e.index << " twice";
            EXPECT_EQ(tw.Prefs().GetInt(std::string(Alarm::PREFIX) + e.key, -1), e.index) << e.key;
            // An assertion, since at() on the next line would throw for an identifier the notifier
            // does not have.
            ASSERT_TRUE(tw.Notifier().scheduled.count(e.index)) << e.key;
            EXPECT_EQ(tw.Notifier().scheduled.at(e.index).message, e.msg);
        }
        // With the identifiers unique and each found on the device, equal sizes prove that the
        // device holds no leftover notification.
        EXPECT_EQ(tw.Notifier().scheduled.size(), alarm.Entries().size());
        // Reread from the preference store: the same registry.
        Alarm reread(tw.Prefs(), nullptr, tw.Clock());
        EXPECT_EQ(reread.Entries(), alarm.Entries());
    }
};

TEST_F(AlarmFixture, ThePassedTimesOfTodayAreSkipped) {
    // The schedule covers 31 days, today included, so two settings give 62 reminders. At 15:00
    // today's noon is gone: 61 remain and the next is 20:00, 5 hours away. At 21:00 there are 60,
    // and the next is tomorrow's noon, 15 hours away.
    struct Case {
        int hour;
        int count;
        int firstDelayHours;
    };
    // Started at 9:00 both of today's are ahead; at 21:00 both have passed.
    const Case cases[] = {{9, 62, 3}, {15, 61, 5}, {21, 60, 15}};
    for (const Case& c : cases) {
        AlarmManager& m = StartAt(At(22, c.hour));
        EXPECT_EQ(m.Registry()->AlarmCount(), c.count) << c.hour;
        const auto& first = tw.Notifier().scheduled.begin()->second;
        EXPECT_EQ(first.delaySeconds, c.firstDelayHours * 3600) << c.hour;
        EXPECT_EQ(first.title, "Clashline");
        EXPECT_EQ(first.channel, "default");
        EXPECT_FALSE(first.sound);
        ExpectConsistent(m);
    }
}

TEST_F(AlarmFixture, MessagesAlternateBySettingNotByDay) {
    AlarmManager& m = StartAt(At(22, 9));
    for (const Alarm::Entry& e : m.Registry()->Entries()) {
        // The hour tells which setting an entry came from: the first setting gets stars and the
        // second gets clocks, whatever the day.
        const bool noon = e.date.Hour() == 12;
        EXPECT_EQ(e.msg, noon ? "\u2b50 Come back \u2b50" : "\u23f0 Your daily reward \u23f0")
            << e.key;
    }
    // The key is built from the day counted from the start, the hour and the minute, here day 3 at
    // 20:00.
    EXPECT_EQ(tw.Prefs().GetInt("ALARM_DailyAlarm_3_20_0", -1) >= 0, true);
}

// Each start clears and rebuilds: after a start in the evening and one the next morning every
// reminder is there once, under its own key, and the device has exactly those.
TEST_F(AlarmFixture, TwoStartsLeaveOneCleanSchedule) {
    StartAt(At(22, 21));
    AlarmManager& m = StartAt(At(23, 10));
    EXPECT_EQ(m.Registry()->AlarmCount(), 62);
    ExpectConsistent(m);
    // Day numbers count from the latest start. Noon on the 23rd was day 1 for the evening start
    // and is day 0 now, so the rebuild has to write it under a new key.
    EXPECT_TRUE(tw.Prefs().HasKey("ALARM_DailyAlarm_0_12_0"))
        << "today's noon reminder survives the rebuild";
    EXPECT_GE(tw.Notifier().cancelAlls, 2);
}

TEST_F(AlarmFixture, SwitchedOffOrEmptyItSchedulesNothingAndClearsTheOldSchedule) {
    StartAt(At(22, 9));
    tw.Prefs().SetInt(AlarmManager::kNotificationsEnabled, 0);
    AlarmManager& off = StartAt(At(22, 10));
    EXPECT_EQ(off.Registry()->AlarmCount(), 0);
    EXPECT_TRUE(tw.Notifier().scheduled.empty());
    EXPECT_FALSE(tw.Prefs().HasKey("ALARM_DailyAlarm_1_12_0"));

    // Switched on again, so that the empty settings alone explain the second zero.
    tw.Prefs().SetInt(AlarmManager::kNotificationsEnabled, 1);
    AlarmManager& empty = StartAt(At(22, 10), Settings({}));
    EXPECT_EQ(empty.Registry()->AlarmCount(), 0);
}

TEST_F(AlarmFixture, SettingsAtTheSameTimeShareAKeyAndTheLaterOneWins) {
    AlarmManager& m = StartAt(At(22, 9), Settings({{"first", 20, 0}, {"second", 20, 0}}));
    // Both settings produce the same key on each day, so the second registration replaces the
    // first and 31 reminders are left instead of 62.
    EXPECT_EQ(m.Registry()->AlarmCount(), 31);
    for (const Alarm::Entry& e : m.Registry()->Entries())
        EXPECT_EQ(e.msg, "\u23f0 second \u23f0");
    ExpectConsistent(m);
}

TEST_F(AlarmFixture, UnregisterCancelsOnlyWhatItsKeyRegistered) {
    AlarmManager& m = StartAt(At(22, 9));
    Alarm& alarm = *m.Registry();
    // Read before Unregister, which deletes the key.
    const int id = tw.Prefs().GetInt("ALARM_DailyAlarm_2_12_0", -1);
    alarm.Unregister("DailyAlarm_2_12_0");
    EXPECT_EQ(alarm.AlarmCount(), 61);
    EXPECT_FALSE(tw.Notifier().scheduled.count(id));
    EXPECT_FALSE(tw.Prefs().HasKey("ALARM_DailyAlarm_2_12_0"));

    // A stale key naming an identifier that another reminder now holds cancels nothing.
    const int other = tw.Prefs().GetInt("ALARM_DailyAlarm_5_20_0", -1);
    // Written straight to the preferences, so no registry entry carries this key; Unregister must
    // compare the entry's key and not trust the number alone.
    tw.Prefs().SetInt("ALARM_Stale", other);
    alarm.Unregister("Stale");
    EXPECT_TRUE(tw.Notifier().scheduled.count(other));
    EXPECT_FALSE(tw.Prefs().HasKey("ALARM_Stale"));
    ExpectConsistent(m);

    // The freed identifier is the next one used.
    alarm.Register("Extra", "t", "m", tw.Clock().Now().AddSeconds(60), true);
    EXPECT_EQ(tw.Prefs().GetInt("ALARM_Extra", -1), id);
    // Exactly now is the boundary case, zero seconds ahead.
    alarm.Register("Past", "t", "m", tw.Clock().Now(), true);
    EXPECT_FALSE(tw.Prefs().HasKey("ALARM_Past")) << "a time that is not ahead is not scheduled";
}

TEST_F(AlarmFixture, AnUnreadableRegistryStartsEmpty) {
    tw.Prefs().SetString(Alarm::kRegistryKey, "{not json");
    Alarm alarm(tw.Prefs(), &tw.Notifier(), tw.Clock());
    EXPECT_EQ(alarm.AlarmCount(), 0);
    // Damage is handled entry by entry: the one without an index is dropped, while the one with a
    // bad date is kept.
    tw.Prefs().SetString(Alarm::kRegistryKey, R"([{"title":"no index"},{"index":4,"date":"bad"}])");
    Alarm partly(tw.Prefs(), &tw.Notifier(), tw.Clock());
    ASSERT_EQ(partly.AlarmCount(), 1);
    EXPECT_EQ(partly.Entries()[0].index, 4);
}

}  // namespace
