#include "GameWindow.h"

#include <cstdlib>
#include <string_view>

#include "platform/log/Log.h"

namespace {

// Headless runs need no display: SDL's dummy driver, else the offscreen one, unless the caller
// chose a driver through SDL_VIDEODRIVER. Dummy first: the offscreen driver loads EGL (and with
// Mesa, LLVM), some 90 MB resident that a software-rendered screenshot never uses.
bool StartVideo(bool headless, Uint32 extra) {
    if (!headless) {
        constexpr const char* kNoDisplay =
            "there is no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
            "unset); to draw without one, use --screenshot FILE.png --frames N";
        const bool chosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
        // Said before SDL probes its drivers, whose own complaints would come first.
        if (!chosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            SDL_SetError("%s", kNoDisplay);
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | extra) != 0)
            return false;
        // Without a display SDL falls back to drivers that show nothing, and the game would run
        // unseen at full speed. Only a driver named in SDL_VIDEODRIVER is taken as meant.
        const char* driver = SDL_GetCurrentVideoDriver();
        const std::string_view name = driver != nullptr ? driver : "";
        if ((name == "offscreen" || name == "dummy") && !chosen) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | extra);
            SDL_SetError("%s", kNoDisplay);
            return false;
        }
        return true;
    }
    if (std::getenv("SDL_VIDEODRIVER"))
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    for (const char* driver : {"dummy", "offscreen"}) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const AppOptions& options) {
    auto w = std::make_unique<GameWindow>(Token{});
    w->headless_ = options.Headless();
    const Uint32 extra = w->headless_ ? 0 : SDL_INIT_GAMECONTROLLER;
    if (!StartVideo(w->headless_, extra)) {
        eng::Log::Error("App: SDL video cannot start: {}", SDL_GetError());
        return nullptr;
    }
    w->subsystems_ = SDL_INIT_VIDEO | extra;

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (w->headless_)
        flags = SDL_WINDOW_HIDDEN;
    else if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Headless, the frame is drawn straight into a surface of our own: no hidden window's
    // buffer and no frame texture beside it (two frames of memory and a copy per frame).
    if (!w->headless_) {
        w->window_.reset(SDL_CreateWindow("Clashline", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.size.width,
                                          options.size.height, flags));
    }
    if (w->window_) {
        if (!w->headless_) {
            SDL_SetWindowMinimumSize(w->window_.get(), 320, 180);
            const Uint32 accel =
                SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
            w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, accel));
        }
        if (!w->renderer_)
            w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (w->headless_) {
        w->surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, options.size.width, options.size.height,
                                                         32, SDL_PIXELFORMAT_RGB888));
        if (w->surface_)
            w->renderer_.reset(SDL_CreateSoftwareRenderer(w->surface_.get()));
    }
    if (!w->renderer_) {
        eng::Log::Error("App: no window or renderer: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(w->renderer_.get(), &info) == 0)
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return w;
}

GameWindow::~GameWindow() {
    renderer_.reset();
    window_.reset();
    surface_.reset();
    if (subsystems_)
        SDL_QuitSubSystem(subsystems_);
}

SDL_Point GameWindow::OutputSize() const {
    SDL_Point p{0, 0};
    SDL_GetRendererOutputSize(renderer_.get(), &p.x, &p.y);
    return p;
}

SDL_Point GameWindow::WindowSize() const {
    if (!window_)
        return OutputSize();
    SDL_Point p{0, 0};
    SDL_GetWindowSize(window_.get(), &p.x, &p.y);
    return p;
}

const char* GameWindow::RendererName() const {
    static SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_.get(), &info) == 0 ? info.name : "unknown";
}

void GameWindow::ToggleFullscreen() {
    if (!window_ || headless_)
        return;
    const bool on = Fullscreen();
    if (SDL_SetWindowFullscreen(window_.get(), on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        eng::Log::Warning("App: fullscreen cannot be switched: {}", SDL_GetError());
}

bool GameWindow::Fullscreen() const {
    return window_ && (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}
