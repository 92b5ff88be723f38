#include "render/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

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

// Every channel scaled by its factor out of 256, the factors paired as the channels are:
// `krb` (red << 16 | blue) and `kag` (alpha << 16 | green) in each lane.
inline U4 Tint4(U4 s, U16x8 krb, U16x8 kag) {
    const auto rb = reinterpret_cast<U16x8>(s & 0x00FF00FFu) * krb >> 8;
    const auto ag = reinterpret_cast<U16x8>((s >> 8) & 0x00FF00FFu) * kag >> 8;
    return reinterpret_cast<U4>(rb) | (reinterpret_cast<U4>(ag) << 8);
}

using U64x2 = std::uint64_t __attribute__((vector_size(16)));

inline bool AnySet(U4 v) {
    const auto w = reinterpret_cast<U64x2>(v);
    return (w[0] | w[1]) != 0;
}

inline bool AllOpaque(U4 v) {
    const auto w = reinterpret_cast<U64x2>(v & 0xFF000000u);
    const std::uint64_t both = w[0] & w[1];
    return (both & (both >> 32)) == 0xFF000000u;
}

// Mix lane by lane, each lane with its own weight out of 256. The sums stay under 2^16 (the two
// weights add up to 256), so the 16-bit products are exact.
inline U4 Mix4(U4 d, U4 s, U4 k) {
    const U4 inv = 256 - k;
    const auto k16 = reinterpret_cast<U16x8>(k | (k << 16));
    const auto inv16 = reinterpret_cast<U16x8>(inv | (inv << 16));
    const auto rb = (reinterpret_cast<U16x8>(s & 0x00FF00FFu) * k16 +
                     reinterpret_cast<U16x8>(d & 0x00FF00FFu) * inv16) >>
                    8;
    const auto ag = reinterpret_cast<U16x8>((s >> 8) & 0x00FF00FFu) * k16 +
                    reinterpret_cast<U16x8>((d >> 8) & 0x00FF00FFu) * inv16;
    return reinterpret_cast<U4>(rb) | (reinterpret_cast<U4>(ag) & 0xFF00FF00u);
}

// `n` pixels set to `v`.
inline void FillSpan(std::uint32_t* p, int n, std::uint32_t v) {
    const U4 v4 = U4{} + v;
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        Store4(p + i, v4);
        Store4(p + i + 4, v4);
        Store4(p + i + 8, v4);
        Store4(p + i + 12, v4);
    }
    for (; i + 4 <= n; i += 4)
        Store4(p + i, v4);
    if (i < n && n >= 4)
        Store4(p + n - 4, v4);  // the last few again with the ones before them
    else
        for (; i < n; ++i)
            p[i] = v;
}

// `n` pixels mixed towards the opaque `src` by `k` out of 256.
inline void MixSpan(std::uint32_t* p, int n, std::uint32_t src, std::uint32_t k) {
    int i = 0;
    if (n >= 4) {
        const U4 s4 = U4{} + src, k4 = U4{} + k;
        for (; i + 4 <= n; i += 4)
            Store4(p + i, Mix4(Load4(p + i), s4, k4));
    }
    for (; i < n; ++i)
        p[i] = Mix(p[i], src, k);
}

using F4 = float __attribute__((vector_size(16)));
using I4 = std::int32_t __attribute__((vector_size(16)));

// Blend weights for four coverages as the rows take them: Weight of a partial one, `full` from
// 0.998 up, none at all up to 1/512.
inline U4 Weights4(F4 coverage, std::uint8_t alpha, std::uint32_t full) {
    const F4 clamped = F4{} + 1.0f < coverage ? F4{} + 1.0f : coverage;
    const F4 w = clamped * static_cast<float>(alpha) * (256.0f / 255.0f) + 0.5f;
    const auto partial = reinterpret_cast<U4>(coverage < 0.998f);
    const auto on = reinterpret_cast<U4>(coverage > 1.0f / 512.0f);
    const auto weight = reinterpret_cast<U4>(__builtin_convertvector(w, I4));
    return ((weight & partial) | ((U4{} + full) & ~partial)) & on;
}

// The first index from `i` below `end` whose value is not zero, else `end`.
inline int NextNonZero(const float* v, int i, int end) {
    if (i < end && v[i] != 0.0f)
        return i;  // the usual case near an edge
    // Eight at a time by their bits, the sign left out (-0 is zero too).
    const auto bits = [v](int at) { return Load4(reinterpret_cast<const std::uint32_t*>(v + at)); };
    for (; i + 8 <= end; i += 8) {
        if (AnySet((bits(i) | bits(i + 4)) & 0x7FFFFFFFu)) {
            if (!AnySet(bits(i) & 0x7FFFFFFFu))
                i += 4;
            break;
        }
    }
    while (i < end && v[i] == 0.0f)
        ++i;
    return i;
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
            if (rowCover >= 0.999f && c.a == 255)
                FillSpan(row + ix0 + 1, ix1 - ix0 - 2, packed);
            else
                MixSpan(row + ix0 + 1, ix1 - ix0 - 2, packed,
                        static_cast<std::uint32_t>(Weight(rowCover, c.a)));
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
    // cost follows its outline's crossings, not its vertex count times its height. A sub-row
    // crosses each edge at most once, so the lists never outgrow the edges.
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    if (active_.size() < edges_.size()) {
        active_.resize(edges_.size());
        crossings_.resize(edges_.size());
    }
    const Edge* edges = edges_.data();
    const std::size_t edgeCount = edges_.size();
    const Edge** active = active_.data();
    Crossing* crossings = crossings_.data();
    float* cover = cover_.data();
    std::size_t activeCount = 0, next = 0;
    // The list changes only where a sub-row reaches the next edge's top or an active edge's
    // bottom; until then only the crossings move.
    float change = -std::numeric_limits<float>::infinity();
    float offsets[8];
    for (int s = 0; s < samples_; ++s)
        offsets[s] = (static_cast<float>(s) + 0.5f) * weight;
    for (int y = iy0; y < iy1; ++y) {
        int lo = width, hi = -1;
        for (int s = 0; s < samples_; ++s) {
            const float sy = static_cast<float>(y) + offsets[s];
            if (sy >= change) {
                while (next < edgeCount && edges[next].y0 <= sy)
                    active[activeCount++] = &edges[next++];
                change = next < edgeCount ? edges[next].y0 : std::numeric_limits<float>::infinity();
                std::size_t kept = 0;
                for (std::size_t a = 0; a < activeCount; ++a) {
                    if (active[a]->y1 <= sy)
                        continue;  // passed: dropped from the list
                    change = std::min(change, active[a]->y1);
                    active[kept++] = active[a];
                }
                activeCount = kept;
            }
            if (activeCount < 2)
                continue;
            // Coverage of pixel i is the overlap of [i, i + 1) with [xa, xb); stored as
            // differences so a span costs the same however long it is.
            const auto addSpan = [&](float from, float to) {
                const float xa = std::max(from, left) - left;
                const float xb = std::min(to, right) - left;
                if (xb <= xa)
                    return;
                const int ia = static_cast<int>(xa), ib = static_cast<int>(xb);
                if (ia == ib) {
                    cover[ia] += (xb - xa) * weight;
                    cover[ia + 1] -= (xb - xa) * weight;
                } else {
                    const float a = static_cast<float>(ia + 1) - xa;
                    const float b = xb - static_cast<float>(ib);
                    cover[ia] += a * weight;
                    cover[ia + 1] += (1 - a) * weight;
                    cover[ib] += (b - 1) * weight;
                    cover[ib + 1] -= b * weight;
                }
                lo = std::min(lo, ia);
                hi = std::max(hi, ib + 1);
            };
            const auto at = [sy](const Edge& e) { return e.x0 + (sy - e.y0) * e.slope; };
            if (activeCount == 2) {
                // A convex outline's sub-row: one span, whichever way the edges turn.
                const float xa = at(*active[0]), xb = at(*active[1]);
                if (xa > xb)
                    addSpan(xb, xa);
                else
                    addSpan(xa, xb);
                continue;
            }
            const std::size_t n = activeCount;
            for (std::size_t a = 0; a < n; ++a)
                crossings[a] = {at(*active[a]), active[a]->winding};
            // Few crossings per row: insertion sort.
            for (std::size_t i = 1; i < n; ++i) {
                const Crossing k = crossings[i];
                std::size_t j = i;
                for (; j > 0 && crossings[j - 1].x > k.x; --j)
                    crossings[j] = crossings[j - 1];
                crossings[j] = k;
            }
            int wind = 0;
            for (std::size_t k = 0; k + 1 < n; ++k) {
                wind += crossings[k].winding;
                if (wind != 0)
                    addSpan(crossings[k].x, crossings[k + 1].x);
            }
        }
        if (hi >= lo)
            BlendRow(y, ix0, lo, std::min(hi, width + 1), width, c, gradient);
    }
}

void Painter::BlendRow(int y, int ix0, int lo, int hi, int width, Rgba c, const void* gradient) {
    std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(y) * target_.pitch + ix0;
    float* cover = cover_.data();
    const auto* g = static_cast<const Gradient*>(gradient);
    const std::uint32_t packed = Pack(c);
    const auto full = static_cast<std::uint32_t>(Weight(1, c.a));
    float acc = 0;
    if (g) {
        for (int i = lo; i <= hi; ++i) {
            acc += cover[i];
            cover[i] = 0;
            if (i >= width || acc <= 1.0f / 512.0f)
                continue;
            const Rgba col =
                Shade(*g, static_cast<float>(ix0 + i) + 0.5f, static_cast<float>(y) + 0.5f);
            Blend(row[i], col, Weight(acc, col.a));
        }
        return;
    }
    const U4 src4 = U4{} + packed;
    for (int i = lo; i <= hi; ++i) {
        acc += cover[i];
        cover[i] = 0;
        if (i >= width)
            continue;
        if (cover[i + 1] != 0.0f && i + 3 <= hi && i + 4 <= width) {
            // An edge crosses here: four pixels at once, each with its own coverage.
            F4 run{acc, 0, 0, 0};
            for (int k = 1; k < 4; ++k) {
                acc += cover[i + k];
                cover[i + k] = 0;
                run[k] = acc;
            }
            Store4(row + i, Mix4(Load4(row + i), src4, Weights4(run, c.a, full)));
            i += 3;
            continue;
        }
        // Between edges the differences are zero: the coverage holds up to the next one, and
        // the whole run takes one weight.
        const int j = NextNonZero(cover, i + 1, width);
        if (acc > 1.0f / 512.0f) {
            if (acc < 0.998f)
                MixSpan(row + i, j - i, packed, static_cast<std::uint32_t>(Weight(acc, c.a)));
            else if (c.a == 255)
                FillSpan(row + i, j - i, packed);
            else
                MixSpan(row + i, j - i, packed, full);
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
    const std::uint32_t alpha = c.a + (c.a >> 7);  // 0..256
    const std::uint32_t packed = Pack(c);
    const U4 src4 = U4{} + packed;
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* src =
            mask.pixels + static_cast<std::ptrdiff_t>(py - y) * mask.pitch + (x0 - x);
        std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(py) * target_.pitch + x0;
        const int n = x1 - x0;
        int i = 0;
        // Four pixels at a time; a clear stretch of the glyph is skipped (a zero weight would
        // leave the pixel as it is anyway).
        for (; i + 4 <= n; i += 4) {
            std::uint32_t m4;
            std::memcpy(&m4, src + i, sizeof m4);
            if (m4 == 0)
                continue;
            const U4 m{src[i], src[i + 1], src[i + 2], src[i + 3]};
            Store4(row + i, Mix4(Load4(row + i), src4, (m * alpha + 128) >> 8));
        }
        for (; i < n; ++i) {
            const std::uint32_t m = src[i];
            if (m != 0)
                row[i] = Mix(row[i], packed, (m * alpha + 128) >> 8);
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
    const auto krb = reinterpret_cast<U16x8>(U4{} + (tr << 16 | tb));
    const auto kag = reinterpret_cast<U16x8>(U4{} + (ta << 16 | tg));
    for (int py = y0; py < y1; ++py) {
        const std::uint32_t* src =
            image.pixels + static_cast<std::ptrdiff_t>(py - y) * image.pitch + (x0 - x);
        std::uint32_t* row = target_.pixels + static_cast<std::ptrdiff_t>(py) * target_.pitch + x0;
        const int n = x1 - x0;
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            U4 s = Load4(src + i);
            // Clear stretches (most of a button's box, the gaps in a bar) leave the target
            // untouched: not even read. Opaque ones replace it.
            if (!AnySet(s))
                continue;
            if (plain) {
                if (AllOpaque(s)) {
                    Store4(row + i, s);
                    continue;
                }
            } else {
                s = Tint4(s, krb, kag);
            }
            Store4(row + i, Over4(s, Load4(row + i)));
        }
        for (; i < n; ++i) {
            std::uint32_t s = src[i];
            if (!plain) {
                s = (((s >> 24) * ta >> 8) << 24) | ((((s >> 16) & 0xFF) * tr >> 8) << 16) |
                    ((((s >> 8) & 0xFF) * tg >> 8) << 8) | ((s & 0xFF) * tb >> 8);
            }
            row[i] = Over(s, row[i]);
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
