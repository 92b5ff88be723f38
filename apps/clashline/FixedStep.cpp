#include "FixedStep.h"

#include <algorithm>

int FixedStep::Advance(double realSeconds) {
    if (!(realSeconds > 0))
        return 0;
    carried_ += std::min(realSeconds, kMaxFrame);
    // A hair of tolerance so 1/60 s of real time gives exactly one step despite rounding.
    const int steps = static_cast<int>((carried_ + 1e-9) / kStep);
    carried_ = std::max(0.0, carried_ - steps * kStep);
    return steps;
}
