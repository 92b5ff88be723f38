/*
 * Holds a list of SDL keys and a list of gamepad inputs for each action, and translates both to
 * and from the names used in files and preferences. Defaults and preferences come in through
 * SetFromNames, which accepts or refuses each action and device separately. A bindings file is
 * instead checked as a whole on a copy, which replaces the current bindings only when no entry
 * failed. Names turns the lists back into text for saving and for laying stored preferences over
 * what is already bound.
 */
#include "sdl/ControlBindings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "platform/log/Log.h"
#include "platform/resources/BoundedFile.h"
#include "platform/store/PrefStore.h"

namespace sdl {

namespace {

constexpr std::string_view kKeyboard = "keyboard";
constexpr std::string_view kGamepad = "gamepad";

bool IsTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

std::string ActionList() {
    std::string names;
    for (const BindingAction& a : AllBindingActions()) {
        if (!names.empty())
            names += ", ";
        names += BindingActionName(a);
    }
    return names;
}

// The first occurrence keeps its place. Two names for the same input thus leave one entry, and the
// overlap check does not count one action twice for it.
template <class T>
void AddUnique(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Inputs that drive more than one action, with the actions' names.
template <class T, class NameOf>
std::vector<std::string> Overlaps(const std::array<std::vector<T>, 11>& bound, NameOf&& nameOf) {
    // Slot i of the array is paired with entry i of the action table, so that table must run in
    // the same order as the numbers ControlBindings::Index gives out; otherwise the warnings would
    // name the wrong actions.
    std::map<T, std::vector<std::string_view>> users;
    for (std::size_t i = 0; i < AllBindingActions().size(); ++i) {
        for (const T& input : bound[i])
            users[input].push_back(BindingActionName(AllBindingActions()[i]));
    }
    std::vector<std::string> lines;
    for (const auto& [input, actions] : users) {
        if (actions.size() < 2)
            continue;
        std::string line = "'" + nameOf(input) + "' drives";
        // Three actions A, B and C end the line as "drives A, B and C"; two give "drives A and B".
        for (std::size_t i = 0; i < actions.size(); ++i)
            line += std::string(i == 0 ? " " : (i + 1 == actions.size() ? " and " : ", ")) +
                    std::string(actions[i]);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

// Writes the form PadInputFromName reads: a button by SDL's name, a stick axis with its direction,
// such as "leftx-", and a pulled trigger by the bare axis name. An input SDL has no name for gives
// an empty string.
std::string PadInputName(PadInput input) {
    if (input.kind == PadInput::Kind::Button) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(input.code));
        return name ? name : "";
    }
    const char* axis =
        SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(input.code));
    if (!axis)
        return "";
    const bool positive = input.kind == PadInput::Kind::AxisPositive;
    if (IsTrigger(input.code) && positive)
        return axis;
    return std::string(axis) + (positive ? "+" : "-");
}

std::optional<PadInput> PadInputFromName(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    const char last = name.back();
    // A trailing sign settles that this is an axis, so "leftx+" is cut to "leftx" and becomes
    // AxisPositive. Buttons are not tried on this path.
    if (last == '+' || last == '-') {
        const std::string base(name.substr(0, name.size() - 1));
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(base.c_str());
        // A trigger rests at 0 and only pulls one way.
        if (axis == SDL_CONTROLLER_AXIS_INVALID || (IsTrigger(axis) && last == '-'))
            return std::nullopt;
        return PadInput{last == '+' ? PadInput::Kind::AxisPositive : PadInput::Kind::AxisNegative,
                        axis};
    }
    // SDL wants a null-terminated string, which a view does not promise, hence the copy.
    const std::string text(name);
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(text.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID)
        return PadInput{PadInput::Kind::Button, button};
    // Only a trigger gets through without a sign: "lefttrigger" is read as AxisPositive, the same
    // as "lefttrigger+", while a bare "leftx" is refused.
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(text.c_str());
    // A stick axis needs its direction.
    if (axis != SDL_CONTROLLER_AXIS_INVALID && IsTrigger(axis))
        return PadInput{PadInput::Kind::AxisPositive, axis};
    return std::nullopt;
}

// SDL may reuse the buffer it returns on a later call, so the name is copied out at once.
std::string KeyName(SDL_Keycode key) {
    const char* name = SDL_GetKeyName(key);
    return name ? name : "";
}

// The empty name is turned away here, so an unnamed key written by KeyName does not read back as a
// key.
std::optional<SDL_Keycode> KeyFromName(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    const std::string text(name);
    const SDL_Keycode key = SDL_GetKeyFromName(text.c_str());
    if (key == SDLK_UNKNOWN)
        return std::nullopt;
    return key;
}

// --- ControlBindings ---

std::size_t ControlBindings::Index(const BindingAction& action) {
    // A button's enum value is its slot, and the two walk directions take 9 and 10 after them.
    // Button values must therefore stay within 0 to 8, and a new button means moving the walk
    // slots and enlarging the arrays of 11.
    if (const auto* button = std::get_if<ControlButton>(&action))
        return static_cast<std::size_t>(*button);
    return std::get<Walk>(action) == Walk::Left ? 9 : 10;
}

ControlBindings ControlBindings::Defaults() {
    // The defaults pass through the same name lookup as stored bindings, so a default name SDL
    // does not know is logged and its list stays as constructed.
    ControlBindings b;
    b.SetFromNames(InputBindings::Defaults(), "defaults");
    return b;
}

// Each list is collected in full before it is set, so one unknown name leaves that action's inputs
// on that device as they were while the remaining actions and the other device still change. An
// empty list of names is valid and clears the binding.
void ControlBindings::SetFromNames(const InputBindings& names, std::string_view source) {
    for (const BindingAction& action : AllBindingActions()) {
        for (const BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
            const bool keyboard = device == BindingDevice::Keyboard;
            std::vector<SDL_Keycode> keys;
            std::vector<PadInput> pads;
            bool ok = true;
            for (const std::string& name : names.Inputs(device, action)) {
                if (keyboard) {
                    if (const auto k = KeyFromName(name))
                        AddUnique(keys, *k);
                    else
                        ok = false;
                } else if (const auto p = PadInputFromName(name)) {
                    AddUnique(pads, *p);
                } else {
                    ok = false;
                }
                // Logged inside the loop, while the failing name is at hand. The names after it
                // are not tried, so a list reports one error at most.
                if (!ok) {
                    eng::Log::Error(
                        "Bindings: '{}' in {} names unknown {} '{}'; {} keeps its binding",
                        InputBindings::PrefKey(device, action), source,
                        keyboard ? "key" : "gamepad input", name, BindingActionName(action));
                    break;
                }
            }
            if (!ok)
                continue;
            if (keyboard)
                SetKeys(action, std::move(keys));
            else
                SetPadInputs(action, std::move(pads));
        }
    }
}

// The reference points into this object, so a later set or load changes what the caller sees
// through it.
const std::vector<SDL_Keycode>& ControlBindings::Keys(const BindingAction& action) const {
    return keys_[Index(action)];
}

const std::vector<PadInput>& ControlBindings::PadInputs(const BindingAction& action) const {
    return pads_[Index(action)];
}

// Replaces the whole list as given; repeated values are removed by the name-reading callers, not
// here.
void ControlBindings::SetKeys(const BindingAction& action, std::vector<SDL_Keycode> keys) {
    keys_[Index(action)] = std::move(keys);
}

void ControlBindings::SetPadInputs(const BindingAction& action, std::vector<PadInput> inputs) {
    pads_[Index(action)] = std::move(inputs);
}

// Results follow the order of the action table, and an unbound key gives an empty list.
std::vector<BindingAction> ControlBindings::ActionsForKey(SDL_Keycode key) const {
    std::vector<BindingAction> actions;
    for (const BindingAction& a : AllBindingActions()) {
        const auto& keys = keys_[Index(a)];
        if (std::find(keys.begin(), keys.end(), key) != keys.end())
            actions.push_back(a);
    }
    return actions;
}

std::vector<BindingAction> ControlBindings::ActionsForPad(PadInput input) const {
    std::vector<BindingAction> actions;
    for (const BindingAction& a : AllBindingActions()) {
        const auto& inputs = pads_[Index(a)];
        if (std::find(inputs.begin(), inputs.end(), input) != inputs.end())
            actions.push_back(a);
    }
    return actions;
}

// When no text comes back from the read, the bindings are left alone and the result is false.
bool ControlBindings::LoadFile(const std::filesystem::path& file) {
    const auto text = eng::ReadBoundedFile(file, eng::kInputFileLimit, "Bindings file");
    return text && LoadJson(*text, file.string());
}

bool ControlBindings::LoadJson(std::string_view text, std::string_view source) {
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // check looks for.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        eng::Log::Error("Bindings file {}: not valid JSON; the bindings are unchanged", source);
        return false;
    }
    if (!doc.is_object()) {
        eng::Log::Error(
            "Bindings file {}: expected an object with \"keyboard\" and/or \"gamepad\"; the "
            "bindings are unchanged",
            source);
        return false;
    }

    // Starting from the current bindings lets a file name just a few actions and leave the others
    // as they are. Working on a copy means an error found late cannot leave half the file applied.
    ControlBindings next = *this;
    // Problems are gathered instead of ending the load at the first one, so a single attempt
    // reports them together.
    std::vector<std::string> errors;
    for (const auto& [section, entries] : doc.items()) {
        const bool keyboard = section == kKeyboard;
        if (!keyboard && section != kGamepad) {
            errors.push_back(fmt::format(
                "unknown section '{}' (expected \"keyboard\" or \"gamepad\")", section));
            continue;
        }
        if (!entries.is_object()) {
            errors.push_back(fmt::format("{}: expected an object of action: [names]", section));
            continue;
        }
        for (const auto& [actionName, value] : entries.items()) {
            const std::string path = section + "." + actionName;
            const auto action = BindingActionFromName(actionName);
            if (!action) {
                errors.push_back(fmt::format("{}: unknown action '{}' (expected one of {})", path,
                                             actionName, ActionList()));
                continue;
            }
            // Each name travels with its place in the file, such as "gamepad.ACTION[1]", so that
            // an error points at the exact element.
            std::vector<std::pair<std::string, std::string>> names;  // (entry, name)
            // A plain string counts as a list of one, and its path then carries no index.
            if (value.is_string()) {
                names.emplace_back(path, value.get<std::string>());
            } else if (value.is_array()) {
                // An empty array adds no names and no error, so it goes on to clear the action's
                // inputs on this device.
                for (std::size_t i = 0; i < value.size(); ++i) {
                    const std::string item = fmt::format("{}[{}]", path, i);
                    if (!value[i].is_string())
                        errors.push_back(fmt::format("{}: expected a name (a string)", item));
                    else
                        names.emplace_back(item, value[i].get<std::string>());
                }
            } else {
                errors.push_back(fmt::format("{}: expected a list of names", path));
                continue;
            }
            const std::size_t before = errors.size();
            std::vector<SDL_Keycode> keys;
            std::vector<PadInput> pads;
            for (const auto& [item, name] : names) {
                if (keyboard) {
                    if (const auto key = KeyFromName(name))
                        AddUnique(keys, *key);
                    else
                        errors.push_back(fmt::format("{}: unknown key '{}'", item, name));
                } else if (const auto pad = PadInputFromName(name)) {
                    AddUnique(pads, *pad);
                } else {
                    errors.push_back(fmt::format("{}: unknown gamepad input '{}'", item, name));
                }
            }
            // Skips a list with an unknown name. Entries after it are still checked, and whatever
            // they set goes to the copy, which is dropped once there is an error.
            if (errors.size() != before)
                continue;
            if (keyboard)
                next.SetKeys(*action, std::move(keys));
            else
                next.SetPadInputs(*action, std::move(pads));
        }
    }
    if (!errors.empty()) {
        for (const std::string& e : errors)
            eng::Log::Error("Bindings file {}: {}", source, e);
        eng::Log::Error("Bindings file {}: not applied; the bindings are unchanged", source);
        return false;
    }
    // One input driving several actions is allowed and only warned about. The check runs on the
    // merged result, so a clash between the file and a binding it left untouched is reported too.
    for (const std::string& line : Overlaps(next.keys_, KeyName))
        eng::Log::Warning("Bindings file {}: key {}", source, line);
    for (const std::string& line : Overlaps(next.pads_, PadInputName))
        eng::Log::Warning("Bindings file {}: gamepad input {}", source, line);
    *this = std::move(next);
    return true;
}

// Both devices are written for every action in the table, empty lists included, so an unbound
// action is passed on as unbound.
InputBindings ControlBindings::Names() const {
    InputBindings names;
    for (const BindingAction& action : AllBindingActions()) {
        std::vector<std::string> keys, pads;
        for (SDL_Keycode k : Keys(action))
            keys.push_back(KeyName(k));
        for (PadInput p : PadInputs(action))
            pads.push_back(PadInputName(p));
        names.Set(BindingDevice::Keyboard, action, std::move(keys));
        names.Set(BindingDevice::Gamepad, action, std::move(pads));
    }
    return names;
}

void ControlBindings::LoadPrefs(const eng::PrefStore& prefs) {
    // Only the actions the store has a value for change: start from what is here.
    InputBindings names = Names();
    names.LoadPrefs(prefs);
    // Sets the stored and the untouched actions alike from the merged names. A stored name SDL
    // does not know is logged, and that action keeps its current inputs on that device.
    SetFromNames(names, "the preference store");
}

// Hands over the complete set of names, not just those that changed since loading.
bool ControlBindings::SavePrefs(eng::PrefStore& prefs) const {
    return Names().SavePrefs(prefs);
}

}  // namespace sdl
