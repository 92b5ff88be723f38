// PixelImage: an ARGB pixel buffer the window tests draw into and read back — a Painter target,
// with counts of the pixels that match a colour or differ from the background.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/Painter.h"
#include "render/Rgba.h"

namespace render::test {

class PixelImage {
public:
    PixelImage(int width, int height, Rgba background = {0, 0, 0, 255})
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height)) {
        Fill(background);
    }

    PixelTarget Target() { return {pixels_.data(), width_, height_, width_}; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Fill(Rgba c) {
        for (auto& p : pixels_)
            p = Pack(c);
    }
    Rgba At(int x, int y) const {
        const std::uint32_t p = pixels_[static_cast<std::size_t>(y * width_ + x)];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p), 255};
    }
    // Pixels inside [x0, x1) × [y0, y1) (clamped to the image) within `tolerance` of `c` on each
    // channel.
    int Count(Rgba c, int tolerance, int x0 = 0, int y0 = 0, int x1 = 1 << 20,
              int y1 = 1 << 20) const {
        int n = 0;
        ForEach(x0, y0, x1, y1, [&](Rgba p) { n += Near(p, c, tolerance); });
        return n;
    }
    int CountDifferent(Rgba background, int x0 = 0, int y0 = 0, int x1 = 1 << 20,
                       int y1 = 1 << 20) const {
        int n = 0;
        ForEach(x0, y0, x1, y1, [&](Rgba p) { n += !Near(p, background, 2); });
        return n;
    }
    // Pixels of the region that differ from `other`'s.
    int CountDifferentFrom(const PixelImage& other, int x0 = 0, int y0 = 0, int x1 = 1 << 20,
                           int y1 = 1 << 20) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
                n += !Near(At(x, y), other.At(x, y), 2);
        }
        return n;
    }
    // The covered area of a white-on-black drawing, in pixels (partial pixels count partly).
    double Coverage() const {
        double sum = 0;
        for (std::uint32_t p : pixels_)
            sum += static_cast<double>((p >> 8) & 0xFF) / 255.0;
        return sum;
    }
    bool operator==(const PixelImage& o) const { return pixels_ == o.pixels_; }

    static bool Near(Rgba a, Rgba b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

private:
    static std::uint32_t Pack(Rgba c) {
        return 0xFF000000u | (static_cast<std::uint32_t>(c.r) << 16) |
               (static_cast<std::uint32_t>(c.g) << 8) | c.b;
    }
    template <class F>
    void ForEach(int x0, int y0, int x1, int y1, F f) const {
        for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(width_, x1); ++x)
                f(At(x, y));
        }
    }

    int width_, height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace render::test
