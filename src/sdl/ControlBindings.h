// ControlBindings: which keyboard keys and game-controller inputs press each of the match's
// control buttons or walk left / right; the defaults, the preference-store form and remap files.
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <array>
#include <compare>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/match/InputBindings.h"
#include "game/match/MatchControls.h"

namespace eng {
class PrefStore;
}

namespace sdl {

// The actions and their names are the game's (game/match/InputBindings.h).
using ::AllBindingActions;
using ::BindingAction;
using ::BindingActionFromName;
using ::BindingActionName;
using ::Walk;

// One game-controller input: a button, or one direction of an axis (a stick pushed one way, a
// trigger pulled).
struct PadInput {
    enum class Kind { Button, AxisPositive, AxisNegative };
    Kind kind = Kind::Button;
    int code = 0;  // SDL_GameControllerButton or SDL_GameControllerAxis

    friend auto operator<=>(const PadInput&, const PadInput&) = default;
};

// SDL's names: buttons "a", "b", "start", "leftshoulder", "dpleft", ...; stick directions
// "leftx-", "leftx+", "righty-", ...; triggers "lefttrigger", "righttrigger" (a "+" is allowed).
std::string PadInputName(PadInput input);
std::optional<PadInput> PadInputFromName(std::string_view name);
// SDL's key names ("J", "Left", "Space", "Escape", "Return"; any case on input).
std::string KeyName(SDL_Keycode key);
std::optional<SDL_Keycode> KeyFromName(std::string_view name);

// A value type. An action may have several inputs, and an input may drive several actions.
class ControlBindings {
public:
    // Pref keys and values: InputBindings (the same names, stored by the game's remapping screen
    // too).
    static constexpr std::string_view kPrefPrefix = InputBindings::kPrefPrefix;

    // Nothing bound.
    ControlBindings() = default;
    // InputBindings::Defaults, as SDL codes.
    static ControlBindings Defaults();
    // The inputs of `names` that SDL knows; an unknown name is logged as an error naming
    // `source`, and that action keeps what it has here.
    void SetFromNames(const InputBindings& names, std::string_view source);
    // The same bindings by name.
    InputBindings Names() const;

    const std::vector<SDL_Keycode>& Keys(const BindingAction& action) const;
    const std::vector<PadInput>& PadInputs(const BindingAction& action) const;
    void SetKeys(const BindingAction& action, std::vector<SDL_Keycode> keys);
    void SetPadInputs(const BindingAction& action, std::vector<PadInput> inputs);

    // Actions the input drives, in AllBindingActions order; empty when it is unbound.
    std::vector<BindingAction> ActionsForKey(SDL_Keycode key) const;
    std::vector<BindingAction> ActionsForPad(PadInput input) const;

    // A remap file: {"keyboard": {"attack": ["J", "Return"], ...}, "gamepad": {"attack": ["a"]}}.
    // Both sections and every action are optional; a listed action gets exactly the inputs given
    // (a single string is one input, [] unbinds it); the rest keep theirs. False when the file
    // cannot be read, is not such an object, or names an unknown section, action, key or pad
    // input: each problem is logged as an error naming the file and the entry
    // ("keyboard.attack[1]"), and the bindings stay as they were. An input left driving two
    // actions is only a warning.
    bool LoadFile(const std::filesystem::path& file);
    // The same for text already read; `source` names it in the log.
    bool LoadJson(std::string_view text, std::string_view source);

    // Overrides the bindings of every action the store has a value for. A stored value that
    // does not parse is logged as an error naming its key and leaves that action as it was.
    void LoadPrefs(const eng::PrefStore& prefs);
    // Writes every action's keys and pad inputs. False when a write failed (logged by the store).
    bool SavePrefs(eng::PrefStore& prefs) const;

    friend bool operator==(const ControlBindings&, const ControlBindings&) = default;

private:
    static constexpr std::size_t kActions = 11;
    static std::size_t Index(const BindingAction& action);

    std::array<std::vector<SDL_Keycode>, kActions> keys_{};
    std::array<std::vector<PadInput>, kActions> pads_{};
};

}  // namespace sdl
