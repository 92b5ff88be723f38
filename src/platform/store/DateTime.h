// A local wall-clock date-time with second precision, as saved in player profiles.
// Counted in seconds since 0001-01-01 00:00:00 on the proleptic Gregorian calendar; no time zone.
#pragma once

#include <compare>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class DateTime {
public:
    // Years 1 through 9999 (four digits in text form); there is no leap second (second < 60).
    static constexpr int kMinYear = 1;
    static constexpr int kMaxYear = 9999;

    // The default value is Min(): it is what a missing saved date-time reads as.
    constexpr DateTime() = default;

    static constexpr DateTime Min() { return DateTime(0); }
    static constexpr DateTime Max() { return DateTime(kMaxSeconds); }

    // Nullopt when any field is out of range or the day does not exist in that month and year.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);
    // The stored form (see Seconds()); nullopt when outside [Min(), Max()].
    static std::optional<DateTime> FromSeconds(std::int64_t secondsSinceMin);
    // Accepts exactly "YYYY-MM-DD HH:MM:SS" naming a valid date-time; anything else is nullopt.
    static std::optional<DateTime> Parse(std::string_view text);

    // The machine's local time at `t` (localtime_r). Nullopt if the C library cannot convert it
    // or it falls outside years 1..9999. A leap second (:60) reads as :59.
    static std::optional<DateTime> FromLocalTime(std::time_t t);
    // The instant this local wall-clock time names (mktime, DST decided by the zone rules). Times
    // inside a DST gap are normalised forward by the C library; nullopt if it cannot convert.
    std::optional<std::time_t> ToLocalTime() const;

    constexpr std::int64_t Seconds() const { return seconds_; }

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>(seconds_ % kSecondsPerDay / 3600); }
    int Minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
    int Second() const { return static_cast<int>(seconds_ % 60); }

    // Midnight at the start of the same day.
    DateTime Date() const { return DateTime(seconds_ - seconds_ % kSecondsPerDay); }
    // Saturates at Min() and Max() rather than leaving the calendar range.
    DateTime AddSeconds(std::int64_t seconds) const;
    // *this minus other; negative when other is later.
    constexpr std::int64_t SecondsSince(DateTime other) const { return seconds_ - other.seconds_; }

    // "YYYY-MM-DD HH:MM:SS", the form Parse() reads.
    std::string ToString() const;

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    static constexpr std::int64_t kSecondsPerDay = 86'400;
    // 0001-01-01 .. 9999-12-31 spans 3'652'059 days.
    static constexpr std::int64_t kMaxSeconds = 3'652'059 * kSecondsPerDay - 1;

    constexpr explicit DateTime(std::int64_t seconds) : seconds_(seconds) {}

    std::int64_t seconds_ = 0;
};

}  // namespace eng
