// WorldView: what part of the world the camera shows and how world units map to output pixels.
#pragma once

#include "platform/animation/Affine2D.h"
#include "platform/math/Vector.h"

namespace eng {
class Camera;
}

namespace render {

// The camera's view position (shakes included) and orthographic size give the height; the
// output's own shape gives the width, so a window of any shape shows the full height the camera
// asks for (the app keeps the camera's aspect equal to the window's anyway).
class WorldView {
public:
    WorldView(eng::Vector2 centre, float halfHeight, int widthPx, int heightPx);
    static WorldView Of(const eng::Camera& camera, int widthPx, int heightPx);

    eng::Vector2 Centre() const { return centre_; }
    float HalfHeight() const { return halfHeight_; }
    float HalfWidth() const { return halfWidth_; }
    int WidthPx() const { return width_; }
    int HeightPx() const { return height_; }
    float PixelsPerUnit() const { return ppu_; }

    // World (y up) → output pixels (y down).
    const eng::Affine2D& WorldToScreen() const { return toScreen_; }
    eng::Vector2 ToScreen(eng::Vector2 world) const { return toScreen_.Apply(world); }
    // Does a world box of that centre and half extent reach into the view?
    bool Overlaps(eng::Vector2 centre, eng::Vector2 halfExtent) const;

private:
    eng::Vector2 centre_;
    float halfHeight_, halfWidth_;
    int width_, height_;
    float ppu_;
    eng::Affine2D toScreen_;
};

}  // namespace render
