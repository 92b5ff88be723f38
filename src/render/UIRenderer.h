// UIRenderer: draws the UI draw list (eng::ui::DrawList) over the scene — images by sprite id
// or as flat colour, horizontal fills, the grey material, clips, rotation, and rich-text runs.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/ui/DrawList.h"
#include "render/ArtCache.h"
#include "render/Painter.h"
#include "render/SkeletonDrawer.h"
#include "render/SpriteArt.h"
#include "render/TextCache.h"

namespace render {

// The list is in canvas pixels (origin lower-left, y up) over a screen of `canvasSize`; it is
// scaled to the painter's output, so a list built for another size still lands proportionally.
// An image whose sprite has no art draws as a plain panel in its colour (logged once per id), so
// a missing sprite is seen rather than hidden.
class UIRenderer {
public:
    UIRenderer(SpriteArt& art, TextCache& text) : art_(&art), text_(&text) {}

    bool textShadows = true;  // a soft drop shadow under texts, for reading over the fight
    bool cacheArt = true;     // steady sprites are blitted from ready images

    const ArtCache& Cache() const { return cache_; }

    void Draw(Painter& painter, const std::vector<eng::ui::DrawCommand>& list,
              eng::Vector2 canvasSize, float time);

private:
    void DrawImage(Painter& painter, const eng::ui::DrawCommand& cmd, const eng::Affine2D& toScreen,
                   float time);
    void DrawText(Painter& painter, const eng::ui::DrawCommand& cmd, const eng::Affine2D& toScreen);
    void DrawSkeleton(Painter& painter, const eng::ui::DrawCommand& cmd,
                      const eng::Affine2D& toScreen, float time);

    SpriteArt* art_;
    TextCache* text_;
    ArtCache cache_;
    SkeletonDrawer skeletons_;
    std::vector<PartPose> parts_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace render
