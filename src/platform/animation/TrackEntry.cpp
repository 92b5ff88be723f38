/*
 * Maps played seconds to clip time: with duration 1, 2.5 gives 0.5 when looping and 1 otherwise.
 */
#include "platform/animation/TrackEntry.h"

#include <algorithm>
#include <cmath>

namespace eng {

float TrackEntry::AnimationTime() const {
    const double d = clip_->duration;
    if (d <= 0)
        return 0;
    if (!Loop)
        return static_cast<float>(std::min(trackTime_, d));
    return static_cast<float>(std::fmod(trackTime_, d));
}

}  // namespace eng
