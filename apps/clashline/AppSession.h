// AppSession: the whole game in one World — the start-up scene, the home screen, the fights and
// the moves between them — stepped at the fixed 60 Hz, at the window's shape.
#pragma once

#include <memory>

#include "game/app/GameBoot.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"

// GameManager is static, so one session runs at a time. Main loop only.
class AppSession {
    struct Token {};

public:
    explicit AppSession(Token) {}
    // Boots the game on `services` for a screen of `widthPx` × `heightPx`; the first Step brings
    // the start-up scene in.
    static std::unique_ptr<AppSession> Start(eng::Services services, int widthPx, int heightPx,
                                             GameBootOptions options = {});
    ~AppSession();
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    eng::World& World() { return *world_; }
    // One simulation step of 1/60 s, then the sound device.
    void Step();
    // The screen changed shape: the UI and, in a fight, the camera and the backdrop follow.
    void Resize(int widthPx, int heightPx);
    // The back key (Esc): on the home screen, the quit question; elsewhere false, for the match's
    // own keys to handle.
    bool Back();
    // The player confirmed leaving.
    bool QuitRequested();
    int Frames() const { return frames_; }

private:
    std::unique_ptr<eng::World> world_;
    int frames_ = 0;
};
