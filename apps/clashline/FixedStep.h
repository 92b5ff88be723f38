// FixedStep: the app's fixed 60 Hz simulation clock, decoupled from how often frames are drawn.
#pragma once

// Real time goes in per drawn frame; whole simulation steps come out, the remainder carried to
// the next frame. A long stall (a debugger, a window drag, a slow disk) is cut to kMaxFrame, so
// the game slows down for a moment instead of racing through a burst of catch-up steps.
class FixedStep {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kMaxFrame = 0.25;

    // The steps to run now for `realSeconds` since the last frame (negative counts as 0).
    int Advance(double realSeconds);
    // Forgets the carried time (after a pause, so the time away is not replayed).
    void Reset() { carried_ = 0; }
    // The fraction of a step carried, in [0, 1).
    double Carried() const { return carried_ / kStep; }

private:
    double carried_ = 0;
};
