// WebGame: the game in a browser page — the whole session stepped at 60 Hz on the page's
// animation frames, drawn by the CPU painter and shown on the canvas, with the page's pointer,
// touch and key events going through the same input router as the desktop window's.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "FixedStep.h"

class AppSession;
namespace render {
class FrameDrawer;
}
namespace sdl {
class InputRouter;
}
namespace eng {
class World;
}

class WebGame {
    struct Token {};

public:
    explicit WebGame(Token);
    // Null (logged) when the game cannot boot.
    static std::unique_ptr<WebGame> Start();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // One animation frame: the steps real time asks for, then the frame drawn and shown. Returns
    // what it cost (steps, draw, present), milliseconds.
    double Frame();

    enum class PointerPhase { Down, Move, Up, Cancel };
    // A pointer on the canvas, at CSS pixels from its top left; touch and pen become fingers.
    void Pointer(PointerPhase phase, int id, bool touch, float x, float y);
    // A key by its place on the keyboard (KeyboardEvent.code). True when the game used it.
    bool Key(bool down, std::string_view code, bool repeat);
    // The page went to the background or came back.
    void Focus(bool focused);

    eng::World& World();

private:
    void FitCanvas();
    void ScalePointers();

    std::unique_ptr<AppSession> session_;
    std::unique_ptr<render::FrameDrawer> drawer_;
    std::unique_ptr<sdl::InputRouter> input_;
    std::vector<std::uint32_t> pixels_;  // the painter's
    std::vector<std::uint32_t> rgba_;    // what the canvas takes
    int width_ = 0, height_ = 0;         // drawn pixels
    int cssWidth_ = 0, cssHeight_ = 0;
    double lastMs_ = 0;
    FixedStep clock_;
    bool focused_ = true;
    double awayFor_ = 0;  // seconds since the page went to the background
};
