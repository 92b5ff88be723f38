// FrameRenderer: one frame of the game on an SDL_Renderer — the world through its camera, then
// the world's UI on top — and the caches (art, glyphs, ghost poses) that frames share.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>

#include "render/FrameTexture.h"
#include "render/Painter.h"
#include "render/SceneRenderer.h"
#include "render/SpriteArt.h"
#include "render/TextCache.h"
#include "render/UIRenderer.h"

namespace eng {
class World;
}

namespace render {

// Works with any SDL renderer, the software one included; it must outlive this object (the
// frame texture belongs to it). The frame is drawn on the CPU by the Painter and copied over the
// renderer's output; Draw does not present, so the caller can read the pixels first.
class FrameRenderer {
public:
    explicit FrameRenderer(SDL_Renderer* renderer,
                           std::filesystem::path fontDir = TextCache::DefaultFontDir());

    // The scene through FindViewCamera (a dark screen without one), then the UI draw list when
    // the world has a UI. The art reads avatars' records from the world's resources. False
    // (logged once) when the frame texture cannot be had: nothing is drawn.
    bool Draw(eng::World& world);
    // The same into pixels of the caller's (tests, captures without a renderer).
    void Draw(eng::World& world, const PixelTarget& target);

    Painter& GetPainter() { return painter_; }
    SceneRenderer& Scene() { return scene_; }
    UIRenderer& UI() { return ui_; }
    SpriteArt& Art() { return art_; }
    TextCache& Text() { return text_; }

private:
    SDL_Renderer* renderer_;
    FrameTexture texture_;
    Painter painter_;
    SpriteArt art_;
    TextCache text_;
    SceneRenderer scene_;
    UIRenderer ui_;
};

}  // namespace render
