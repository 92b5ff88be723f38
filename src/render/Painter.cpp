#include "render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {
namespace {

struct Gradient {
    float ox, oy, dx, dy;  // t = (x - ox) * dx + (y - oy) * dy
    Rgba c0, c1;
};

constexpr std::uint32_t Pack(Rgba c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(c.r) << 16) |
           (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

// `k` in 0..256: how much of the opaque colour `src` (0xFFRRGGBB) goes over the pixel. Two
// channels per multiply; the alpha channel blends too, so a transparent target accumulates
// premultiplied coverage while an opaque one stays opaque.
inline std::uint32_t Mix(std::uint32_t dst, std::uint32_t src, std::uint32_t k) {
    const std::uint32_t inv = 256 - k;
    const std::uint32_t rb = ((src & 0x00FF00FFu) * k + (dst & 0x00FF00FFu) * inv) >> 8;
    const std::uint32_t ag = ((src >> 8) & 0x00FF00FFu) * k + ((dst >> 8) & 0x00FF00FFu) * inv;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

inline void Blend(std::uint32_t& px, Rgba c, int k) {
    px = Mix(px, Pack(c), static_cast<std::uint32_t>(k));
}

// Coverage × alpha as a blend weight out of 256.
inline int Weight(float coverage, std::uint8_t alpha) {
    return static_cast<int>(
        std::min(coverage, 1.0f) * static_cast<float>(alpha) * (256.0f / 255.0f) + 0.5f);
}

// Premultiplied `s` over `d`: the source plus what shows through it. Exact for the ends too: a
// clear source leaves `d` (inv = 256) and an opaque one replaces it (inv = 0).
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t a = s >> 24;
    const std::uint32_t inv = 256 - (a + (a >> 7));
    const std::uint32_t rb = (((d & 0x00FF00FFu) * inv) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag = (((d >> 8) & 0x00FF00FFu) * inv) & 0xFF00FF00u;
    return s + (rb | ag);
}

// Four pixels at once, the same arithmetic lane by lane (SSE2 or NEON through the compiler's
// vector types): image blits cover a large part of every frame.
using U4 = std::uint32_t __attribute__((vector_size(16)));

inline U4 Load4(const std::uint32_t* p) {
    U4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store4(std::uint32_t* p, U4 v) {
    std::memcpy(p, &v, sizeof v);
}

// Each product of a byte and a weight up to 256 fits 16 bits, so the two channels a 32-bit lane
// holds (0x00RR00BB, 0x00AA00GG) multiply as 16-bit lanes: eight products per instruction.
using U16x8 = std::uint16_t __attribute__((vector_size(16)));

inline U4 Over4(U4 s, U4 d) {
    const U4 a = s >> 24;
    const U4 inv = 256 - (a + (a >> 7));
    const auto inv16 = reinterpret_cast<U16x8>(inv | (inv << 16));
    const auto rb = reinterpret_cast<U16x8>(d & 0x00FF00FFu) * inv16 >> 8;
    const auto ag = reinterpret_cast<U16x8>((d >> 8) & 0x00FF00FFu) * inv16;
    return s + (reinterpret_cast<U4>(rb) | (reinterpret_cast<U4>(ag) & 0xFF00FF00u));
}

// Every channel scaled by its factor out of 256: alpha, red, green, blue.
inline U4 Tint4(U4 s, const U4 (&k)[4]) {
    return ((((s >> 24) * k[0]) >> 8) << 24) | (((((s >> 16) & 0xFF) * k[1]) >> 8) << 16) |
           (((((s >> 8) & 0xFF) * k[2]) >> 8) << 8) | (((s & 0xFF) * k[3]) >> 8);
}

Rgba Shade(const Gradient& g, float x, float y) {
    const float t = std::clamp((x - g.ox) * g.dx + (y - g.oy) * g.dy, 0.0f, 1.0f);
    return Lerp(g.c0, g.c1, t);
}

// Within 1/256 of a whole pixel counts as on it, so boxes at whole coordinates stay crisp.
float Snap(float v) {
    const float r = std::round(v);
    return std::fabs(v - r) < (1.0f / 256.0f) ? r : v;
}

}  // namespace

Painter::Painter() {
    edges_.reserve(256);
    crossings_.reserve(64);
}

void Painter::SetTarget(const PixelTarget& target, bool transparent) {
    target_ = target;
    transparent_ = transparent;
    clip_.reset();
    clipStack_.clear();
}

void Painter::SetSamples(int samples) {
    samples_ = std::clamp(samples, 1, 8);
}

void Painter::ClipBounds(float& x0, float& y0, float& x1, float& y1) const {
    x0 = 0;
    y0 = 0;
    x1 = static_cast<float>(target_.width);
    y1 = static_cast<float>(target_.height);
    if (clip_) {
        x0 = std::max(x0, static_cast<float>(clip_->x));
        y0 = std::max(y0, static_cast<float>(clip_->y));
        x1 = std::min(x1, static_cast<float>(clip_->x + clip_->w));
        y1 = std::min(y1, static_cast<float>(clip_->y + clip_->h));
    }
}

void Painter::Clear(Rgba c) {
    if (!target_.pixels)
        return;
    const std::uint32_t v = transparent_ ? 0u : Pack(Prepare(c));
    for (int y = 0; y < target_.height; ++y)
        std::fill_n(target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch, target_.width,
                    v);
}

void Painter::FillRect(const SDL_FRect& rect, Rgba c) {
    c = Prepare(c);
    if (!target_.pixels || c.a == 0 || !(rect.w > 0) || !(rect.h > 0))
        return;
    float cx0, cy0, cx1, cy1;
    ClipBounds(cx0, cy0, cx1, cy1);
    const float x0 = std::max(Snap(rect.x), cx0), x1 = std::min(Snap(rect.x + rect.w), cx1);
    const float y0 = std::max(Snap(rect.y), cy0), y1 = std::min(Snap(rect.y + rect.h), cy1);
    if (x1 <= x0 || y1 <= y0)
        return;
    ++shapes_;
    const int ix0 = static_cast<int>(std::floor(x0)), ix1 = static_cast<int>(std::ceil(x1));
    const int iy0 = static_cast<int>(std::floor(y0)), iy1 = static_cast<int>(std::ceil(y1));
    const float leftCover = ix1 - ix0 == 1 ? x1 - x0 : static_cast<float>(ix0 + 1) - x0;
    const float rightCover = x1 - static_cast<float>(ix1 - 1);
    const std::uint32_t packed = Pack(c);
    for (int y = iy0; y < iy1; ++y) {
        const float rowCover =
            std::min(static_cast<float>(y + 1), y1) - std::max(static_cast<float>(y), y0);
        std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch;
        Blend(row[ix0], c, Weight(rowCover * leftCover, c.a));
        if (ix1 - ix0 >= 2) {
            if (rowCover >= 0.999f && c.a == 255) {
                std::fill(row + ix0 + 1, row + ix1 - 1, packed);
            } else {
                const auto k = static_cast<std::uint32_t>(Weight(rowCover, c.a));
                for (int x = ix0 + 1; x < ix1 - 1; ++x)
                    row[x] = Mix(row[x], packed, k);
            }
            Blend(row[ix1 - 1], c, Weight(rowCover * rightCover, c.a));
        }
    }
}

void Painter::FillRectVertical(const SDL_FRect& rect, Rgba top, Rgba bottom) {
    if (!(rect.h > 0))
        return;
    float cx0, cy0, cx1, cy1;
    ClipBounds(cx0, cy0, cx1, cy1);
    const float y0 = std::max(rect.y, cy0), y1 = std::min(rect.y + rect.h, cy1);
    // Row by row: each row is a rect of its own colour.
    for (float y = std::floor(y0); y < y1; y += 1) {
        const float a = std::max(y, y0), b = std::min(y + 1, y1);
        const float t = ((a + b) * 0.5f - rect.y) / rect.h;
        FillRect({rect.x, a, rect.w, b - a}, Lerp(top, bottom, t));
    }
}

void Painter::FillPolygon(std::span<const eng::Vector2> points, Rgba c) {
    const int end = static_cast<int>(points.size());
    FillContours(points, std::span<const int>(&end, 1), c);
}

void Painter::FillContours(std::span<const eng::Vector2> points, std::span<const int> ends,
                           Rgba c) {
    c = Prepare(c);
    if (c.a == 0)
        return;
    Rasterise(points, ends, c, nullptr);
}

void Painter::FillGradient(std::span<const eng::Vector2> points, eng::Vector2 from, Rgba c0,
                           eng::Vector2 to, Rgba c1) {
    const eng::Vector2 d = to - from;
    const float len2 = d.x * d.x + d.y * d.y;
    if (len2 <= 1e-8f) {
        FillPolygon(points, c0);
        return;
    }
    const Gradient g{from.x, from.y, d.x / len2, d.y / len2, Prepare(c0), Prepare(c1)};
    const int end = static_cast<int>(points.size());
    Rasterise(points, std::span<const int>(&end, 1), {255, 255, 255, std::max(c0.a, c1.a)}, &g);
}

void Painter::Rasterise(std::span<const eng::Vector2> points, std::span<const int> ends, Rgba c,
                        const void* gradient) {
    if (!target_.pixels || points.size() < 3)
        return;
    edges_.clear();
    float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
    int start = 0;
    for (const int endRaw : ends) {
        const int end = std::min(endRaw, static_cast<int>(points.size()));
        for (int i = start; i < end; ++i) {
            const eng::Vector2 p = points[static_cast<std::size_t>(i)];
            const eng::Vector2 q = points[static_cast<std::size_t>(i + 1 == end ? start : i + 1)];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) ||
                !std::isfinite(q.y))
                return;  // a broken shape draws nothing rather than streaks
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            if (p.y == q.y)
                continue;
            if (p.y < q.y)
                edges_.push_back({p.x, p.y, q.x, q.y, (q.x - p.x) / (q.y - p.y), 1});
            else
                edges_.push_back({q.x, q.y, p.x, p.y, (p.x - q.x) / (p.y - q.y), -1});
        }
        start = end;
    }
    if (edges_.size() < 2)
        return;
    float cx0, cy0, cx1, cy1;
    ClipBounds(cx0, cy0, cx1, cy1);
    const float bx0 = std::max(minX, cx0), bx1 = std::min(maxX, cx1);
    const float by0 = std::max(minY, cy0), by1 = std::min(maxY, cy1);
    if (bx1 <= bx0 || by1 <= by0)
        return;
    ++shapes_;
    const int ix0 = static_cast<int>(std::floor(bx0));
    const int ix1 = static_cast<int>(std::ceil(bx1));
    const int iy0 = static_cast<int>(std::floor(by0));
    const int iy1 = static_cast<int>(std::ceil(by1));
    const int width = ix1 - ix0;
    if (cover_.size() < static_cast<std::size_t>(width + 2))
        cover_.resize(static_cast<std::size_t>(width + 2), 0.0f);
    const float left = static_cast<float>(ix0), right = static_cast<float>(ix1);
    const float weight = 1.0f / static_cast<float>(samples_);

    // Edges by their top, and an active list of those the current sub-row crosses: a shape's
    // cost follows its outline's crossings, not its vertex count times its height.
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    active_.clear();
    std::size_t next = 0;
    for (int y = iy0; y < iy1; ++y) {
        int lo = width, hi = -1;
        for (int s = 0; s < samples_; ++s) {
            const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) * weight;
            while (next < edges_.size() && edges_[next].y0 <= sy)
                active_.push_back(static_cast<int>(next++));
            crossings_.clear();
            std::size_t kept = 0;
            for (std::size_t a = 0; a < active_.size(); ++a) {
                const Edge& e = edges_[static_cast<std::size_t>(active_[a])];
                if (e.y1 <= sy)
                    continue;  // passed: dropped from the list
                active_[kept++] = active_[a];
                if (sy >= e.y0)
                    crossings_.push_back({e.x0 + (sy - e.y0) * e.slope, e.winding});
            }
            active_.resize(kept);
            if (crossings_.size() < 2)
                continue;
            // Few crossings per row: insertion sort.
            for (std::size_t i = 1; i < crossings_.size(); ++i) {
                const Crossing k = crossings_[i];
                std::size_t j = i;
                for (; j > 0 && crossings_[j - 1].x > k.x; --j)
                    crossings_[j] = crossings_[j - 1];
                crossings_[j] = k;
            }
            int wind = 0;
            for (std::size_t k = 0; k + 1 < crossings_.size(); ++k) {
                wind += crossings_[k].winding;
                if (wind == 0)
                    continue;
                const float xa = std::max(crossings_[k].x, left) - left;
                const float xb = std::min(crossings_[k + 1].x, right) - left;
                if (xb <= xa)
                    continue;
                // Coverage of pixel i is the overlap of [i, i + 1) with [xa, xb); stored as
                // differences so a span costs the same however long it is.
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                if (ia == ib) {
                    cover_[static_cast<std::size_t>(ia)] += (xb - xa) * weight;
                    cover_[static_cast<std::size_t>(ia + 1)] -= (xb - xa) * weight;
                } else {
                    const float a = static_cast<float>(ia + 1) - xa;
                    const float b = xb - static_cast<float>(ib);
                    cover_[static_cast<std::size_t>(ia)] += a * weight;
                    cover_[static_cast<std::size_t>(ia + 1)] += (1 - a) * weight;
                    cover_[static_cast<std::size_t>(ib)] += (b - 1) * weight;
                    cover_[static_cast<std::size_t>(ib + 1)] -= b * weight;
                }
                lo = std::min(lo, ia);
                hi = std::max(hi, ib + 1);
            }
        }
        if (hi >= lo)
            BlendRow(y, ix0, lo, std::min(hi, width + 1), width, c, gradient);
    }
}

void Painter::BlendRow(int y, int ix0, int lo, int hi, int width, Rgba c, const void* gradient) {
    std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch + ix0;
    const auto* g = static_cast<const Gradient*>(gradient);
    const std::uint32_t packed = Pack(c);
    const int full = Weight(1, c.a);
    float acc = 0;
    for (int i = lo; i <= hi; ++i) {
        acc += cover_[static_cast<std::size_t>(i)];
        cover_[static_cast<std::size_t>(i)] = 0;
        if (acc <= 1.0f / 512.0f || i >= width)
            continue;
        if (g) {
            const Rgba col =
                Shade(*g, static_cast<float>(ix0 + i) + 0.5f, static_cast<float>(y) + 0.5f);
            Blend(row[i], col, Weight(acc, col.a));
            continue;
        }
        if (acc < 0.998f) {
            Blend(row[i], c, Weight(acc, c.a));
            continue;
        }
        // Inside the shape the differences are zero: the whole run up to the next edge at once.
        int j = i + 1;
        while (j < width && cover_[static_cast<std::size_t>(j)] == 0.0f)
            ++j;
        if (c.a == 255) {
            std::fill(row + i, row + j, packed);
        } else {
            const auto k = static_cast<std::uint32_t>(full);
            for (int x = i; x < j; ++x)
                row[x] = Mix(row[x], packed, k);
        }
        i = j - 1;
    }
}

void Painter::BlitMask(const Mask& mask, int x, int y, Rgba c) {
    c = Prepare(c);
    if (!target_.pixels || !mask.pixels || c.a == 0)
        return;
    float cx0, cy0, cx1, cy1;
    ClipBounds(cx0, cy0, cx1, cy1);
    const int x0 = std::max(x, static_cast<int>(cx0));
    const int y0 = std::max(y, static_cast<int>(cy0));
    const int x1 = std::min(x + mask.width, static_cast<int>(cx1));
    const int y1 = std::min(y + mask.height, static_cast<int>(cy1));
    if (x1 <= x0 || y1 <= y0)
        return;
    ++shapes_;
    const int alpha = c.a + (c.a >> 7);  // 0..256
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* src = mask.pixels + static_cast<std::ptrdiff_t>(py - y) * mask.pitch;
        std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(py) * target_.pitch;
        for (int px = x0; px < x1; ++px) {
            const int m = src[px - x];
            if (m == 0)
                continue;
            Blend(row[px], c, (m * alpha + 128) >> 8);
        }
    }
}

void Painter::BlitImage(const PixelTarget& image, int x, int y, Rgba tint) {
    tint = Prepare(tint);
    if (!target_.pixels || !image.pixels || tint.a == 0)
        return;
    float cx0, cy0, cx1, cy1;
    ClipBounds(cx0, cy0, cx1, cy1);
    const int x0 = std::max(x, static_cast<int>(cx0));
    const int y0 = std::max(y, static_cast<int>(cy0));
    const int x1 = std::min(x + image.width, static_cast<int>(cx1));
    const int y1 = std::min(y + image.height, static_cast<int>(cy1));
    if (x1 <= x0 || y1 <= y0)
        return;
    ++shapes_;
    // The image is premultiplied; the tint scales its colour channels and (with the colour)
    // its alpha, out of 256.
    const std::uint32_t ta = tint.a + (tint.a >> 7);
    const std::uint32_t tr = (tint.r + (tint.r >> 7)) * ta >> 8;
    const std::uint32_t tg = (tint.g + (tint.g >> 7)) * ta >> 8;
    const std::uint32_t tb = (tint.b + (tint.b >> 7)) * ta >> 8;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    for (int py = y0; py < y1; ++py) {
        const std::uint32_t* src =
            image.pixels + static_cast<std::ptrdiff_t>(py - y) * image.pitch + (x0 - x);
        std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(py) * target_.pitch;
        const int n = x1 - x0;
        int i = 0;
        if (plain) {
            for (; i + 4 <= n; i += 4) {
                const U4 s = Load4(src + i);
                // Clear stretches (most of a button's box, the gaps in a bar) leave the
                // target untouched: not even read.
                if ((s[0] | s[1] | s[2] | s[3]) == 0)
                    continue;
                Store4(row + x0 + i, Over4(s, Load4(row + x0 + i)));
            }
        } else {
            const U4 tints[4] = {U4{} + ta, U4{} + tr, U4{} + tg, U4{} + tb};
            for (; i + 4 <= n; i += 4)
                Store4(row + x0 + i, Over4(Tint4(Load4(src + i), tints), Load4(row + x0 + i)));
        }
        for (; i < n; ++i) {
            std::uint32_t s = src[i];
            if (!plain) {
                s = (((s >> 24) * ta >> 8) << 24) | ((((s >> 16) & 0xFF) * tr >> 8) << 16) |
                    ((((s >> 8) & 0xFF) * tg >> 8) << 8) | ((s & 0xFF) * tb >> 8);
            }
            row[x0 + i] = Over(s, row[x0 + i]);
        }
    }
}

void Painter::SetClip(std::optional<SDL_Rect> clip) {
    clip_ = clip;
    if (clip_ && (clip_->w < 0 || clip_->h < 0))
        clip_->w = clip_->h = 0;
}

void Painter::PushClip(const SDL_Rect& rect) {
    clipStack_.push_back(clip_);
    SDL_Rect narrowed = rect;
    if (clip_) {
        const int x0 = std::max(clip_->x, rect.x), y0 = std::max(clip_->y, rect.y);
        const int x1 = std::min(clip_->x + clip_->w, rect.x + rect.w);
        const int y1 = std::min(clip_->y + clip_->h, rect.y + rect.h);
        narrowed = x1 > x0 && y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0}
                                      : SDL_Rect{clip_->x, clip_->y, 0, 0};
    }
    SetClip(narrowed);
}

void Painter::PopClip() {
    if (clipStack_.empty())
        return;
    clip_ = clipStack_.back();
    clipStack_.pop_back();
}

}  // namespace render
