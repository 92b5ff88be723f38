/*
 * Passes text to SDL's clipboard and checked addresses to SDL's URL opener, turning SDL's error
 * codes into a logged false.
 */
#include "sdl/SdlDesktop.h"

#include <SDL2/SDL.h>

#include <string>

#include "platform/log/Log.h"

namespace sdl {

bool SdlClipboard::SetText(std::string_view text) {
    // SDL takes a null-terminated string, which a string_view need not be, hence the copy.
    const std::string copy(text);
    if (SDL_SetClipboardText(copy.c_str()) != 0) {
        eng::Log::Error("Clipboard: {}", SDL_GetError());
        return false;
    }
    return true;
}

bool SdlUrlOpener::Open(std::string_view url) {
    if (!url.starts_with("https://") ||
        url.find_first_of(" \t\r\n\"'`\\") != std::string_view::npos) {
        eng::Log::Error("UrlOpener: '{}' is not a plain https address; not opened", url);
        return false;
    }
    const std::string copy(url);
    if (SDL_OpenURL(copy.c_str()) != 0) {
        eng::Log::Error("UrlOpener: cannot open '{}': {}", url, SDL_GetError());
        return false;
    }
    eng::Log::Info("Open URL: {}", url);
    return true;
}

}  // namespace sdl
