// ModePanelShots: draws a world's UI the way the game does into pixels of a chosen screen size,
// gathering what the renderer warned about (sprites without art), and writes the picture as a
// PNG when CLASHLINE_PANEL_SHOTS names a folder — for looking at panels by eye.
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "PixelImage.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/ui/UISystem.h"
#include "render/Screenshot.h"
#include "render/SpriteArt.h"
#include "render/TextCache.h"
#include "render/UIRenderer.h"

namespace render::test {

struct PanelShot {
    PixelImage image;
    std::vector<std::string> warnings;
};

inline PanelShot DrawPanels(eng::World& world, int width, int height, const std::string& name) {
    eng::ui::UISystem& ui = eng::ui::UISystem::Of(world);
    ui.SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    PanelShot shot{PixelImage(width, height, {10, 12, 24, 255}), {}};
    eng::LogCapture log;
    SpriteArt art;
    art.SetResources(world.GetServices().resources.get());
    TextCache text;
    UIRenderer renderer(art, text);
    Painter painter;
    painter.SetTarget(shot.image.Target());
    renderer.Draw(painter, ui.DrawList(), ui.ScreenSize(), 0);
    for (const eng::LogEntry& e : log.Entries()) {
        if (e.level >= eng::LogLevel::Warning)
            shot.warnings.push_back(e.message);
    }
    if (const char* dir = std::getenv("CLASHLINE_PANEL_SHOTS")) {
        PixelTarget t = shot.image.Target();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            t.pixels, t.width, t.height, 32, t.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
        SavePng(surface, std::filesystem::path(dir) / (name + "-" + std::to_string(width) + "x" +
                                                       std::to_string(height) + ".png"));
        SDL_FreeSurface(surface);
    }
    return shot;
}

}  // namespace render::test
