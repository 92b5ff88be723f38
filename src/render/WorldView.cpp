/*
 * Works out the world-to-pixel scale and transform once, at construction, from a centre, a half
 * height and an output size; the overlap test then compares boxes in world units against the same
 * extents.
 */
#include "render/WorldView.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"

namespace render {

// The fallbacks to 1 keep the divisions below away from zero.
WorldView::WorldView(eng::Vector2 centre, float halfHeight, int widthPx, int heightPx)
    : centre_(centre),
      halfHeight_(halfHeight > 0 ? halfHeight : 1),
      width_(std::max(1, widthPx)),
      height_(std::max(1, heightPx)) {
    halfWidth_ = halfHeight_ * static_cast<float>(width_) / static_cast<float>(height_);
    // A half height of 5 on 1920 by 1080 gives 108 pixels per unit.
    ppu_ = static_cast<float>(height_) / (2 * halfHeight_);
    // x: (w - cx) * ppu + W/2; y: H/2 - (w - cy) * ppu.
    toScreen_ = {ppu_,
                 0,
                 0,
                 -ppu_,
                 static_cast<float>(width_) * 0.5f - centre_.x * ppu_,
                 static_cast<float>(height_) * 0.5f + centre_.y * ppu_};
}

WorldView WorldView::Of(const eng::Camera& camera, int widthPx, int heightPx) {
    return WorldView(camera.ViewPosition().XY(), camera.OrthographicSize(), widthPx, heightPx);
}

// Boxes that just touch the edge count, and the sign of an extent is ignored.
bool WorldView::Overlaps(eng::Vector2 centre, eng::Vector2 halfExtent) const {
    return std::fabs(centre.x - centre_.x) <= halfWidth_ + std::fabs(halfExtent.x) &&
           std::fabs(centre.y - centre_.y) <= halfHeight_ + std::fabs(halfExtent.y);
}

}  // namespace render
