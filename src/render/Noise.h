// Noise: stable pseudo-random numbers by index for procedural art (window lights, stars,
// rocks), so a backdrop looks the same every frame and every run.
#pragma once

#include <cstdint>

namespace render {

// In [0, 1), a fixed function of (n, salt).
constexpr float Hash01(std::uint32_t n, std::uint32_t salt = 0) {
    std::uint32_t h = n * 0x9E3779B1u ^ (salt + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// In [lo, hi).
constexpr float HashRange(std::uint32_t n, std::uint32_t salt, float lo, float hi) {
    return lo + (hi - lo) * Hash01(n, salt);
}

}  // namespace render
