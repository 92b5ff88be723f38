/*
 * Translates keys between three forms: the browser's code strings, SDL key codes and the names
 * bindings are saved with. Letters and digits are worked out by arithmetic on their ASCII values,
 * and the other keys come from one table searched from the top. KeyName and KeyFromName are
 * inverses for the keys known here, so a name written by one is read back by the other.
 */
#include "web/WebKeys.h"

#include <array>
#include <cctype>
#include <string>

namespace web {
namespace {

// One row serves all three lookups, so a key added to the table works in each direction at once.
struct Key {
    SDL_Keycode code;
    // Saved bindings hold this text: changing it makes KeyFromName miss the bindings stored under
    // the old one.
    const char* name;
    // Compared exactly, case included, unlike the name.
    const char* dom;
};

// Letters and digits are added by rule below; these are the named keys.
constexpr std::array kKeys = {
    Key{SDLK_LEFT, "Left", "ArrowLeft"},
    Key{SDLK_RIGHT, "Right", "ArrowRight"},
    Key{SDLK_UP, "Up", "ArrowUp"},
    Key{SDLK_DOWN, "Down", "ArrowDown"},
    Key{SDLK_SPACE, "Space", "Space"},
    Key{SDLK_RETURN, "Return", "Enter"},
    Key{SDLK_KP_ENTER, "Keypad Enter", "NumpadEnter"},
    Key{SDLK_ESCAPE, "Escape", "Escape"},
    Key{SDLK_BACKSPACE, "Backspace", "Backspace"},
    Key{SDLK_TAB, "Tab", "Tab"},
    Key{SDLK_LSHIFT, "Left Shift", "ShiftLeft"},
    Key{SDLK_RSHIFT, "Right Shift", "ShiftRight"},
    Key{SDLK_LCTRL, "Left Ctrl", "ControlLeft"},
    Key{SDLK_RCTRL, "Right Ctrl", "ControlRight"},
    Key{SDLK_LALT, "Left Alt", "AltLeft"},
    Key{SDLK_RALT, "Right Alt", "AltRight"},
    Key{SDLK_INSERT, "Insert", "Insert"},
    Key{SDLK_DELETE, "Delete", "Delete"},
    Key{SDLK_HOME, "Home", "Home"},
    Key{SDLK_END, "End", "End"},
    Key{SDLK_PAGEUP, "PageUp", "PageUp"},
    Key{SDLK_PAGEDOWN, "PageDown", "PageDown"},
    Key{SDLK_COMMA, ",", "Comma"},
    Key{SDLK_PERIOD, ".", "Period"},
    Key{SDLK_SLASH, "/", "Slash"},
    Key{SDLK_SEMICOLON, ";", "Semicolon"},
    Key{SDLK_QUOTE, "'", "Quote"},
    Key{SDLK_LEFTBRACKET, "[", "BracketLeft"},
    Key{SDLK_RIGHTBRACKET, "]", "BracketRight"},
    Key{SDLK_BACKSLASH, "\\", "Backslash"},
    Key{SDLK_MINUS, "-", "Minus"},
    Key{SDLK_EQUALS, "=", "Equal"},
    Key{SDLK_BACKQUOTE, "`", "Backquote"},
    Key{SDLK_F1, "F1", "F1"},
    Key{SDLK_F2, "F2", "F2"},
    Key{SDLK_F3, "F3", "F3"},
    Key{SDLK_F4, "F4", "F4"},
    Key{SDLK_F5, "F5", "F5"},
    Key{SDLK_F6, "F6", "F6"},
    Key{SDLK_F7, "F7", "F7"},
    Key{SDLK_F8, "F8", "F8"},
    Key{SDLK_F9, "F9", "F9"},
    Key{SDLK_F10, "F10", "F10"},
    Key{SDLK_F11, "F11", "F11"},
    Key{SDLK_F12, "F12", "F12"},
};

// "A".."Z" and "0".."9", for the names of letter and digit keys.
constexpr std::array<char[2], 36> kCharNames = [] {
    // Zero-filled, so the second char of each entry stays the terminator and an entry can be
    // returned as a C string.
    std::array<char[2], 36> names{};
    for (int i = 0; i < 26; ++i)
        names[static_cast<std::size_t>(i)][0] = static_cast<char>('A' + i);
    // Digits follow the 26 letters: '0' is at 26 and '9' at 35.
    for (int i = 0; i < 10; ++i)
        names[static_cast<std::size_t>(26 + i)][0] = static_cast<char>('0' + i);
    return names;
}();

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char above 127 may have.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

SDL_Keycode KeycodeForDomCode(std::string_view code) {
    // SDL codes letters by their lower-case ASCII value, so "KeyJ" becomes 'j'. The length is
    // checked first, which keeps code[3] in range.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<SDL_Keycode>(code[3] - 'A' + 'a');
    // "Digit7" becomes '7'. "Numpad7" fits neither rule nor table and ends as SDLK_UNKNOWN.
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<SDL_Keycode>(code[5]);
    for (const Key& k : kKeys) {
        if (code == k.dom)
            return k.code;
    }
    return SDLK_UNKNOWN;
}

// The pointer is to static storage, so the caller neither frees it nor has to copy it.
const char* KeyName(SDL_Keycode key) {
    // 'j' is index 9, which holds "J"; for the digits below, '7' is index 33.
    if (key >= 'a' && key <= 'z')
        return kCharNames[static_cast<std::size_t>(key - 'a')];
    if (key >= '0' && key <= '9')
        return kCharNames[static_cast<std::size_t>(26 + key - '0')];
    for (const Key& k : kKeys) {
        if (k.code == key)
            return k.name;
    }
    return "";
}

SDL_Keycode KeyFromName(std::string_view name) {
    // "J" and "j" both give 'j'. A single character that is neither letter nor digit, such as ",",
    // falls through to the table.
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return static_cast<SDL_Keycode>(c);
    }
    for (const Key& k : kKeys) {
        if (SameText(name, k.name))
            return k.code;
    }
    return SDLK_UNKNOWN;
}

}  // namespace web
