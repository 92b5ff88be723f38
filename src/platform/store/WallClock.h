// The time source for saved date-times: the machine's local clock, or a settable one for tests.
#pragma once

#include "platform/store/DateTime.h"

#include <cstdint>

namespace eng {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Local wall-clock time now.
    virtual DateTime Now() const = 0;
};

// The machine's local time. Reads DateTime::Min() if the C library cannot convert the clock.
class SystemWallClock final : public WallClock {
public:
    DateTime Now() const override;
};

// Stands still until told otherwise.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(DateTime start = DateTime::Min()) : now_(start) {}

    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    // Saturates at the ends of the DateTime range.
    void Advance(std::int64_t seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
};

}  // namespace eng
