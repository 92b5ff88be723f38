// FontFace: one font file at one pixel size — the glyph source behind TextCache. SDL_ttf renders
// the glyphs on the desktop (TtfFontFace.cpp), stb_truetype in the browser build (src/web).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class FontFace {
public:
    // A glyph's coverage, row by row (w × h bytes), in a cell as tall as the font's height with
    // its left edge at the pen position.
    struct Bitmap {
        int w = 0, h = 0;
        std::vector<std::uint8_t> coverage;
    };

    // Null, with the reason in `error`, when `file` cannot be opened as a font.
    static std::unique_ptr<FontFace> Open(const std::string& file, int sizePx, std::string& error);
    virtual ~FontFace() = default;

    virtual int LineSkip() const = 0;
    // The pen advance in whole pixels (0 when the font cannot say).
    virtual int Advance(std::uint32_t codepoint) = 0;
    // Empty (w or h 0) when there is nothing to draw or the glyph cannot be rendered.
    virtual Bitmap Render(std::uint32_t codepoint) = 0;
};

}  // namespace render
