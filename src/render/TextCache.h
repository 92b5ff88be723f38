// TextCache: UI text with SDL2_ttf — fonts by id and size, glyphs rendered once into coverage
// atlases, and the layout (wrapping, alignment, coloured runs) blended through the Painter.
#pragma once

#include <SDL2/SDL_pixels.h>
#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/animation/Affine2D.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "render/FontFace.h"
#include "render/Painter.h"
#include "render/Rgba.h"

namespace render {

// Fonts come from `fontDir` (Debian's fonts-dejavu-core by default): the font id "" is
// DejaVuSans, an id containing "bold" is DejaVuSans-Bold, and an id naming a .ttf file in the
// folder is that file. A font that cannot be opened is logged once and its text is skipped.
// Sizes are whole pixels (6 to 160). The atlases hold coverage only, so the colours of rich-text
// runs cost nothing extra. Main thread only.
class TextCache {
public:
    static std::filesystem::path DefaultFontDir();

    explicit TextCache(std::filesystem::path fontDir = DefaultFontDir());
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Layout {
        float width = 0, height = 0;  // of the laid-out block, pixels
        int lines = 0;
    };

    // Lays `runs` out in `box` (text space, y down): lines wrap at spaces to the box width and
    // break at '\n'; the block is placed by `alignment`. `toScreen` maps text space to the output
    // (identity for upright text); turned text keeps its glyphs upright along the turned lines.
    // With `shadow`, a dark copy sits a pixel or two below and right.
    Layout Draw(Painter& painter, std::span<const eng::ui::TextRun> runs, const SDL_FRect& box,
                eng::ui::TextAlignment alignment, std::string_view font, float sizePx,
                const eng::Affine2D& toScreen, bool shadow = false);
    // The same layout without drawing.
    Layout Measure(std::span<const eng::ui::TextRun> runs, float boxWidth, std::string_view font,
                   float sizePx);

    // Glyphs rendered so far (each once per font and size).
    std::size_t GlyphCount() const { return glyphs_.size(); }
    std::size_t PageCount() const { return pages_.size(); }

private:
    struct Glyph {
        int page = -1;  // -1: nothing to draw (a space)
        SDL_Rect src{};
        int advance = 0;
    };
    struct Face {
        std::unique_ptr<FontFace> font;
        int lineSkip = 0;
        bool failed = false;
    };
    struct Page {
        std::vector<std::uint8_t> coverage;  // kPageSize × kPageSize
        int x = 0, y = 0, rowHeight = 0;
    };
    struct Placed {
        float x;  // from the start of its line, pixels
        int line;
        const Glyph* glyph;
        SDL_Color color;
    };

    Face* FaceFor(std::string_view font, int size);
    const Glyph* GlyphFor(Face& face, const std::string& file, int size, std::uint32_t cp);
    bool Pack(int w, int h, int& page, SDL_Rect& at);
    Layout LayOut(std::span<const eng::ui::TextRun> runs, float boxWidth, Face& face,
                  const std::string& file, int size, std::vector<Placed>* out);
    std::string FileFor(std::string_view font) const;

    std::filesystem::path fontDir_;
    std::map<std::pair<std::string, int>, Face> faces_;
    std::map<std::tuple<std::string, int, std::uint32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::vector<Placed> placed_;
    std::vector<float> lineWidths_;
};

}  // namespace render
