// WebKeys: the browser's key names (KeyboardEvent.code, the key's place on the keyboard) as the
// SDL key codes the input router and the bindings speak, and the key names bindings are saved with.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <string_view>

namespace web {

// SDLK_UNKNOWN for a key the game has no use for.
SDL_Keycode KeycodeForDomCode(std::string_view code);
// SDL's name of the key ("J", "Left", "Space"); "" when unknown.
const char* KeyName(SDL_Keycode key);
// Case-insensitive; SDLK_UNKNOWN when no key has that name.
SDL_Keycode KeyFromName(std::string_view name);

}  // namespace web
