/*
 * Turns the C library's current time into a local DateTime.
 */
#include "platform/store/WallClock.h"

#include <ctime>

namespace eng {

DateTime SystemWallClock::Now() const {
    return DateTime::FromLocalTime(std::time(nullptr)).value_or(DateTime::Min());
}

}  // namespace eng
