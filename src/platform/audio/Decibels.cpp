#include "platform/audio/Decibels.h"

#include <cmath>

namespace eng {

float DbToLinear(float db) {
    if (std::isnan(db) || db <= kSilentDb)
        return 0.0f;
    if (db > kMaxDb)
        db = kMaxDb;
    return static_cast<float>(std::pow(10.0, db / 20.0));
}

float LinearToDb(float gain) {
    // -80 dB is a gain of 1e-4; anything quieter is the silent floor.
    if (std::isnan(gain) || gain <= 1e-4f)
        return kSilentDb;
    const double db = 20.0 * std::log10(static_cast<double>(gain));
    if (db > kMaxDb)
        return kMaxDb;
    return static_cast<float>(db);
}

}  // namespace eng
