#include "render/Screenshot.h"

#include <png.h>

#include "platform/log/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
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

// `image` (RGB24 or RGBA32) as PNG bytes, 8 bits a channel. libpng straight, rather than
// SDL_image, whose image codecs (TIFF, WebP, JPEG...) would be loaded into every process for
// this one call.
bool EncodePng(const SDL_Surface& image, std::vector<std::uint8_t>& png) {
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = writer ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.h));
    for (int y = 0; y < image.h; ++y)
        rows[static_cast<std::size_t>(y)] =
            static_cast<png_bytep>(image.pixels) + static_cast<std::ptrdiff_t>(y) * image.pitch;
    // libpng reports its errors by longjmp: nothing with a destructor may be made past here.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        return false;
    }
    png_set_write_fn(
        writer, &png,
        [](png_structp w, png_bytep data, png_size_t size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(w));
            bool full = false;
            try {
                out->insert(out->end(), data, data + size);
            } catch (const std::bad_alloc&) {
                full = true;  // no exception may cross libpng's C frames
            }
            if (full)
                png_error(w, "out of memory");
        },
        nullptr);
    const bool rgb = image.format->format == SDL_PIXELFORMAT_RGB24;
    png_set_IHDR(writer, info, static_cast<png_uint_32>(image.w), static_cast<png_uint_32>(image.h),
                 8, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    png_write_image(writer, rows.data());
    png_write_end(writer, info);
    png_destroy_write_struct(&writer, &info);
    return true;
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
    // Any other layout goes to RGBA first.
    SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_RGB24 &&
        surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) {
            eng::Log::Error("Screenshot: {} cannot be written: {}", file.string(), SDL_GetError());
            return false;
        }
    }
    // Whole in memory before any of it reaches the disk, so every write to the disk is checked.
    std::vector<std::uint8_t> png;
    if (!EncodePng(converted ? *converted : *surface, png)) {
        eng::Log::Error("Screenshot: {} cannot be written: the PNG encoder failed", file.string());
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
