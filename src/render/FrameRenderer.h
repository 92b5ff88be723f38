// FrameRenderer: the FrameDrawer's frame on an SDL_Renderer, through one streaming texture.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>

#include "render/FrameDrawer.h"
#include "render/FrameTexture.h"

namespace render {

// Works with any SDL renderer, the software one included; it must outlive this object (the
// frame texture belongs to it). The frame is drawn on the CPU by the Painter and copied over the
// renderer's output; Draw does not present, so the caller can read the pixels first.
class FrameRenderer : public FrameDrawer {
public:
    explicit FrameRenderer(SDL_Renderer* renderer,
                           std::filesystem::path fontDir = TextCache::DefaultFontDir());

    // The frame into the renderer's output. False (logged once) when the frame texture cannot be
    // had: nothing is drawn.
    bool Draw(eng::World& world);
    // The same into pixels of the caller's (tests, captures without a renderer).
    using FrameDrawer::Draw;

private:
    SDL_Renderer* renderer_;
    FrameTexture texture_;
};

}  // namespace render
