/*
 * Fits a word to a box by measuring it at a fixed probe size and scaling the result, then paints
 * it in layers through the text cache: a ring of shifted copies for the outline, the whole word in
 * the lower colour, and the upper half again in the top colour. Box and clip are turned from the
 * pen's frame into screen pixels first.
 */
#include "render/Wordmark.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace render {
namespace {

constexpr std::string_view kFont = "DejaVuSans-Bold";
constexpr float kProbeSize = 100;

// The screen rect a local box covers (the pen is assumed upright).
SDL_FRect ScreenBox(const Pen& pen, const eng::ui::Rect& r) {
    const eng::Vector2 a = pen.Screen({r.XMin(), r.YMin()}), b = pen.Screen({r.XMax(), r.YMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

SDL_Rect Whole(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    return {x0, y0, static_cast<int>(std::ceil(r.x + r.w)) - x0,
            static_cast<int>(std::ceil(r.y + r.h)) - y0};
}

}  // namespace

void DrawWordmark(TextCache& text, const Pen& pen, std::string_view word, const eng::ui::Rect& box,
                  const WordmarkStyle& style, const std::optional<eng::ui::Rect>& clip) {
    const SDL_FRect area = ScreenBox(pen, box);
    if (area.w < 2 || area.h < 2 || word.empty())
        return;
    const eng::ui::TextRun probe{std::string(word), {1, 1, 1, 1}};
    // The probe's extents are scaled to the box: 300 by 120 measured, in a box of 600 by 60, gives
    // min(188, 56) = 56, so here the height decides.
    const TextCache::Layout measured =
        text.Measure(std::span<const eng::ui::TextRun>(&probe, 1), 0, kFont, kProbeSize);
    // Both extents are divisors below.
    if (measured.width <= 0 || measured.height <= 0)
        return;
    // Letters fill the box's height (the line includes some space above and below them).
    const float size = std::min(kProbeSize * area.w * 0.94f / measured.width,
                                kProbeSize * area.h * 1.12f / measured.height);
    if (size < 4)
        return;

    Painter& painter = pen.GetPainter();
    if (clip)
        painter.PushClip(Whole(ScreenBox(pen, *clip)));
    const auto run = [&](Rgba c) {
        const Rgba tinted = Multiply(c, pen.Tint());
        return eng::ui::TextRun{
            std::string(word),
            {tinted.r / 255.0f, tinted.g / 255.0f, tinted.b / 255.0f, tinted.a / 255.0f}};
    };
    const auto draw = [&](const eng::ui::TextRun& r, float dx, float dy) {
        const SDL_FRect at{area.x + dx, area.y + dy, area.w, area.h};
        text.Draw(painter, std::span<const eng::ui::TextRun>(&r, 1), at,
                  eng::ui::TextAlignment::MiddleCenter, kFont, size, {});
    };
    if (style.outline.a > 0) {
        const float o = std::max(1.0f, std::round(size * style.outlineWidth));
        const eng::ui::TextRun ink = run(style.outline);
        // Size 60 at width 0.06 gives a ring of 4 pixels and 12 copies; a thinner ring needs fewer
        // to look closed.
        const int steps = o >= 3 ? 12 : 8;
        for (int i = 0; i < steps; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
            draw(ink, std::round(std::cos(a) * o), std::round(std::sin(a) * o) + o * 0.35f);
        }
    }
    // Has to follow the outline, whose copies also cover the inside of the letters.
    draw(run(style.bottom), 0, 0);
    // The upper part of the letters in the lighter colour.
    painter.PushClip(Whole({area.x, area.y, area.w, area.h * 0.5f}));
    draw(run(style.top), 0, 0);
    painter.PopClip();
    if (clip)
        painter.PopClip();
}

}  // namespace render
