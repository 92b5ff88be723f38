// FrameDrawer: one frame of the game into pixels — the world through its camera, then the world's
// UI on top — and the caches (art, glyphs, ghost poses) that frames share. Needs no window, so
// every front end (the SDL window, the browser canvas, tests) draws through it.
#pragma once

#include <filesystem>

#include "render/Painter.h"
#include "render/SceneRenderer.h"
#include "render/SpriteArt.h"
#include "render/TextCache.h"
#include "render/UIRenderer.h"

namespace eng {
class World;
}

namespace render {

class FrameDrawer {
public:
    explicit FrameDrawer(std::filesystem::path fontDir = TextCache::DefaultFontDir());

    // The scene through FindViewCamera (a dark screen without one), then the UI draw list when
    // the world has a UI, into `target`. The art reads avatars' records from the world's
    // resources.
    void Draw(eng::World& world, const PixelTarget& target);

    Painter& GetPainter() { return painter_; }
    SceneRenderer& Scene() { return scene_; }
    UIRenderer& UI() { return ui_; }
    SpriteArt& Art() { return art_; }
    TextCache& Text() { return text_; }

private:
    Painter painter_;
    SpriteArt art_;
    TextCache text_;
    SceneRenderer scene_;
    UIRenderer ui_;
};

}  // namespace render
