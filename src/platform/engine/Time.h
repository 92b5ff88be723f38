// Frame time of a World: game time (scaled by timeScale) and real time, advanced once per frame.
#pragma once

#include <cstdint>

namespace eng {

class Time {
public:
    // Seconds of this frame in game time: real delta times timeScale (0 while paused).
    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Seconds of game time / real time since the world started.
    double GameTime() const { return gameTime_; }
    double RealTime() const { return realTime_; }
    std::int64_t FrameCount() const { return frameCount_; }

    float TimeScale() const { return timeScale_; }
    // Negative or non-finite scales are refused (logged) and read as 0, which pauses game time.
    void SetTimeScale(float scale);

    // What the front end should aim for; the simulation step itself is fixed by the caller.
    int TargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by World at the start of each frame.
    void Advance(double realDelta);

    // Where the clocks stand: a replay starts its match from the same point, so timers due at a
    // sum of steps fall on the same frame whatever ran before.
    struct Clock {
        double gameTime = 0;
        double realTime = 0;
        std::int64_t frameCount = 0;
        bool operator==(const Clock&) const = default;
    };
    Clock Now() const { return {gameTime_, realTime_, frameCount_}; }
    void Restore(const Clock& clock);

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1;
    int targetFrameRate_ = 60;
};

}  // namespace eng
