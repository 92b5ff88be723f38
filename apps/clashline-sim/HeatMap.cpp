/*
 * Draws a square table of percentages into a memory surface and saves it as a PNG. The size
 * follows from the number of names; each cell is filled with a colour for its rate and then gets
 * its figure on top. Painter and text cache live for one call, so calls share no state here.
 */
#include "HeatMap.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "render/Painter.h"
#include "render/Screenshot.h"
#include "render/SdlHandles.h"
#include "render/TextCache.h"

namespace {

using render::Rgba;

// All sizes are in pixels. Five names give an image 96 + 5 * 52 + 8 = 364 wide and 32 + 30 + 260 +
// 8 = 330 high.
constexpr int kCell = 52;
constexpr int kLabel = 96;   // the row names' width
constexpr int kHeader = 30;  // the column names' height
constexpr int kTitle = 32;

Rgba CellColour(double percent) {
    // The scale is full 30 points from the middle: 65 gives 0.5, halfway to red, and 80 or more
    // gives 1; 20 or less gives -1, full blue.
    const float t = static_cast<float>(std::clamp((percent - 50) / 30, -1.0, 1.0));
    const Rgba white{250, 250, 250, 255};
    const Rgba hot{214, 48, 39, 255};
    const Rgba cold{49, 104, 189, 255};
    return render::Lerp(white, t >= 0 ? hot : cold, std::abs(t));
}

void Text(render::TextCache& text, render::Painter& painter, const std::string& s, SDL_FRect box,
          float size, eng::ui::TextAlignment align) {
    const eng::ui::TextRun run{s, {0.1f, 0.1f, 0.12f, 1}};
    text.Draw(painter, {&run, 1}, box, align, "", size, eng::Affine2D{});
}

}  // namespace

bool WriteHeatMap(const std::filesystem::path& file, const std::string& title,
                  const std::vector<std::string>& names,
                  const std::vector<std::vector<double>>& rates) {
    const int n = static_cast<int>(names.size());
    const int width = kLabel + n * kCell + 8;
    const int height = kTitle + kHeader + n * kCell + 8;
    render::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return false;
    render::Painter painter;
    // The painter writes straight into the surface's 32-bit pixels. SDL counts the pitch in bytes,
    // so it is divided by 4 to get pixels.
    painter.SetTarget(
        {static_cast<std::uint32_t*>(surface->pixels), width, height, surface->pitch / 4});
    painter.Clear({255, 255, 255, 255});
    render::TextCache text;
    using A = eng::ui::TextAlignment;
    Text(text, painter, title, {8, 6, static_cast<float>(width - 16), kTitle - 8.0f}, 16,
         A::MiddleLeft);
    const float top = kTitle + kHeader;
    for (int i = 0; i < n; ++i) {
        const float at = static_cast<float>(i * kCell);
        // Row names on the left, column names above.
        Text(text, painter, names[static_cast<std::size_t>(i)],
             {4, top + at, kLabel - 8.0f, static_cast<float>(kCell)}, 13, A::MiddleRight);
        Text(text, painter, names[static_cast<std::size_t>(i)],
             {kLabel + at, static_cast<float>(kTitle), static_cast<float>(kCell), kHeader - 4.0f},
             11, A::LowerCenter);
        for (int j = 0; j < n; ++j) {
            // `rates` must hold at least n rows of n values, as the indexing is unchecked.
            const double rate = rates[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            const SDL_FRect cell{kLabel + static_cast<float>(j * kCell), top + at,
                                 static_cast<float>(kCell), static_cast<float>(kCell)};
            if (rate < 35 || rate > 65)
                painter.FillRect(cell, {30, 30, 30, 255});
            // The dark square drawn first shows through as a 3 pixel frame; other cells leave a 1
            // pixel white gap. The test uses the unrounded rate, so 65.4 is framed though it reads
            // 65.
            const float inset = rate < 35 || rate > 65 ? 3 : 1;
            painter.FillRect(
                {cell.x + inset, cell.y + inset, cell.w - 2 * inset, cell.h - 2 * inset},
                CellColour(rate));
            Text(text, painter, fmt::format("{:.0f}", rate), cell, 13, A::MiddleCenter);
        }
    }
    return render::SavePng(surface.get(), file);
}
