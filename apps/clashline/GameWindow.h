// GameWindow: the game's SDL window and renderer — resizable, fullscreen on demand, vsync when
// the renderer offers it — or, headless, a surface of its own with the software renderer over it.
#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "AppOptions.h"
#include "render/SdlHandles.h"

class GameWindow {
    struct Token {};

public:
    explicit GameWindow(Token) {}

    // Starts SDL's video (and, for a window one plays in, game controllers). Null (logged with
    // SDL's reason) when no window or renderer can be made.
    static std::unique_ptr<GameWindow> Open(const AppOptions& options);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Window* Window() const { return window_.get(); }
    SDL_Renderer* Renderer() const { return renderer_.get(); }
    // Headless: the renderer's own pixels, which a frame can be drawn into directly; else null.
    SDL_Surface* Surface() const { return surface_.get(); }
    // Pixels drawn (may exceed the window's size on high-density screens).
    SDL_Point OutputSize() const;
    SDL_Point WindowSize() const;
    bool HasVsync() const { return vsync_; }
    bool Headless() const { return headless_; }
    const char* RendererName() const;

    void ToggleFullscreen();
    bool Fullscreen() const;

private:
    render::WindowPtr window_;
    render::RendererPtr renderer_;
    render::SurfacePtr surface_;  // headless: what the renderer draws into
    bool vsync_ = false;
    bool headless_ = false;
    Uint32 subsystems_ = 0;
};
