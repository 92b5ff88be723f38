// The browser build's key table against SDL itself: the page's keys must reach the input router
// as the codes a desktop keyboard gives, and bindings must be saved under SDL's own key names.
#include "web/WebKeys.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace web {
namespace {

struct DomKey {
    const char* code;  // KeyboardEvent.code
    SDL_Keycode key;
};

// The keys the default bindings use, and a sample of each kind the table covers.
constexpr DomKey kDomKeys[] = {
    {"KeyA", SDLK_a},
    {"KeyJ", SDLK_j},
    {"KeyZ", SDLK_z},
    {"Digit0", SDLK_0},
    {"Digit9", SDLK_9},
    {"ArrowLeft", SDLK_LEFT},
    {"ArrowRight", SDLK_RIGHT},
    {"ArrowUp", SDLK_UP},
    {"ArrowDown", SDLK_DOWN},
    {"Space", SDLK_SPACE},
    {"Enter", SDLK_RETURN},
    {"Escape", SDLK_ESCAPE},
    {"ShiftLeft", SDLK_LSHIFT},
    {"ControlRight", SDLK_RCTRL},
    {"Semicolon", SDLK_SEMICOLON},
    {"BracketLeft", SDLK_LEFTBRACKET},
    {"Backquote", SDLK_BACKQUOTE},
    {"F11", SDLK_F11},
};

TEST(WebKeys, PageKeysBecomeTheDesktopKeyCodes) {
    for (const DomKey& k : kDomKeys)
        EXPECT_EQ(KeycodeForDomCode(k.code), k.key) << k.code;
    for (const char* unknown : {"", "Key", "Keya", "KeyAB", "Digit", "NumLock", "MetaLeft"})
        EXPECT_EQ(KeycodeForDomCode(unknown), SDLK_UNKNOWN) << "'" << unknown << "'";
}

TEST(WebKeys, NamesAreSdlsAndReadBackToTheSameKey) {
    for (const DomKey& k : kDomKeys) {
        const std::string sdlName = SDL_GetKeyName(k.key);
        EXPECT_EQ(KeyName(k.key), sdlName) << k.code;
        EXPECT_EQ(KeyFromName(sdlName), k.key) << sdlName;
        EXPECT_EQ(SDL_GetKeyFromName(KeyName(k.key)), k.key) << k.code;
    }
    EXPECT_EQ(KeyFromName("left shift"), SDLK_LSHIFT) << "names read regardless of case";
    EXPECT_EQ(KeyFromName("j"), SDLK_j);
    EXPECT_EQ(KeyFromName("Nothing"), SDLK_UNKNOWN);
    EXPECT_EQ(KeyFromName(""), SDLK_UNKNOWN);
    EXPECT_STREQ(KeyName(SDLK_NUMLOCKCLEAR), "");
}

}  // namespace
}  // namespace web
