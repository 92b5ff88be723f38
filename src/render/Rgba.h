// Rgba: the renderer's 8-bit colour (SDL_Color) and the few operations art and drawers need.
#pragma once

#include <SDL2/SDL_pixels.h>

#include <algorithm>
#include <cstdint>

#include "platform/math/Vector.h"

namespace render {

using Rgba = SDL_Color;

// 0xRRGGBB with an alpha, for art written as hex constants.
constexpr Rgba Hex(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), alpha};
}

constexpr std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

constexpr Rgba ToRgba(eng::Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Component-wise product (a tint), alpha included.
constexpr Rgba Multiply(Rgba a, Rgba b) {
    return {static_cast<std::uint8_t>((a.r * b.r + 127) / 255),
            static_cast<std::uint8_t>((a.g * b.g + 127) / 255),
            static_cast<std::uint8_t>((a.b * b.b + 127) / 255),
            static_cast<std::uint8_t>((a.a * b.a + 127) / 255)};
}

constexpr Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * c.a + 0.5f)};
}

// t = 0 gives a, t = 1 gives b.
constexpr Rgba Lerp(Rgba a, Rgba b, float t) {
    const auto mix = [t](std::uint8_t x, std::uint8_t y) {
        return static_cast<std::uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - x) * t +
                                         0.5f);
    };
    t = std::clamp(t, 0.0f, 1.0f);
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Towards white (k > 0) or black (k < 0), alpha kept.
constexpr Rgba Shade(Rgba c, float k) {
    return k >= 0 ? Lerp(c, Rgba{255, 255, 255, c.a}, k) : Lerp(c, Rgba{0, 0, 0, c.a}, -k);
}

// The greyscale material of locked items: luminance, alpha kept.
constexpr Rgba Grey(Rgba c) {
    const auto y = static_cast<std::uint8_t>((c.r * 77 + c.g * 150 + c.b * 29) >> 8);
    return {y, y, y, c.a};
}

}  // namespace render
