#include "sdl/InputRouter.h"

#include <algorithm>

#include <SDL.h>

#include "game/combat/PlayerControls.h"
#include "platform/input/InputAxes.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/UISystem.h"

namespace sdl {

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

InputRouter::InputRouter(eng::PrefStore* prefs)
    : prefs_(prefs), bindings_(ControlBindings::Defaults()) {
    if (prefs_)
        bindings_.LoadPrefs(*prefs_);
}

InputRouter::~InputRouter() {
    // SDL frees its controllers when the subsystem quits; closing them again would be a double
    // free.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (auto& [id, pad] : controllers_)
            static_cast<void>(pad.release());
    }
}

bool InputRouter::LoadBindingsFile(const std::filesystem::path& file) {
    ControlBindings next = bindings_;
    if (!next.LoadFile(file))
        return false;
    // Held inputs may mean something else now: let go of everything.
    keysHeld_.clear();
    padsHeld_.clear();
    RefreshButtons();
    bindings_ = std::move(next);
    if (prefs_ && !bindings_.SavePrefs(*prefs_))
        eng::Log::Error("Bindings file {}: applied, but not saved for the next run", file.string());
    eng::Log::Info("Bindings file {}: applied", file.string());
    return true;
}

void InputRouter::ReloadBindings() {
    ControlBindings next = ControlBindings::Defaults();
    if (prefs_)
        next.LoadPrefs(*prefs_);
    keysHeld_.clear();
    padsHeld_.clear();
    RefreshButtons();
    bindings_ = std::move(next);
    eng::Log::Info("Bindings: reloaded from the preference store");
}

void InputRouter::SetPointerScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}

bool InputRouter::HandleEvent(const SDL_Event& event, eng::World& world) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return OnKey(event.key, world);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            OnPadButton(event.cbutton, world);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            OnPadAxis(event.caxis, world);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            OnPadAdded(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            OnPadRemoved(event.cdevice.which);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return OnMouse(event, world);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return OnFinger(event.tfinger, world);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                OnFocusLost(world);
            return false;
        case SDL_APP_WILLENTERBACKGROUND:
            OnFocusLost(world);
            return false;
        default:
            return false;
    }
}

void InputRouter::BeforeStep(eng::World& world) {
    const std::uint64_t revision = eng::Devices(world).BindingsRevision();
    if (revision != bindingsRevision_) {
        bindingsRevision_ = revision;
        ReloadBindings();
    }
    const std::vector<Delivery> pending = std::move(queue_);
    queue_.clear();
    for (const auto& [button, down] : pending) {
        // Looked up per press: one may end the match and unregister the controls.
        MatchControls* controls = MatchControls::Current();
        if (!controls)
            continue;
        if (down)
            controls->ButtonDown(button);
        else
            controls->ButtonUp(button);
    }
    const float walk = WalkValue();
    if (walk != walk_) {
        walk_ = walk;
        eng::Axes(world).SetAxis(PlayerControls::kHorizontalAxis, walk);
    }
}

std::string InputRouter::KeyLabel(const BindingAction& action) const {
    const auto& keys = bindings_.Keys(action);
    return keys.empty() ? std::string() : KeyName(keys.front());
}

std::string InputRouter::PadLabel(const BindingAction& action) const {
    const auto& inputs = bindings_.PadInputs(action);
    return inputs.empty() ? std::string() : PadInputName(inputs.front());
}

// --- keys and pads ---

bool InputRouter::OnKey(const SDL_KeyboardEvent& key, eng::World& world) {
    const SDL_Keycode code = key.keysym.sym;
    if (key.type == SDL_KEYDOWN && !key.repeat) {
        eng::InputDevices& devices = eng::Devices(world);
        devices.Used(eng::InputKind::Keyboard);
        if (devices.OfferCapture(eng::InputKind::Keyboard, KeyName(code)))
            return true;
    }
    if (bindings_.ActionsForKey(code).empty())
        return false;
    if (key.repeat)
        return true;
    if (key.type == SDL_KEYDOWN)
        keysHeld_.insert(code);
    else
        keysHeld_.erase(code);
    RefreshButtons();
    return true;
}

void InputRouter::OnPadButton(const SDL_ControllerButtonEvent& button, eng::World& world) {
    const PadInput input{PadInput::Kind::Button, button.button};
    if (button.type == SDL_CONTROLLERBUTTONDOWN && Offered(input, world))
        return;
    SetPad(button.which, input, button.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f);
    RefreshButtons();
}

void InputRouter::OnPadAxis(const SDL_ControllerAxisEvent& axis, eng::World& world) {
    const float v = std::clamp(static_cast<float>(axis.value) / 32767.0f, -1.0f, 1.0f);
    // A stick or trigger counts as used, and can be captured, once pushed past half way; resting
    // noise does not.
    for (const auto& [kind, amount] : {std::pair{PadInput::Kind::AxisPositive, v},
                                       std::pair{PadInput::Kind::AxisNegative, -v}}) {
        const PadInput input{kind, axis.axis};
        const auto held = padsHeld_.find({axis.which, input});
        const bool wasPast = held != padsHeld_.end() && held->second >= kPressThreshold;
        if (amount >= kPressThreshold && !wasPast && Offered(input, world))
            return;
    }
    SetPad(axis.which, {PadInput::Kind::AxisPositive, axis.axis}, std::max(v, 0.0f));
    SetPad(axis.which, {PadInput::Kind::AxisNegative, axis.axis}, std::max(-v, 0.0f));
    RefreshButtons();
}

bool InputRouter::Offered(PadInput input, eng::World& world) {
    eng::InputDevices& devices = eng::Devices(world);
    devices.Used(eng::InputKind::Gamepad);
    return devices.OfferCapture(eng::InputKind::Gamepad, PadInputName(input));
}

void InputRouter::SetPad(SDL_JoystickID pad, PadInput input, float amount) {
    if (amount > 0)
        padsHeld_[{pad, input}] = amount;
    else
        padsHeld_.erase({pad, input});
}

void InputRouter::OnPadAdded(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        eng::Log::Warning("Input: device {} is no game controller SDL knows", deviceIndex);
        return;
    }
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        eng::Log::Warning("Input: game controller {} could not be opened ({})", deviceIndex,
                          SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (controllers_.count(id)) {
        SDL_GameControllerClose(pad);  // SDL counts opens; ours is already there
        return;
    }
    const char* name = SDL_GameControllerName(pad);
    eng::Log::Info("Input: game controller '{}' connected", name ? name : "?");
    controllers_.emplace(id, pad);
}

void InputRouter::OnPadRemoved(SDL_JoystickID instance) {
    controllers_.erase(instance);
    std::erase_if(padsHeld_,
                  [instance](const auto& entry) { return entry.first.first == instance; });
    RefreshButtons();
}

void InputRouter::RefreshButtons() {
    for (std::size_t i = 0; i < buttonDown_.size(); ++i) {
        const auto button = static_cast<ControlButton>(i);
        const auto& keys = bindings_.Keys(button);
        const auto& inputs = bindings_.PadInputs(button);
        // Held buttons let go a little later than they press, so a stick at the threshold
        // does not chatter.
        const float threshold = buttonDown_[i] ? kReleaseThreshold : kPressThreshold;
        bool down = std::any_of(keysHeld_.begin(), keysHeld_.end(),
                                [&](SDL_Keycode k) { return Contains(keys, k); });
        down = down || std::any_of(padsHeld_.begin(), padsHeld_.end(), [&](const auto& entry) {
                   return entry.second >= threshold && Contains(inputs, entry.first.second);
               });
        if (down != buttonDown_[i]) {
            buttonDown_[i] = down;
            queue_.emplace_back(button, down);
        }
    }
}

float InputRouter::Strength(const BindingAction& action) const {
    const auto& keys = bindings_.Keys(action);
    const auto& inputs = bindings_.PadInputs(action);
    float strength = 0;
    for (SDL_Keycode k : keysHeld_) {
        if (Contains(keys, k))
            strength = 1;
    }
    for (const auto& [key, amount] : padsHeld_) {
        if (!Contains(inputs, key.second))
            continue;
        const float s =
            key.second.kind == PadInput::Kind::Button
                ? amount
                : std::clamp((amount - kWalkDeadZone) / (1 - kWalkDeadZone), 0.0f, 1.0f);
        strength = std::max(strength, s);
    }
    return strength;
}

float InputRouter::WalkValue() const {
    return Strength(Walk::Right) - Strength(Walk::Left);
}

// --- pointers ---

bool InputRouter::OnMouse(const SDL_Event& event, eng::World& world) {
    // SDL also reports touches as a mouse; the finger events carry those.
    const Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
    if (which == SDL_TOUCH_MOUSEID)
        return false;
    eng::ui::UISystem& ui = eng::ui::UISystem::Of(world);
    eng::ui::UIEventSystem& events = ui.Events();
    if (event.type == SDL_MOUSEMOTION) {
        if (!mouseDown_)
            return false;
        events.PointerMove(kMousePointerId,
                           ui.FromTopLeft({static_cast<float>(event.motion.x) * scaleX_,
                                           static_cast<float>(event.motion.y) * scaleY_}));
        return events.IsPointerDown(kMousePointerId);
    }
    if (event.button.button != SDL_BUTTON_LEFT)
        return false;
    const eng::Vector2 at = ui.FromTopLeft({static_cast<float>(event.button.x) * scaleX_,
                                            static_cast<float>(event.button.y) * scaleY_});
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        eng::Devices(world).Used(eng::InputKind::Pointer);
        mouseDown_ = true;
        return events.PointerDown(kMousePointerId, at);
    }
    if (!mouseDown_)
        return false;
    mouseDown_ = false;
    const bool held = events.IsPointerDown(kMousePointerId);
    events.PointerUp(kMousePointerId, at);
    return held;
}

bool InputRouter::OnFinger(const SDL_TouchFingerEvent& finger, eng::World& world) {
    // SDL can also report the mouse as a touch; the mouse events carry that.
    if (finger.touchId == SDL_MOUSE_TOUCHID)
        return false;
    eng::ui::UISystem& ui = eng::ui::UISystem::Of(world);
    eng::ui::UIEventSystem& events = ui.Events();
    const eng::Vector2 screen = ui.ScreenSize();
    const eng::Vector2 at = ui.FromTopLeft({finger.x * screen.x, finger.y * screen.y});
    const std::pair<SDL_TouchID, SDL_FingerID> key{finger.touchId, finger.fingerId};
    auto it = fingers_.find(key);

    if (finger.type == SDL_FINGERDOWN) {
        eng::Devices(world).Used(eng::InputKind::Pointer);
        if (it == fingers_.end()) {
            int id = kMousePointerId + 1;
            while (std::any_of(fingers_.begin(), fingers_.end(),
                               [id](const auto& entry) { return entry.second == id; }))
                ++id;
            it = fingers_.emplace(key, id).first;
        }
        return events.PointerDown(it->second, at);
    }
    if (it == fingers_.end())
        return false;
    const int id = it->second;
    const bool held = events.IsPointerDown(id);
    if (finger.type == SDL_FINGERMOTION) {
        events.PointerMove(id, at);
        return held;
    }
    fingers_.erase(it);
    events.PointerUp(id, at);
    return held;
}

void InputRouter::OnFocusLost(eng::World& world) {
    keysHeld_.clear();
    padsHeld_.clear();
    RefreshButtons();
    walk_ = 0;
    eng::Axes(world).SetAxis(PlayerControls::kHorizontalAxis, 0);
    eng::ui::UISystem::Of(world).Events().CancelAll();
    mouseDown_ = false;
    fingers_.clear();
}

}  // namespace sdl
