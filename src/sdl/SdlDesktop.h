// SdlDesktop: the desktop's clipboard and address opener on SDL2 — SDL_SetClipboardText and
// SDL_OpenURL (which hands the address to the desktop's default browser).
#pragma once

#include "platform/services/Clipboard.h"
#include "platform/services/UrlOpener.h"

namespace sdl {

// Needs SDL's video subsystem (the window's); without it SetText fails (logged).
class SdlClipboard final : public eng::Clipboard {
public:
    bool SetText(std::string_view text) override;
};

// Only https addresses are handed over: the address goes to another program, and a file or a
// custom scheme there could start anything. Refused ones are logged.
class SdlUrlOpener final : public eng::UrlOpener {
public:
    bool Open(std::string_view url) override;
};

}  // namespace sdl
