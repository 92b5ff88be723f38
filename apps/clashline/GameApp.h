// GameApp: the game in a window — the main loop (events, a fixed 60 Hz simulation, drawing),
// the focus pause, fullscreen, the next match after home, and the headless screenshot run.
#pragma once

#include <memory>

#include "AppOptions.h"

class AppSession;
class GameWindow;
class PendingAdDemo;
class MatchSession;
class ReplayMatch;
class SessionScript;
struct ServiceChoices;
namespace eng {
class World;
}
namespace render {
class FrameRenderer;
}
namespace sdl {
class InputRouter;
}

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Until the window closes, or (headless) until the screenshot is written. The process exit
    // code: 0 on success, 1 when the window, the match or the screenshot failed (logged).
    int Run();

private:
    // The whole game from the start-up scene (no match named on the command line).
    bool StartGame();
    bool StartMatch();
    // The window, the ad demo and the game server the services are made for.
    ServiceChoices Choices() const;
    // A saved match played back on a throwaway profile, without the player's input.
    bool StartReplay();
    eng::World& World();
    void StepOnce();
    int RunHeadless();
    int RunWindow();
    void OnResize();
    void Draw();
    void Present();

    AppOptions options_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<render::FrameRenderer> frame_;
    std::unique_ptr<MatchSession> match_;
    std::unique_ptr<AppSession> game_;
    std::unique_ptr<ReplayMatch> replay_;
    std::unique_ptr<SessionScript> script_;
#ifdef CLASHLINE_HAVE_SDL_INPUT
    std::unique_ptr<sdl::InputRouter> input_;
#endif
    std::unique_ptr<PendingAdDemo> adDemo_;
    int rematches_ = 0;
    bool presented_ = false;
};
