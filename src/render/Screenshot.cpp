#include "render/Screenshot.h"

#include <SDL2/SDL_image.h>

#include "platform/log/Log.h"

namespace render {

SurfacePtr CaptureOutput(SDL_Renderer* renderer) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        eng::Log::Error("Screenshot: no output to read: {}", SDL_GetError());
        return nullptr;
    }
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        eng::Log::Error("Screenshot: no surface for {}x{}: {}", w, h, SDL_GetError());
        return nullptr;
    }
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                             surface->pitch) != 0) {
        eng::Log::Error("Screenshot: the pixels cannot be read: {}", SDL_GetError());
        return nullptr;
    }
    return surface;
}

bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    const SurfacePtr surface = CaptureOutput(renderer);
    return surface && SavePng(surface.get(), file);
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface)
        return false;
    if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        eng::Log::Error("Screenshot: {} cannot be written: {}", file.string(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace render
