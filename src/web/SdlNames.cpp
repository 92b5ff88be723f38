// The few SDL calls the input router and its bindings make, for the browser build, which links no
// SDL: key names from WebKeys, the controllers' standard input names, and no controllers (the
// browser's gamepads are not wired up).
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <array>
#include <cstring>

#include "web/WebKeys.h"

namespace {

// Indexed by the SDL_GameControllerButton value, so the order must follow SDL's enum. Each slot
// needs a name, since IndexOf hands them to strcmp, which cannot take null.
constexpr std::array<const char*, SDL_CONTROLLER_BUTTON_MAX> kButtons = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
    "misc1",
    "paddle1",
    "paddle2",
    "paddle3",
    "paddle4",
    "touchpad",
};
// Same rule, in the order of SDL_GameControllerAxis.
constexpr std::array<const char*, SDL_CONTROLLER_AXIS_MAX> kAxes = {
    "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger",
};

// Returns the position as the enum value, so "b" gives 1 among the buttons. Null or an unknown
// name gives -1, which is SDL's INVALID value for both buttons and axes.
template <class Names>
int IndexOf(const Names& names, const char* name) {
    if (!name)
        return -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(names[i], name) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

extern "C" {

const char* SDL_GetKeyName(SDL_Keycode key) {
    return web::KeyName(key);
}

SDL_Keycode SDL_GetKeyFromName(const char* name) {
    // Null is answered here and does not reach KeyFromName.
    return name ? web::KeyFromName(name) : SDLK_UNKNOWN;
}

const char* SDL_GameControllerGetStringForButton(SDL_GameControllerButton button) {
    // The range check keeps INVALID (-1) from becoming a huge index after the cast.
    return button >= 0 && button < SDL_CONTROLLER_BUTTON_MAX
               ? kButtons[static_cast<std::size_t>(button)]
               : nullptr;
}

const char* SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis axis) {
    return axis >= 0 && axis < SDL_CONTROLLER_AXIS_MAX ? kAxes[static_cast<std::size_t>(axis)]
                                                       : nullptr;
}

SDL_GameControllerButton SDL_GameControllerGetButtonFromString(const char* name) {
    return static_cast<SDL_GameControllerButton>(IndexOf(kButtons, name));
}

SDL_GameControllerAxis SDL_GameControllerGetAxisFromString(const char* name) {
    return static_cast<SDL_GameControllerAxis>(IndexOf(kAxes, name));
}

// No subsystem is reported as running, whatever flags are asked about.
Uint32 SDL_WasInit(Uint32) {
    return 0;
}

// No index is a controller; the calls below agree, so a caller that opens one anyway gets null.
SDL_bool SDL_IsGameController(int) {
    return SDL_FALSE;
}

SDL_GameController* SDL_GameControllerOpen(int) {
    return nullptr;
}

void SDL_GameControllerClose(SDL_GameController*) {}

SDL_Joystick* SDL_GameControllerGetJoystick(SDL_GameController*) {
    return nullptr;
}

// -1 is SDL's invalid instance id, which no real joystick carries.
SDL_JoystickID SDL_JoystickInstanceID(SDL_Joystick*) {
    return -1;
}

const char* SDL_GameControllerName(SDL_GameController*) {
    return nullptr;
}

const char* SDL_GetError() {
    return "no game controllers in the browser build";
}

}  // extern "C"
