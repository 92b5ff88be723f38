// Painter: the renderer's rasteriser — anti-aliased polygons (any winding, holes by contours),
// rects, linear gradients and glyph masks, blended into a 32-bit pixel target on the CPU.
#pragma once

#include <SDL2/SDL_rect.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/math/Vector.h"
#include "render/Rgba.h"

namespace render {

// ARGB8888 pixels, `pitch` in pixels. Not owned.
struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// An 8-bit coverage mask (a glyph), row-major, `pitch` in bytes. Not owned.
struct Mask {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Coordinates are target pixels, origin top-left, y down; a pixel's centre is at +0.5. Shapes
// are filled with the non-zero rule and anti-aliased: exact horizontal coverage over
// `Samples()` sub-rows per pixel row. Colours blend over what is there (straight alpha); the
// target stays opaque.
//
// The software SDL renderer rasterises its own triangles and rects far too slowly per primitive
// for a fight at 60 Hz, so the whole frame is drawn here and handed to SDL as one texture
// (FrameTexture). Draws outside the target or the clip cost nothing but the test. Main thread.
class Painter {
public:
    Painter();

    // Later draws go to `target` (pixels null: every draw is skipped). Resets the clip. A
    // transparent target starts clear and keeps premultiplied alpha (an image to blit later);
    // otherwise the target is opaque and stays so.
    void SetTarget(const PixelTarget& target, bool transparent = false);
    const PixelTarget& Target() const { return target_; }
    int Width() const { return target_.width; }
    int Height() const { return target_.height; }

    // Sub-rows per pixel row for polygon coverage, 1 to 8 (4 by default).
    void SetSamples(int samples);
    int Samples() const { return samples_; }

    void Clear(Rgba c);
    // Edges falling inside a pixel cover it partially.
    void FillRect(const SDL_FRect& rect, Rgba c);
    // A rect shading smoothly from `top` to `bottom`, one colour per pixel row.
    void FillRectVertical(const SDL_FRect& rect, Rgba top, Rgba bottom);
    // One closed outline.
    void FillPolygon(std::span<const eng::Vector2> points, Rgba c);
    void FillConvex(std::span<const eng::Vector2> points, Rgba c) { FillPolygon(points, c); }
    // Several closed outlines filled together (a ring: the outer one and the inner one turning
    // the other way). `ends[i]` is one past the last point of contour i.
    void FillContours(std::span<const eng::Vector2> points, std::span<const int> ends, Rgba c);
    // A polygon coloured by a linear gradient: c0 at `from`, c1 at `to`, constant across.
    void FillGradient(std::span<const eng::Vector2> points, eng::Vector2 from, Rgba c0,
                      eng::Vector2 to, Rgba c1);
    // The mask's pixels as coverage of `c`, its top-left corner at (x, y).
    void BlitMask(const Mask& mask, int x, int y, Rgba c);
    // A premultiplied image (drawn on a transparent target) over the target, its top-left corner
    // at (x, y), every channel scaled by `tint` (alpha included).
    void BlitImage(const PixelTarget& image, int x, int y, Rgba tint);

    // Cuts every later draw to `clip`; nullopt: the whole target.
    void SetClip(std::optional<SDL_Rect> clip);
    std::optional<SDL_Rect> Clip() const { return clip_; }
    // Narrows the clip to its overlap with `rect` until PopClip (nested pairs allowed).
    void PushClip(const SDL_Rect& rect);
    void PopClip();
    // Colours go through the greyscale material while on.
    void SetGrey(bool grey) { grey_ = grey; }
    bool Grey() const { return grey_; }

    // Shapes filled since the counter was last reset, for benchmarks.
    long ShapesDrawn() const { return shapes_; }
    void ResetCounters() { shapes_ = 0; }

private:
    struct Edge {
        float x0, y0, x1, y1;  // y0 < y1
        float slope;           // dx / dy
        int winding;           // +1 down, -1 up
    };
    struct Crossing {
        float x;
        int winding;
    };

    Rgba Prepare(Rgba c) const { return grey_ ? render::Grey(c) : c; }
    // The clip as floats: [x0, x1) × [y0, y1).
    void ClipBounds(float& x0, float& y0, float& x1, float& y1) const;
    void Rasterise(std::span<const eng::Vector2> points, std::span<const int> ends, Rgba c,
                   const void* gradient);
    // Sums row y's coverage differences over columns [lo, hi] (relative to pixel ix0), blends
    // the covered pixels left of `width`, and clears what it read.
    void BlendRow(int y, int ix0, int lo, int hi, int width, Rgba c, const void* gradient);

    PixelTarget target_;
    bool transparent_ = false;
    int samples_ = 4;
    std::optional<SDL_Rect> clip_;
    std::vector<std::optional<SDL_Rect>> clipStack_;
    bool grey_ = false;
    long shapes_ = 0;
    std::vector<Edge> edges_;
    std::vector<Crossing> crossings_;
    std::vector<const Edge*> active_;  // edges the current sub-row crosses
    std::vector<float> cover_;         // per column of a row: coverage differences
};

}  // namespace render
