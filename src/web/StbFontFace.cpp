// The browser build's FontFace on stb_truetype (Debian's libstb-dev): the same font files as the
// desktop, rasterised without FreeType, which has no build for the browser here.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma clang diagnostic pop

#include <cmath>
#include <map>

#include "platform/resources/BoundedFile.h"
#include "render/FontFace.h"

namespace render {
namespace {

// One copy of each font file, shared by its sizes; stb_truetype reads it in place.
std::shared_ptr<const std::string> FontBytes(const std::string& file, std::string& error) {
    // The map holds weak pointers, so the faces own the bytes: when the last face of a file goes,
    // its bytes are freed, the entry stays behind expired, and the next call reads the file again.
    static std::map<std::string, std::weak_ptr<const std::string>> loaded;
    if (auto bytes = loaded[file].lock())
        return bytes;
    std::optional<std::string> text = eng::ReadBoundedFile(file, eng::kRecordFileLimit, error);
    if (!text)
        return nullptr;
    auto bytes = std::make_shared<const std::string>(std::move(*text));
    loaded[file] = bytes;
    return bytes;
}

class StbFontFace final : public FontFace {
public:
    // `info` already points into the string that `bytes` owns. Moving the shared pointer does not
    // move that string, so the copied info_ stays valid.
    StbFontFace(std::shared_ptr<const std::string> bytes, const stbtt_fontinfo& info, int sizePx)
        : bytes_(std::move(bytes)), info_(info) {
        // sizePx is the size of the em square, not of ascent plus descent. With 1000 units to the
        // em and sizePx 18, scale_ is 0.018.
        scale_ = stbtt_ScaleForMappingEmToPixels(&info_, static_cast<float>(sizePx));
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
        // Ascent rounds up and the negative descent rounds down, so the cell covers both: at
        // 0.018, 900 and -250 units give 17 and -5, a height_ of 22. The line skip is rounded once
        // from the sum, 20.7 to 21 with no gap, so it can differ from height_.
        ascent_ = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale_));
        height_ = ascent_ - static_cast<int>(std::floor(static_cast<float>(descent) * scale_));
        lineSkip_ =
            static_cast<int>(std::lround(static_cast<float>(ascent - descent + gap) * scale_));
    }

    int LineSkip() const override { return lineSkip_; }

    // A code point the font lacks gets the metrics of glyph 0, the missing-glyph box.
    int Advance(std::uint32_t cp) override {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info_, static_cast<int>(cp), &advance, &bearing);
        return static_cast<int>(std::lround(static_cast<float>(advance) * scale_));
    }

    Bitmap Render(std::uint32_t cp) override {
        Bitmap out;
        const int glyph = stbtt_FindGlyphIndex(&info_, static_cast<int>(cp));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info_, glyph, scale_, scale_, &x0, &y0, &x1, &y1);
        // A glyph without ink, such as a space, has an empty box; the caller moves on by Advance
        // alone.
        if (x1 <= x0 || y1 <= y0)
            return out;
        // The cell starts at the pen: ink left of it (a negative bearing) is cut, as SDL_ttf does.
        const int left = std::max(0, x0);
        // The cell is normally the advance wide and height_ tall; it grows when ink reaches past
        // either.
        out.w = std::max(x1, Advance(cp));
        out.h = std::max(height_, ascent_ + y1);
        out.coverage.assign(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h), 0);
        // y0 is measured downwards from the baseline, so it is negative above it: ascent_ 17 and
        // y0 -12 put the first inked row at 5.
        const int top = ascent_ + y0;
        // A negative top would write before the buffer, so the cell goes back blank at its full
        // size.
        if (top < 0 || x1 - left <= 0)
            return out;
        stbtt_MakeGlyphBitmap(&info_, out.coverage.data() + top * out.w + left, x1 - left, y1 - y0,
                              out.w, scale_, scale_, glyph);
        return out;
    }

private:
    // Must live as long as info_, which holds a raw pointer into these bytes.
    std::shared_ptr<const std::string> bytes_;
    stbtt_fontinfo info_;
    float scale_ = 1;
    int ascent_ = 0, height_ = 0, lineSkip_ = 0;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int sizePx, std::string& error) {
    std::shared_ptr<const std::string> bytes = FontBytes(file, error);
    if (!bytes)
        return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
    stbtt_fontinfo info{};
    // Index 0 takes the first font of a collection, or the sole font of a plain file; a negative
    // offset means the data is neither.
    const int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&info, data, offset)) {
        error = "not a TrueType font";
        return nullptr;
    }
    return std::make_unique<StbFontFace>(std::move(bytes), info, sizePx);
}

}  // namespace render
