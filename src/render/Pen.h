// Pen: draws shapes given in a local frame (an art box, a bone, the world) onto the Painter —
// rects, gradients, polygons, ellipses, rings, glows, strokes — tinted and tessellated to the
// size they show at.
#pragma once

#include <span>

#include "platform/animation/Affine2D.h"
#include "platform/math/Vector.h"
#include "render/Painter.h"
#include "render/Rgba.h"

namespace render {

// A cheap value: make one per frame (or per part) over a Painter that outlives it. `toScreen`
// maps local points (y up) to output pixels. Every colour is multiplied by the tint. When the
// frame is not rotated, rects and vertical gradients take the Painter's row fills.
class Pen {
public:
    Pen(Painter& painter, const eng::Affine2D& toScreen, Rgba tint = {255, 255, 255, 255},
        float time = 0);

    Painter& GetPainter() const { return *painter_; }
    const eng::Affine2D& ToScreen() const { return toScreen_; }
    Rgba Tint() const { return tint_; }
    // Seconds, for animated art.
    float Time() const { return time_; }
    // The same pen through a further local transform (local → this pen's local).
    Pen Through(const eng::Affine2D& local) const;
    Pen Tinted(Rgba tint) const;
    // Output pixels per local unit (the geometric mean of the two axes).
    float PixelsPerUnit() const { return ppu_; }
    eng::Vector2 Screen(eng::Vector2 local) const { return toScreen_.Apply(local); }

    void Rect(float x0, float y0, float x1, float y1, Rgba c) const;
    // Bottom colour to top colour: smooth (`bands` 0), or in that many flat bands.
    void VGradient(float x0, float y0, float x1, float y1, Rgba bottom, Rgba top,
                   int bands = 0) const;
    void HGradient(float x0, float y0, float x1, float y1, Rgba left, Rgba right) const;
    void RoundRect(float x0, float y0, float x1, float y1, float radius, Rgba c) const;
    // Any simple polygon.
    void Polygon(std::span<const eng::Vector2> points, Rgba c) const;
    void Convex(std::span<const eng::Vector2> points, Rgba c) const;
    void Triangle(eng::Vector2 a, eng::Vector2 b, eng::Vector2 c, Rgba col) const;
    // `segments` 0: as many as the size on screen needs.
    void Ellipse(eng::Vector2 centre, float rx, float ry, Rgba c, float rotationDeg = 0,
                 int segments = 0) const;
    void Circle(eng::Vector2 centre, float r, Rgba c, int segments = 0) const {
        Ellipse(centre, r, r, c, 0, segments);
    }
    // Between radii r0 < r1, optionally only the arc [fromDeg, toDeg].
    void Ring(eng::Vector2 centre, float r0, float r1, Rgba c, float fromDeg = 0,
              float toDeg = 360) const;
    // A soft disc: `layers` nested discs of falling alpha, brightest in the middle.
    void Glow(eng::Vector2 centre, float r, Rgba c, int layers = 3, int segments = 0) const;
    // A stroke of `width` local units between two points, square ends.
    void Line(eng::Vector2 a, eng::Vector2 b, float width, Rgba c) const;
    // A stroke through the points.
    void Polyline(std::span<const eng::Vector2> points, float width, Rgba c) const;
    // A star: `points` tips at rOuter, valleys at rInner.
    void Star(eng::Vector2 centre, float rOuter, float rInner, int points, float rotationDeg,
              Rgba c) const;

    // Segments for a full circle of `radius` local units at this size.
    int Segments(float radius) const;

private:
    Rgba Col(Rgba c) const { return Multiply(c, tint_); }
    bool AxisAligned() const;

    Painter* painter_;
    eng::Affine2D toScreen_;
    Rgba tint_;
    float time_;
    float ppu_;
};

}  // namespace render
