#include "render/Screenshot.h"

#include <SDL2/SDL_image.h>

#include "platform/log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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

namespace {

// An SDL stream that appends to a byte vector, so the PNG is whole in memory before any of it
// reaches the disk and every write to the disk can be checked.
SDL_RWops* VectorWriter(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr)
        return nullptr;
    rw->hidden.unknown.data1 = &bytes;
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), from, from + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Every byte written and the file closed without error (a full disk shows at the flush).
bool WriteWhole(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                std::string& error) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
    if (!written)
        error = std::strerror(errno);
    const bool closed = std::fclose(out) == 0;
    if (written && !closed)
        error = std::strerror(errno);
    return written && closed;
}

}  // namespace

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface)
        return false;
    std::vector<std::uint8_t> png;
    SDL_RWops* writer = VectorWriter(png);
    if (writer == nullptr || IMG_SavePNG_RW(surface, writer, 1) != 0 || png.empty()) {
        eng::Log::Error("Screenshot: {} cannot be written: {}", file.string(), IMG_GetError());
        return false;
    }
    std::string error;
    if (!WriteWhole(file, png, error)) {
        eng::Log::Error("Screenshot: {} cannot be written: {}", file.string(), error);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec))
            std::filesystem::remove(file, ec);  // a truncated PNG is worse than none
        return false;
    }
    return true;
}

}  // namespace render

namespace render {

bool SavePngDestroyingPixels(SDL_Surface* surface, const std::filesystem::path& file) {
    if (!surface || SDL_MUSTLOCK(surface) ||
        (surface->format->format != SDL_PIXELFORMAT_RGB888 &&
         surface->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        eng::Log::Error("Screenshot: {} cannot be written: not a 32-bit RGB surface",
                        file.string());
        return false;
    }
    // Each packed pixel lands at or before the one it is read from, so one forward pass works.
    auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
    std::size_t out = 0;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(bytes + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            const std::uint32_t px = row[x];
            bytes[out++] = static_cast<std::uint8_t>(px >> 16);
            bytes[out++] = static_cast<std::uint8_t>(px >> 8);
            bytes[out++] = static_cast<std::uint8_t>(px);
        }
    }
    const SurfacePtr packed(SDL_CreateRGBSurfaceWithFormatFrom(
        bytes, surface->w, surface->h, 24, surface->w * 3, SDL_PIXELFORMAT_RGB24));
    if (!packed) {
        eng::Log::Error("Screenshot: {} cannot be written: {}", file.string(), SDL_GetError());
        return false;
    }
    return SavePng(packed.get(), file);
}

}  // namespace render
