// Screenshot: reads what a renderer drew and writes it as a PNG (SDL2_image), or hands the pixels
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

}  // namespace render
