// The browser build's entry: boots the game once the page has loaded its store, then runs a frame
// on every animation frame of the page. The page's events come in through the exports below.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "game/ui/PanelElements.h"
#include "platform/engine/World.h"
#include "platform/ui/UISystem.h"
#include "web/BrowserCalls.h"
#include "web/WebGame.h"

namespace {

std::unique_ptr<WebGame> game;

void RunFrame() {
    clashline_frame_done(game->Frame());
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void clashline_pointer(int phase, int id, int touch, float x, float y) {
    if (game && phase >= 0 && phase <= 3)
        game->Pointer(static_cast<WebGame::PointerPhase>(phase), id, touch != 0, x, y);
}

EMSCRIPTEN_KEEPALIVE int clashline_key(int down, const char* code, int repeat) {
    return game && code && game->Key(down != 0, code, repeat != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void clashline_focus(int focused) {
    if (game)
        game->Focus(focused != 0);
}

// The page's questions for its tests: a malloc'd JSON array of the open panels' names.
EMSCRIPTEN_KEEPALIVE char* clashline_open_panels() {
    const std::string text = nlohmann::json(PanelElements::OpenPanels()).dump();
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out)
        std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}

// The element's rect in drawn pixels from the frame's top left (x, y, w, h into `out`); 0 when
// the panel or element is missing or hidden.
EMSCRIPTEN_KEEPALIVE int clashline_element_rect(const char* panel, const char* element,
                                                float* out) {
    if (!game || !panel || !element)
        return 0;
    const eng::GameObject* found = PanelElements::Find(panel, element);
    const auto rect = found ? PanelElements::ShownRect(*found) : std::nullopt;
    if (!rect)
        return 0;
    const float screenHeight = eng::ui::UISystem::Of(game->World()).ScreenSize().y;
    out[0] = rect->x;
    out[1] = screenHeight - (rect->y + rect->height);
    out[2] = rect->width;
    out[3] = rect->height;
    return 1;
}

}  // extern "C"

int main() {
    game = WebGame::Start();
    if (!game)
        return 1;
    emscripten_set_main_loop(RunFrame, 0, false);
    return 0;
}
