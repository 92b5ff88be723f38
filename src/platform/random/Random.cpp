#include "platform/random/Random.h"

#include <algorithm>

namespace eng {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 of the reference PCG32 (increment 2*54+1), so InitState(42) reproduces the reference
// demo's published output and the known-answer test can check us against it.
constexpr uint64_t kIncrement = (54ULL << 1) | 1;

uint32_t RotateRight(uint32_t v, unsigned r) {
    return (v >> r) | (v << ((32 - r) & 31));
}

}  // namespace

void RandomGenerator::InitState(uint64_t seed) {
    state_ = 0;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t RandomGenerator::NextU32() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    return RotateRight(xorshifted, static_cast<unsigned>(old >> 59));
}

int RandomGenerator::Range(int lo, int hiExclusive) {
    if (hiExclusive <= lo)
        return lo;
    // The span fits 32 bits even for INT_MIN..INT_MAX; 64-bit maths keeps every step defined.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Lemire's multiply-shift, rejecting the few low products that would over-weight some values.
    uint64_t product = static_cast<uint64_t>(NextU32()) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold) {
            product = static_cast<uint64_t>(NextU32()) * span;
        }
    }
    return static_cast<int>(lo + static_cast<int64_t>(product >> 32));
}

float RandomGenerator::Range(float lo, float hiInclusive) {
    const double t = NextU32() / 4294967295.0;
    // Double maths cannot overflow for float bounds. Separate statements keep compilers from
    // fusing the multiply-add, which would change the last bit on some targets.
    const double scaled = (static_cast<double>(hiInclusive) - lo) * t;
    const double value = lo + scaled;
    // Rounding in hi - lo can land just outside; the clamp keeps both ends exact and inclusive.
    const double low = std::min(lo, hiInclusive), high = std::max(lo, hiInclusive);
    return static_cast<float>(std::clamp(value, low, high));
}

float RandomGenerator::Value() {
    return Range(0.0f, 1.0f);
}

RandomGenerator& Random::Global() {
    static RandomGenerator generator;
    return generator;
}

}  // namespace eng
