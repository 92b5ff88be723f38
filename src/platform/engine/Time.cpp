/*
 * Advances a world's clocks once per frame and guards them against negative or non-finite input.
 */
#include "platform/engine/Time.h"

#include <cmath>

#include "platform/log/Log.h"

namespace eng {

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Log::Error("Time: refused time scale {}; using 0", scale);
        scale = 0;
    }
    timeScale_ = scale;
}

void Time::Advance(double realDelta) {
    if (!std::isfinite(realDelta) || realDelta < 0)
        realDelta = 0;
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    deltaTime_ = static_cast<float>(realDelta * timeScale_);
    realTime_ += realDelta;
    gameTime_ += realDelta * timeScale_;
    // Counts even a zero delta, so frame waits go on while game time is paused.
    ++frameCount_;
}

// Leaves the time scale and the last deltas as they are.
void Time::Restore(const Clock& clock) {
    gameTime_ = clock.gameTime;
    realTime_ = clock.realTime;
    frameCount_ = clock.frameCount;
}

}  // namespace eng
