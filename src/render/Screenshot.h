// Screenshot: reads what a renderer drew and writes it as a PNG (libpng), or hands the pixels
// to tests.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "render/SdlHandles.h"

namespace render {

// The renderer's output as a 32-bit RGBA surface (SDL_PIXELFORMAT_RGBA32); null (logged) when
// the pixels cannot be read.
SurfacePtr CaptureOutput(SDL_Renderer* renderer);

// Writes the renderer's output to `file`. False (logged with SDL's reason) when it cannot be read
// or written.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file);
// Writes pixels read earlier; false (logged) when `surface` is null or the file cannot be written
// whole (a partly written file is removed).
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file);
// The same for a 32-bit RGB surface whose pixels are not needed afterwards: they are packed to
// 24-bit RGB in place for the encoder, which saves a whole frame of memory at the end of a run.
// False (logged) as SavePng, or for another format.
bool SavePngDestroyingPixels(SDL_Surface* surface, const std::filesystem::path& file);

}  // namespace render
