// The desktop's FontFace on SDL2_ttf.
#include <SDL2/SDL_ttf.h>

#include "render/FontFace.h"
#include "render/SdlHandles.h"

namespace render {
namespace {

// SDL_ttf counts its starts, so each face holds one for as long as its font is open.
class TtfFontFace final : public FontFace {
public:
    // Takes over an open font. One successful TTF_Init must already have been made for it, which
    // the destructor gives back.
    explicit TtfFontFace(FontPtr font) : font_(std::move(font)) {
        TTF_SetFontHinting(font_.get(), TTF_HINTING_LIGHT);
    }
    ~TtfFontFace() override {
        // Members are destroyed only after this body ends, so the font is closed by hand here;
        // left to its own destructor it would close after TTF_Quit, possibly with the library
        // already shut down.
        font_.reset();
        TTF_Quit();
    }

    int LineSkip() const override { return TTF_FontLineSkip(font_.get()); }

    int Advance(std::uint32_t cp) override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        return TTF_GlyphMetrics32(font_.get(), cp, &minx, &maxx, &miny, &maxy, &advance) == 0
                   ? advance
                   : 0;
    }

    Bitmap Render(std::uint32_t cp) override {
        Bitmap out;
        SurfacePtr surface(
            TTF_RenderGlyph32_Blended(font_.get(), cp, SDL_Color{255, 255, 255, 255}));
        // Either failure returns the Bitmap as constructed, with no coverage filled in.
        if (!surface)
            return out;
        SurfacePtr argb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb)
            return out;
        out.w = argb->w;
        out.h = argb->h;
        out.coverage.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
        // Keep the alpha (the glyph's coverage); the colour comes with each run.
        SDL_LockSurface(argb.get());
        for (int y = 0; y < argb->h; ++y) {
            // Rows are stepped by pitch, in bytes, because SDL may pad them; coverage is packed at
            // exactly w bytes a row.
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                out.coverage[static_cast<std::size_t>(y * out.w + x)] =
                    static_cast<std::uint8_t>(row[x] >> 24);
        }
        SDL_UnlockSurface(argb.get());
        return out;
    }

private:
    FontPtr font_;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(const std::string& file, int sizePx, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    FontPtr font(TTF_OpenFont(file.c_str(), sizePx));
    if (!font) {
        // The message is copied before TTF_Quit, which undoes the TTF_Init above; on success that
        // duty passes to the face's destructor.
        error = TTF_GetError();
        TTF_Quit();
        return nullptr;
    }
    return std::make_unique<TtfFontFace>(std::move(font));
}

}  // namespace render
