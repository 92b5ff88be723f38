// The game's seedable random numbers: a PCG32 stream with bounded draws that give the same
// sequence on every compiler and standard library, so seeded matches and replays reproduce.
#pragma once

#include <cstdint>

namespace eng {

// One independent stream. A value type: copying it forks the stream, State()/SetState() save and
// restore it. Not thread-safe; give each thread its own generator.
class RandomGenerator {
public:
    // A default generator behaves as if seeded with 0.
    RandomGenerator() { InitState(0); }
    explicit RandomGenerator(uint64_t seed) { InitState(seed); }

    // Restarts the stream; equal seeds give equal sequences everywhere.
    void InitState(uint64_t seed);

    // Uniform integer in [lo, hiExclusive). When hiExclusive <= lo it returns lo without advancing
    // the stream. Unbiased for every span up to INT_MIN..INT_MAX.
    int Range(int lo, int hiExclusive);

    // Uniform float between lo and hiInclusive, both ends reachable; consumes exactly one draw.
    // The result is lo + (hi - lo) * t for one t in [0, 1], so reversed bounds need no swap:
    // Range(5, 1) also lands in [1, 5], giving 5 where Range(1, 5) gives 1. Finite bounds only.
    float Range(float lo, float hiInclusive);

    // Uniform in [0, 1], both ends included; same as Range(0.0f, 1.0f).
    float Value();

    // The next raw 32 bits of the stream.
    uint32_t NextU32();

    // The whole stream position: SetState(State()) resumes exactly where it was.
    uint64_t State() const { return state_; }
    void SetState(uint64_t state) { state_ = state; }

private:
    uint64_t state_ = 0;
};

// The process-wide stream the game draws from, e.g. Random::Range(0, 100). Unseeded it starts as
// InitState(0). Game thread only.
class Random {
public:
    static void InitState(uint64_t seed) { Global().InitState(seed); }
    static int Range(int lo, int hiExclusive) { return Global().Range(lo, hiExclusive); }
    static float Range(float lo, float hiInclusive) { return Global().Range(lo, hiInclusive); }
    static float Value() { return Global().Value(); }
    static uint64_t State() { return Global().State(); }
    static void SetState(uint64_t state) { Global().SetState(state); }

    // The wrapped generator, for code that takes a RandomGenerator&.
    static RandomGenerator& Global();
};

}  // namespace eng
