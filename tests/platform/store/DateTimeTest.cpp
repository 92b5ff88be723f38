/*
 * Checks DateTime as a count of seconds from 0001-01-01 00:00:00 to 9999-12-31 23:59:59, with the
 * Gregorian leap rule applied to the whole range. Fixed cases tie fields, seconds and text
 * together, and a walk over the calendar compares stepping by seconds with building from fields.
 * Further tests cover refused input, arithmetic that stops at the two ends, and conversion through
 * the local zone. Creating a value from bad input gives an empty optional, while AddSeconds clamps
 * instead.
 */
#include "platform/store/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace eng {
namespace {

// One moment written three ways: as fields, as seconds since the start of year 1, and as text.
struct CivilCase {
    int year, month, day, hour, minute, second;
    std::int64_t seconds;  // worked out independently of DateTime
    const char* text;
};

// The rows sit at the ends of the range and around leap days. The two for 1900 are one second
// apart, 59,931,705,599 and 59,931,705,600, which shows that February 28 is followed directly by
// March 1 in that year.
const CivilCase kCivilCases[] = {
    {1, 1, 1, 0, 0, 0, 0, "0001-01-01 00:00:00"},
    {1, 12, 31, 23, 59, 59, 31'535'999, "0001-12-31 23:59:59"},
    {4, 2, 29, 12, 0, 0, 99'748'800, "0004-02-29 12:00:00"},
    {100, 3, 1, 0, 0, 0, 3'129'235'200, "0100-03-01 00:00:00"},
    {1900, 2, 28, 23, 59, 59, 59'931'705'599, "1900-02-28 23:59:59"},
    {1900, 3, 1, 0, 0, 0, 59'931'705'600, "1900-03-01 00:00:00"},
    {1970, 1, 1, 0, 0, 0, 62'135'596'800, "1970-01-01 00:00:00"},
    {2000, 2, 29, 6, 30, 0, 63'087'402'600, "2000-02-29 06:30:00"},
    {2024, 2, 29, 13, 5, 9, 63'844'808'709, "2024-02-29 13:05:09"},
    {2100, 3, 1, 0, 0, 0, 66'243'139'200, "2100-03-01 00:00:00"},
    {9999, 12, 31, 23, 59, 59, 315'537'897'599, "9999-12-31 23:59:59"},
};

TEST(DateTimeTest, CivilFieldsSecondsAndTextAgree) {
    for (const CivilCase& c : kCivilCases) {
        SCOPED_TRACE(c.text);
        const auto t = DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->Seconds(), c.seconds);
        EXPECT_EQ(t->Year(), c.year);
        EXPECT_EQ(t->Month(), c.month);
        EXPECT_EQ(t->Day(), c.day);
        EXPECT_EQ(t->Hour(), c.hour);
        EXPECT_EQ(t->Minute(), c.minute);
        EXPECT_EQ(t->Second(), c.second);
        EXPECT_EQ(t->ToString(), c.text);
        // Parse and FromSeconds give optionals too; an empty one differs from t, so a refusal
        // fails here as well.
        EXPECT_EQ(DateTime::Parse(c.text), t);
        EXPECT_EQ(DateTime::FromSeconds(c.seconds), t);
        // Date() drops the time of day, and FromCivil without time fields means midnight.
        EXPECT_EQ(t->Date(), DateTime::FromCivil(c.year, c.month, c.day));
    }
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1), DateTime::Min());
    EXPECT_EQ(DateTime::FromCivil(9999, 12, 31, 23, 59, 59), DateTime::Max());
    EXPECT_EQ(DateTime(), DateTime::Min());
}

// Walks every day of the calendar against a plain day-by-day count.
TEST(DateTimeTest, EveryDayFollowsTheCalendar) {
    // Restates the leap rule without using DateTime: 1900 divides by 100 but not by 400 and has 28
    // days in February, while 2000 has 29. Months count from 1, hence the index month - 1.
    auto daysIn = [](int year, int month) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return month == 2 && leap ? 29 : kDays[month - 1];
    };
    int year = 1, month = 1, day = 1;
    // t moves on only by adding seconds, while the expected value is built anew from the counted
    // fields each day, so the two conversions check each other over 3,652,059 days.
    DateTime t = *DateTime::FromCivil(1, 1, 1, 7, 8, 9);
    for (;;) {
        const auto expected = DateTime::FromCivil(year, month, day, 7, 8, 9);
        ASSERT_TRUE(expected.has_value()) << year << '-' << month << '-' << day;
        ASSERT_EQ(t, *expected) << year << '-' << month << '-' << day;
        ASSERT_EQ(t.Year(), year);
        ASSERT_EQ(t.Month(), month);
        ASSERT_EQ(t.Day(), day);
        // 07:08:09 packs into 7 * 10,000 + 8 * 100 + 9 = 70,809, so a shift in the time of day
        // shows in one comparison.
        ASSERT_EQ(t.Hour() * 10'000 + t.Minute() * 100 + t.Second(), 70'809);
        // Stops before stepping on, since year 10000 is out of range and FromCivil would return
        // nothing for it.
        if (year == 9999 && month == 12 && day == 31)
            break;
        // January 31 becomes 32, which is over 31, so the count goes to February 1; after December
        // the month returns to 1 and the year grows.
        if (++day > daysIn(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        t = t.AddSeconds(86'400);
    }
}

TEST(DateTimeTest, FromCivilRejectsImpossibleFields) {
    struct Bad {
        int year, month, day, hour, minute, second;
    };
    // Each row has one field out of range. The first is the second just before DateTime::Min(),
    // and second 60 is refused, so leap seconds cannot be expressed.
    const Bad kBad[] = {
        {0, 12, 31, 23, 59, 59}, {10000, 1, 1, 0, 0, 0}, {-1, 1, 1, 0, 0, 0},
        {2024, 0, 1, 0, 0, 0},   {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
        {2024, 1, 32, 0, 0, 0},  {2024, 4, 31, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0},  {2024, 2, 30, 0, 0, 0}, {2024, 1, 1, 24, 0, 0},
        {2024, 1, 1, -1, 0, 0},  {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60},
        {2024, 1, 1, 0, 0, -1},
    };
    for (const Bad& b : kBad) {
        EXPECT_FALSE(DateTime::FromCivil(b.year, b.month, b.day, b.hour, b.minute, b.second))
            << b.year << '-' << b.month << '-' << b.day << ' ' << b.hour << ':' << b.minute << ':'
            << b.second;
    }
    // One step beyond either end is refused here, where AddSeconds would clamp to Min or Max.
    EXPECT_FALSE(DateTime::FromSeconds(-1));
    EXPECT_FALSE(DateTime::FromSeconds(DateTime::Max().Seconds() + 1));
}

TEST(DateTimeTest, ParseRejectsGarbage) {
    // Only the exact 19-character form passes. "+024" and "-001" keep that length but put a sign
    // where a digit belongs. The last entry holds a NUL in place of the space: it needs the
    // explicit length to get past that NUL, and its literal is split because "\013" would be read
    // as one octal escape.
    const std::string kGarbage[] = {
        "",
        "garbage",
        "2024-02-29",
        "2024-02-29T13:05:09",
        "2024-2-29 13:05:09",
        " 2024-02-29 13:05:09",
        "2024-02-29 13:05:09 ",
        "2024-02-29 13:05:9",
        "2024-02-29 13:05:0x",
        "+024-02-29 13:05:09",
        "-001-01-01 00:00:00",
        "2024/02/29 13:05:09",
        "0000-01-01 00:00:00",
        "2023-02-29 13:05:09",
        "2024-02-29 24:00:00",
        "2024-02-29 13:60:00",
        std::string("2024-02-29\0"
                    "13:05:09",
                    19),
    };
    for (const std::string& text : kGarbage)
        EXPECT_FALSE(DateTime::Parse(text)) << text;
}

TEST(DateTimeTest, ArithmeticCrossesCalendarEdgesAndSaturates) {
    const DateTime leapEve = *DateTime::FromCivil(2024, 2, 28, 23, 59, 59);
    EXPECT_EQ(leapEve.AddSeconds(1), DateTime::FromCivil(2024, 2, 29));
    // One second reaches February 29 and 86,400 more reach March 1.
    EXPECT_EQ(leapEve.AddSeconds(86'401), DateTime::FromCivil(2024, 3, 1));
    EXPECT_EQ(DateTime::FromCivil(2023, 12, 31, 23, 0, 0)->AddSeconds(3600),
              DateTime::FromCivil(2024, 1, 1));
    EXPECT_EQ(DateTime::FromCivil(2024, 3, 1)->AddSeconds(-1), leapEve.AddSeconds(86'400));

    const DateTime later = *DateTime::FromCivil(2024, 3, 1, 0, 0, 1);
    // One second to midnight, the whole leap day, and one second more: 1 + 86,400 + 1.
    EXPECT_EQ(later.SecondsSince(leapEve), 86'402);
    EXPECT_EQ(leapEve.SecondsSince(later), -86'402);
    EXPECT_LT(leapEve, later);
    EXPECT_GT(later, leapEve);
    EXPECT_NE(later, leapEve);

    EXPECT_EQ(DateTime::Min().AddSeconds(-1), DateTime::Min());
    EXPECT_EQ(DateTime::Max().AddSeconds(1), DateTime::Max());
    // The plain sum would overflow 64 bits here, yet the result must still be Max().
    EXPECT_EQ(leapEve.AddSeconds(std::numeric_limits<std::int64_t>::max()), DateTime::Max());
    EXPECT_EQ(leapEve.AddSeconds(std::numeric_limits<std::int64_t>::min()), DateTime::Min());
    EXPECT_EQ(DateTime::Max().SecondsSince(DateTime::Min()), 315'537'897'599);
}

// Pins TZ to POSIX rules (no zone database needed) and puts the machine's zone back after.
class LocalTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // unset TZ leaves saved_ empty, which TearDown tells apart from a TZ set to an empty
        // string.
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps the zone it last loaded, so changing the variable is not enough
        // without tzset.
        tzset();
    }
    static void UseZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(LocalTimeTest, ConvertsThroughTheLocalZone) {
    // POSIX zone offsets count hours west of UTC, so "<+03>-3" is three hours ahead and instant 0
    // reads 03:00. "M3.2.0,M11.1.0" means summer time from the second Sunday in March to the first
    // Sunday in November.
    struct ZoneCase {
        const char* tz;
        std::time_t instant;
        const char* local;
    };
    const ZoneCase kCases[] = {
        {"UTC0", 0, "1970-01-01 00:00:00"},
        {"<+03>-3", 0, "1970-01-01 03:00:00"},
        {"EST5EDT,M3.2.0,M11.1.0", 1'720'000'000, "2024-07-03 05:46:40"},  // summer, UTC-4
        {"EST5EDT,M3.2.0,M11.1.0", 1'700'000'000, "2023-11-14 17:13:20"},  // winter, UTC-5
    };
    for (const ZoneCase& c : kCases) {
        SCOPED_TRACE(c.tz);
        UseZone(c.tz);
        const auto local = DateTime::FromLocalTime(c.instant);
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->ToString(), c.local);
        // None of the instants lies in the hour that repeats in autumn, so each local time leads
        // back to one instant.
        EXPECT_EQ(local->ToLocalTime(), c.instant);
    }
}

}  // namespace
}  // namespace eng
