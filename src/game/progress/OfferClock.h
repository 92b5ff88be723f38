// OfferClock: the seconds left of a timed offer as the countdowns show them.
#pragma once

#include <algorithm>

namespace economy {

// The saved clocks answer more than the whole period when the device clock was set back past
// the moment the offer was taken; the wait never grows beyond one period for that.
inline int CappedSecondsLeft(int secondsLeft, int period) {
    return std::min(secondsLeft, period);
}

}  // namespace economy
