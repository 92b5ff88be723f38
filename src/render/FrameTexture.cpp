/*
 * Hands out a streaming texture's pixels between Lock and Copy, which must alternate: a second
 * Lock before Copy returns nothing, and Copy without a Lock does nothing.
 */
#include "render/FrameTexture.h"

#include "platform/log/Log.h"

namespace render {

std::optional<PixelTarget> FrameTexture::Lock(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (locked_ || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return std::nullopt;
    // After a failed creation texture_ is null, so the next call tries again even at an unchanged
    // size.
    if (!texture_ || renderer != renderer_ || w != width_ || h != height_) {
        texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, w, h));
        renderer_ = renderer;
        width_ = w;
        height_ = h;
        if (!texture_) {
            if (!warned_)
                eng::Log::Error("Render: no {}x{} frame texture: {}", w, h, SDL_GetError());
            warned_ = true;
            return std::nullopt;
        }
        // Without blending the copy replaces the output, whatever alpha the pixels hold.
        SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_NONE);
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_.get(), nullptr, &pixels, &pitch) != 0) {
        if (!warned_)
            eng::Log::Error("Render: the frame texture cannot be locked: {}", SDL_GetError());
        warned_ = true;
        return std::nullopt;
    }
    locked_ = true;
    // SDL gives the pitch in bytes while the painter steps in 32-bit pixels: 7680 bytes become
    // 1920.
    return PixelTarget{static_cast<std::uint32_t*>(pixels), w, h, pitch / 4};
}

void FrameTexture::Copy() {
    if (!locked_)
        return;
    SDL_UnlockTexture(texture_.get());
    locked_ = false;
    SDL_RenderCopy(renderer_, texture_.get(), nullptr, nullptr);
}

}  // namespace render
