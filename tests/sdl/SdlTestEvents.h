// Synthetic SDL events for the input tests, and a MatchControls that records what reaches it.
#pragma once

#include <SDL_events.h>
#include <SDL_keyboard.h>

#include <ostream>
#include <utility>
#include <vector>

#include "game/match/MatchControls.h"

// Failed expectations print buttons by name.
inline void PrintTo(ControlButton button, std::ostream* out) {
    *out << ControlButtonName(button);
}

namespace sdl::test {

// The key name goes through SDL's own lookup, and the scancode is then derived from that key code,
// so both fields agree under the current layout. A name SDL doesn't know gives SDLK_UNKNOWN rather
// than an error. Fields not set here, such as the modifiers and window id, stay zero.
inline SDL_Event KeyEvent(const char* name, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // SDL_Event is a union whose members all begin with the type, so this names the same storage
    // as `e.type`.
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = SDL_GetKeyFromName(name);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.type = e.type;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// `value` takes SDL's raw range, -32768 to 32767 for a stick and 0 to 32767 for a trigger.
inline SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.type = e.type;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// SDL gives `which` two meanings: a device index for SDL_CONTROLLERDEVICEADDED, but an instance id
// for the removed and remapped events.
inline SDL_Event PadDevice(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.type = type;
    e.cdevice.which = which;
    return e;
}

inline SDL_Event FocusLost() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// `which` 0 stands for an ordinary mouse; pass SDL_TOUCH_MOUSEID for a click that SDL synthesises
// from a touch.
inline SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0,
                             Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.type = e.type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = e.type;
    e.motion.x = x;
    e.motion.y = y;
    // The left button is reported as held, so the motion reads as a drag. The relative movement
    // stays zero.
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
}

// `x`, `y` normalised over the window, as SDL reports fingers.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    // Movement deltas and pressure stay zero, so only the absolute position tells where the finger
    // went.
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Registers itself as the match's controls for its lifetime.
class RecordingControls final : public MatchControls {
public:
    using Call = std::pair<ControlButton, bool>;  // (button, down)

    RecordingControls() { Set(this); }

    void ButtonDown(ControlButton button) override { calls.emplace_back(button, true); }
    void ButtonUp(ControlButton button) override { calls.emplace_back(button, false); }

    // What arrived since the last Take.
    std::vector<Call> Take() { return std::exchange(calls, {}); }

    // Calls in arrival order. Take swaps in an empty vector, while reading this directly leaves
    // the calls in place for the next Take.
    std::vector<Call> calls;
};

}  // namespace sdl::test
