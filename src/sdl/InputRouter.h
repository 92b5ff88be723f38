// InputRouter: the window's input events turned into the match's operations — keys and game
// controllers press the control buttons and walk through the bindings; mouse and touch go to
// the UI's pointer events.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/match/MatchControls.h"
#include "sdl/ControlBindings.h"

namespace eng {
class PrefStore;
class World;
}  // namespace eng

namespace sdl {

// Owned by the app, used on its main loop only. Presses and releases of keys and pad inputs are
// queued as they arrive and handed to MatchControls::Current() in BeforeStep, so the fighter
// sees them on the next simulation step, whatever the frame rate. Walking sets the world's
// "Horizontal" axis only when the walking inputs change, so an on-screen joystick that set it
// meanwhile keeps its value.
//
// The app initialises SDL's game-controller subsystem (SDL_INIT_GAMECONTROLLER) if it wants
// pads: SDL then reports every connected controller as added, and the router opens it.
class InputRouter {
public:
    // The mouse's pointer id in the UI; fingers get 1, 2, ... (the lowest free while down).
    static constexpr int kMousePointerId = 0;
    // A stick counts as pressed past half way and released below this (for buttons bound to an
    // axis); for walking, deflection inside the dead zone is 0 and the rest is scaled to 0..1.
    static constexpr float kPressThreshold = 0.5f;
    static constexpr float kReleaseThreshold = 0.35f;
    static constexpr float kWalkDeadZone = 0.25f;

    // `prefs` may be null (the defaults only, nothing saved); otherwise it must outlive the
    // router, and the bindings saved there override the defaults.
    explicit InputRouter(eng::PrefStore* prefs);
    // Closes the controllers it opened.
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Remaps from a file (see ControlBindings::LoadFile) and saves the result in the preference
    // store. Whatever was held is released first (delivered at the next BeforeStep). False, with
    // the bindings unchanged, when the file is refused (logged, naming the file and entry).
    bool LoadBindingsFile(const std::filesystem::path& file);
    const ControlBindings& Bindings() const { return bindings_; }

    // Window pixels to UI (canvas) pixels for mouse positions, for windows whose drawable size
    // differs from their window size. 1, 1 by default.
    void SetPointerScale(float sx, float sy);

    // Every key, pad or pointer press is reported to the world's eng::InputDevices (the last
    // input used), and a key or pad press is first offered to a capture waiting there (the
    // remapping screen), which then takes it alone.
    //
    // True when the event was the router's alone: a bound key (repeats too), any controller
    // event, or a pointer event the UI took. False for everything else — unbound keys, window
    // events (it also reacts to focus loss: every held button is released and the axis zeroed,
    // the app still acts on it), pointers that hit no UI.
    bool HandleEvent(const SDL_Event& event, eng::World& world);

    // Once before each simulation step: reloads the bindings from the preference store when
    // eng::InputDevices says they changed, delivers the queued button presses and releases in
    // order (dropped when no match is on), then updates the walking axis if it changed.
    void BeforeStep(eng::World& world);

    // The first key / pad input bound to an action, as SDL names it ("J", "a"); empty when none.
    std::string KeyLabel(const BindingAction& action) const;
    std::string PadLabel(const BindingAction& action) const;

private:
    struct ControllerClose {
        void operator()(SDL_GameController* pad) const { SDL_GameControllerClose(pad); }
    };
    using PadKey = std::pair<SDL_JoystickID, PadInput>;
    using Delivery = std::pair<ControlButton, bool>;  // (button, down)

    bool OnKey(const SDL_KeyboardEvent& key, eng::World& world);
    void OnPadButton(const SDL_ControllerButtonEvent& button, eng::World& world);
    void OnPadAxis(const SDL_ControllerAxisEvent& axis, eng::World& world);
    // A pad input pressed: the pad counts as used, and a waiting capture takes the press (true).
    bool Offered(PadInput input, eng::World& world);
    // Defaults, then what the preference store holds; whatever was held is let go.
    void ReloadBindings();
    void OnPadAdded(int deviceIndex);
    void OnPadRemoved(SDL_JoystickID instance);
    bool OnMouse(const SDL_Event& event, eng::World& world);
    bool OnFinger(const SDL_TouchFingerEvent& finger, eng::World& world);
    void OnFocusLost(eng::World& world);

    // Sets a pad input's deflection (0 removes it) and refreshes the buttons.
    void SetPad(SDL_JoystickID pad, PadInput input, float amount);
    // Queues a press or release for every button whose held state changed.
    void RefreshButtons();
    // The walking value the held inputs give, -1..1.
    float WalkValue() const;
    float Strength(const BindingAction& action) const;

    eng::PrefStore* prefs_;
    ControlBindings bindings_;
    std::set<SDL_Keycode> keysHeld_;
    std::map<PadKey, float> padsHeld_;  // deflection 0..1 (buttons 1)
    std::array<bool, 9> buttonDown_{};
    std::vector<Delivery> queue_;
    float walk_ = 0;                      // the axis value last set from keys or pads
    std::uint64_t bindingsRevision_ = 0;  // eng::InputDevices' when the bindings were last read
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerClose>> controllers_;

    float scaleX_ = 1;
    float scaleY_ = 1;
    bool mouseDown_ = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;  // -> pointer id
};

}  // namespace sdl
