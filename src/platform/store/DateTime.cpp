/*
 * Turns calendar fields, text and time_t values into one count of seconds since 0001-01-01 and
 * back. Parse and FromLocalTime only split their input into fields; FromCivil then checks the
 * ranges and gets the day number from DaysSinceMin. The getters, ToString and ToLocalTime go the
 * other way through CivilFromDays. The factories and AddSeconds keep the count within 0 and
 * kMaxSeconds, and the calendar arithmetic relies on that, as its truncating divisions are right
 * only for non-negative values.
 */
#include "platform/store/DateTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace eng {
namespace {

struct CivilDate {
    int year;
    int month;
    int day;
};

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must already be within 1..12, since it indexes the table directly.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Day counting runs on years that start in March, so the leap day is the last day of its year;
// 0000-03-01 is day 0 there and 0001-01-01 is day 306. Years are never negative in our range.
constexpr std::int64_t kMarchEpochToMin = 306;
constexpr std::int64_t kDaysPer400Years = 146'097;

// January and February count as months 10 and 11 of the previous March year. For 2024-02-29, y is
// 2023, era 5, yearOfEra 23, dayOfYear 365 and dayOfEra 8765, which gives 738944.
std::int64_t DaysSinceMin(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = y / 400;
    const std::int64_t yearOfEra = y - era * 400;
    // March to July add up to 153 days, and that five-month pattern repeats, so the integer
    // division yields the days before each month: 0 for March, 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPer400Years + dayOfEra - kMarchEpochToMin;
}

// Exact inverse of DaysSinceMin: 738944 gives era 5, dayOfEra 8765, yearOfEra 23, dayOfYear 365
// and monthIndex 11, hence 2024-02-29.
CivilDate CivilFromDays(std::int64_t daysSinceMin) {
    const std::int64_t z = daysSinceMin + kMarchEpochToMin;
    const std::int64_t era = z / kDaysPer400Years;
    const std::int64_t dayOfEra = z - era * kDaysPer400Years;
    // Takes the leap days out before dividing by 365. The last term matters only on the final day
    // of an era: 146096 becomes 145999 and stays in year 399, where 146000 would give 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;  // 0 = March
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// Reads exactly `count` ASCII digits; no sign, no spaces.
std::optional<int> ReadDigits(std::string_view text, std::size_t at, std::size_t count) {
    // The caller must have checked that the text reaches at + count; Parse does so by its length
    // test.
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute,
                                            int second) {
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12)
        return std::nullopt;
    // Runs after the month check because DaysInMonth cannot take a month outside 1..12.
    if (day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return DateTime(DaysSinceMin(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 +
                    second);
}

std::optional<DateTime> DateTime::FromSeconds(std::int64_t secondsSinceMin) {
    if (secondsSinceMin < 0 || secondsSinceMin > kMaxSeconds)
        return std::nullopt;
    return DateTime(secondsSinceMin);
}

// The length is tested first, so the fixed positions read after it exist. Digits alone do not make
// a date: "2023-02-29 00:00:00" gets through here and is turned down by FromCivil.
std::optional<DateTime> DateTime::Parse(std::string_view text) {
    // "YYYY-MM-DD HH:MM:SS"
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = ReadDigits(text, 0, 4);
    const auto month = ReadDigits(text, 5, 2);
    const auto day = ReadDigits(text, 8, 2);
    const auto hour = ReadDigits(text, 11, 2);
    const auto minute = ReadDigits(text, 14, 2);
    const auto second = ReadDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    return FromCivil(*year, *month, *day, *hour, *minute, *second);
}

std::optional<DateTime> DateTime::FromLocalTime(std::time_t t) {
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr)
        return std::nullopt;
    // Keeps the addition of 1900 below from overflowing an int.
    if (local.tm_year > std::numeric_limits<int>::max() - 1900)
        return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0, while FromCivil takes the full year and months
    // from 1.
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, std::min(local.tm_sec, 59));
}

std::optional<std::time_t> DateTime::ToLocalTime() const {
    const CivilDate date = CivilFromDays(seconds_ / kSecondsPerDay);
    std::tm local{};
    local.tm_year = date.year - 1900;
    local.tm_mon = date.month - 1;
    local.tm_mday = date.day;
    local.tm_hour = Hour();
    local.tm_min = Minute();
    local.tm_sec = Second();
    // A negative value makes mktime work out itself whether daylight saving time applies.
    local.tm_isdst = -1;
    // mktime's -1 is also a real instant; a successful call always rewrites tm_wday.
    local.tm_wday = -1;
    const std::time_t t = std::mktime(&local);
    if (local.tm_wday == -1)
        return std::nullopt;
    return t;
}

int DateTime::Year() const {
    return CivilFromDays(seconds_ / kSecondsPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(seconds_ / kSecondsPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(seconds_ / kSecondsPerDay).day;
}

// An offset cut to kMaxSeconds + 1 still reaches past either end from any valid start, so the
// first clamp never changes the result.
DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // Clamping the offset first keeps the sum clear of int64 overflow.
    const std::int64_t offset = std::clamp(seconds, -kMaxSeconds - 1, kMaxSeconds + 1);
    return DateTime(std::clamp<std::int64_t>(seconds_ + offset, 0, kMaxSeconds));
}

// Padding the year to four digits keeps the length at the 19 characters Parse demands: year 33 is
// written as 0033.
std::string DateTime::ToString() const {
    const CivilDate date = CivilFromDays(seconds_ / kSecondsPerDay);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", date.year, date.month, date.day,
                       Hour(), Minute(), Second());
}

}  // namespace eng
