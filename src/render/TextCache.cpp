/*
 * Lays out coloured UTF-8 text and blits its glyphs from cached coverage pages. Measure and Draw
 * both round the size to whole pixels, get a face from FaceFor and run LayOut, so they agree on
 * line breaks. LayOut asks GlyphFor for each character, which renders it on first use and packs it
 * into a page. Draw then reads the placements and line widths that LayOut left in members, so
 * those hold just the latest drawn text.
 */
#include "render/TextCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/text/AsciiCase.h"

namespace render {
namespace {

constexpr int kPageSize = 512;
constexpr int kMinSize = 6;
constexpr int kMaxSize = 160;

// Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes read as U+FFFD.
std::uint32_t NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte gives the number of continuation bytes and the top bits of the value; each
    // further byte adds six bits. E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
    int extra = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const std::size_t at = i + static_cast<std::size_t>(k);
        // Resumes at the offending byte, not after it, so a good character behind a cut sequence
        // survives: C3 41 reads as U+FFFD, then 'A'. At the end of the text `at` equals the size,
        // which ends the caller's loop.
        if (at >= s.size() || (byte(at) & 0xC0) != 0x80) {
            i = at;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(at) & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

std::filesystem::path TextCache::DefaultFontDir() {
#ifdef CLASHLINE_FONT_DIR
    return CLASHLINE_FONT_DIR;
#else
    return "/usr/share/fonts/truetype/dejavu";
#endif
}

TextCache::TextCache(std::filesystem::path fontDir) : fontDir_(std::move(fontDir)) {
    placed_.reserve(256);
}

TextCache::~TextCache() = default;

// Tries a file named after the font, then the bold fallback for names containing "bold" in any
// case, then the regular one. The fallbacks are not checked here; a missing one shows up when
// FaceFor opens it.
std::string TextCache::FileFor(std::string_view font) const {
    if (!font.empty()) {
        std::error_code ec;
        const std::filesystem::path own = fontDir_ / (std::string(font) + ".ttf");
        if (std::filesystem::is_regular_file(own, ec))
            return own.string();
        if (eng::ToLowerAscii(font).find("bold") != std::string::npos)
            return (fontDir_ / "DejaVuSans-Bold.ttf").string();
    }
    return (fontDir_ / "DejaVuSans.ttf").string();
}

TextCache::Face* TextCache::FaceFor(std::string_view font, int size) {
    const std::string file = FileFor(font);
    // Keyed by the resolved file, so font names that fall back to the same file share a face. A
    // failure is remembered too, which keeps the error from being logged again for each text
    // drawn.
    Face& face = faces_[{file, size}];
    if (face.failed)
        return nullptr;
    if (!face.font) {
        std::string error;
        face.font = FontFace::Open(file, size, error);
        if (!face.font) {
            eng::Log::Error("Text: font {} at {} px cannot be opened: {}", file, size, error);
            face.failed = true;
            return nullptr;
        }
        face.lineSkip = face.font->LineSkip();
    }
    return &face;
}

// Fills the last page in rows, left to right, with a one-pixel gap between glyphs. At x 505 a
// glyph 12 wide would end at 517, past 512, so it starts a new row below the tallest glyph of the
// current one.
bool TextCache::Pack(int w, int h, int& pageIndex, SDL_Rect& at) {
    if (w > kPageSize || h > kPageSize)
        return false;
    // The second attempt runs on the page just added, where anything that passed the size test
    // fits.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!pages_.empty()) {
            Page& p = pages_.back();
            if (p.x + w > kPageSize) {
                p.x = 0;
                p.y += p.rowHeight + 1;
                p.rowHeight = 0;
            }
            if (p.y + h <= kPageSize) {
                at = {p.x, p.y, w, h};
                p.x += w + 1;
                p.rowHeight = std::max(p.rowHeight, h);
                pageIndex = static_cast<int>(pages_.size()) - 1;
                return true;
            }
        }
        Page fresh;
        fresh.coverage.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
        pages_.push_back(std::move(fresh));
    }
    return false;
}

const TextCache::Glyph* TextCache::GlyphFor(Face& face, const std::string& file, int size,
                                            std::uint32_t cp) {
    const auto key = std::make_tuple(file, size, cp);
    // Glyphs without a picture are cached as well, so blanks and glyphs too large for a page are
    // not rendered again.
    if (const auto it = glyphs_.find(key); it != glyphs_.end())
        return &it->second;
    Glyph g;
    g.advance = face.font->Advance(cp);
    if (cp != ' ' && cp != '\t' && cp != '\n') {
        const FontFace::Bitmap bitmap = face.font->Render(cp);
        int page = -1;
        SDL_Rect at{};
        if (bitmap.w > 0 && bitmap.h > 0 && Pack(bitmap.w, bitmap.h, page, at)) {
            std::vector<std::uint8_t>& dst = pages_[static_cast<std::size_t>(page)].coverage;
            for (int y = 0; y < bitmap.h; ++y) {
                // Bitmap rows are `bitmap.w` bytes apart, page rows kPageSize, hence the copy row
                // by row.
                std::copy_n(bitmap.coverage.begin() + y * bitmap.w, bitmap.w,
                            dst.begin() + (at.y + y) * kPageSize + at.x);
            }
            g.page = page;
            g.src = at;
        }
    }
    // LayOut holds these pointers while further glyphs are added, so the container must keep its
    // entries in place.
    return &glyphs_.emplace(key, g).first->second;
}

TextCache::Layout TextCache::LayOut(std::span<const eng::ui::TextRun> runs, float boxWidth,
                                    Face& face, const std::string& file, int size,
                                    std::vector<Placed>* out) {
    struct Item {
        std::uint32_t cp;
        SDL_Color color;
        const Glyph* glyph;
    };
    std::vector<Item> items;
    for (const eng::ui::TextRun& run : runs) {
        const SDL_Color c = ToRgba(run.color);
        for (std::size_t i = 0; i < run.text.size();) {
            const std::uint32_t cp = NextCodepoint(run.text, i);
            items.push_back({cp, c, cp == '\n' ? nullptr : GlyphFor(face, file, size, cp)});
        }
    }
    // Greedy lines: break at the last space that keeps the line inside the box.
    struct Line {
        // `end` is exclusive; the space or newline that broke the line belongs to neither line.
        std::size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    std::size_t begin = 0, lastSpace = std::string::npos;
    float x = 0, widthAtSpace = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.cp == '\n') {
            lines.push_back({begin, i, x});
            begin = i + 1;
            x = 0;
            lastSpace = std::string::npos;
            continue;
        }
        const float adv = static_cast<float>(it.glyph ? it.glyph->advance : 0);
        // A box width of 0 or less turns wrapping off. `i > begin` puts at least one character on
        // each wrapped line, so a box narrower than a glyph still makes progress. Spaces may hang
        // over the edge without starting a line.
        if (boxWidth > 0 && x + adv > boxWidth + 0.5f && i > begin && it.cp != ' ') {
            // Without a usable space the word is cut before this character. A space at the very
            // start does not count, as breaking there would give an empty line.
            if (lastSpace != std::string::npos && lastSpace > begin) {
                lines.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
            } else {
                lines.push_back({begin, i, x});
                begin = i;
            }
            x = 0;
            // Measures again what moved down to the new line. With 10 px advances and a box of 45,
            // "ab cde" overflows at 'd': "ab" closes with width 20, and x restarts at 10 for the
            // 'c'.
            for (std::size_t k = begin; k < i; ++k)
                x += static_cast<float>(items[k].glyph ? items[k].glyph->advance : 0);
            lastSpace = std::string::npos;
        }
        if (it.cp == ' ') {
            lastSpace = i;
            widthAtSpace = x;
        }
        x += adv;
    }
    // Closes the last line even when it is empty, so empty text measures one line high and a
    // trailing newline adds a line.
    lines.push_back({begin, items.size(), x});

    Layout layout;
    layout.lines = static_cast<int>(lines.size());
    layout.height = static_cast<float>(face.lineSkip) * static_cast<float>(lines.size());
    for (const Line& l : lines)
        layout.width = std::max(layout.width, l.width);
    // Measure passes null and so leaves the members used by Draw untouched.
    if (out) {
        out->clear();
        lineWidths_.clear();
        for (std::size_t li = 0; li < lines.size(); ++li) {
            lineWidths_.push_back(lines[li].width);
            float pen = 0;
            for (std::size_t i = lines[li].begin; i < lines[li].end; ++i) {
                const Item& it = items[i];
                // Blanks have no page; they move the pen but place nothing.
                if (it.glyph && it.glyph->page >= 0)
                    out->push_back({pen, static_cast<int>(li), it.glyph, it.color});
                pen += static_cast<float>(it.glyph ? it.glyph->advance : 0);
            }
        }
    }
    return layout;
}

TextCache::Layout TextCache::Measure(std::span<const eng::ui::TextRun> runs, float boxWidth,
                                     std::string_view font, float sizePx) {
    // Whole sizes keep the number of cached faces small: 13.6 becomes 14.
    const int size = std::clamp(static_cast<int>(std::lround(sizePx)), kMinSize, kMaxSize);
    Face* face = FaceFor(font, size);
    if (!face)
        return {};
    return LayOut(runs, boxWidth, *face, FileFor(font), size, nullptr);
}

TextCache::Layout TextCache::Draw(Painter& painter, std::span<const eng::ui::TextRun> runs,
                                  const SDL_FRect& box, eng::ui::TextAlignment alignment,
                                  std::string_view font, float sizePx,
                                  const eng::Affine2D& toScreen, bool shadow) {
    const int size = std::clamp(static_cast<int>(std::lround(sizePx)), kMinSize, kMaxSize);
    Face* face = FaceFor(font, size);
    if (!face || runs.empty())
        return {};
    const Layout layout = LayOut(runs, box.w, *face, FileFor(font), size, &placed_);

    // The cast relies on the enum running row by row from upper left: 5 gives column 2 and row 1,
    // middle right.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    // Text taller than the box gets a negative top, so centred text spills equally above and
    // below.
    const float top = row == 0   ? 0
                      : row == 1 ? (box.h - layout.height) * 0.5f
                                 : box.h - layout.height;
    // One pixel up to size 26, two from 27 on.
    const float shadowOffset = std::max(1.0f, std::round(static_cast<float>(size) / 18.0f));
    // All shadows are drawn before any letter, so a shadow cannot darken the letter next to it.
    for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
        for (const Placed& p : placed_) {
            const float lineWidth = lineWidths_[static_cast<std::size_t>(p.line)];
            const float left = column == 0   ? 0
                               : column == 1 ? (box.w - lineWidth) * 0.5f
                                             : box.w - lineWidth;
            // The transform moves glyph origins only. Bitmaps keep their size and stay upright, so
            // `sizePx` must already be in screen pixels.
            const eng::Vector2 at = toScreen.Apply(
                {box.x + left + p.x, box.y + top + static_cast<float>(face->lineSkip * p.line)});
            const Page& page = pages_[static_cast<std::size_t>(p.glyph->page)];
            // Points straight into the page's memory. This is taken after LayOut has finished,
            // because packing a new glyph can add a page and move the others.
            const Mask mask{page.coverage.data() + p.glyph->src.y * kPageSize + p.glyph->src.x,
                            p.glyph->src.w, p.glyph->src.h, kPageSize};
            int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
            SDL_Color c = p.color;
            if (pass == 0) {
                x += static_cast<int>(shadowOffset);
                y += static_cast<int>(shadowOffset);
                // Scales with the text's own alpha, so fading text takes its shadow along: 255
                // gives 153.
                c = {10, 8, 16, static_cast<std::uint8_t>(p.color.a * 0.6f)};
            }
            painter.BlitMask(mask, x, y, c);
        }
    }
    return layout;
}

}  // namespace render
