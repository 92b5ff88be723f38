// FrameTexture: the frame's pixels as one streaming SDL texture — the Painter draws into it while
// it is locked, and it is copied over the renderer's whole output when done.
#pragma once

#include <SDL2/SDL.h>

#include <optional>

#include "render/Painter.h"
#include "render/SdlHandles.h"

namespace render {

// Follows the renderer's output size (recreated when it changes). With the software renderer
// the locked pixels are the texture's own memory, so a frame costs one copy to the output.
class FrameTexture {
public:
    // The pixels to draw this frame into; nothing (logged once) when no texture can be made or
    // locked. `renderer` must outlive this object.
    std::optional<PixelTarget> Lock(SDL_Renderer* renderer);
    // Unlocks and copies the frame over the output. Does nothing unless locked.
    void Copy();

private:
    SDL_Renderer* renderer_ = nullptr;
    TexturePtr texture_;
    int width_ = 0, height_ = 0;
    bool locked_ = false;
    bool warned_ = false;
};

}  // namespace render
