// InputBindings: which keys and game-controller inputs drive each match action, by their input
// names ("J", "Space", "a", "leftx-") — the defaults, the preference-store form the input layer
// reads, and remapping one action with its conflicts settled.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/match/MatchControls.h"

namespace eng {
class PrefStore;
}

enum class Walk { Left, Right };

// What a binding drives.
using BindingAction = std::variant<ControlButton, Walk>;

// Every action, in the order files, the preference store and the remapping screen list them:
// the control buttons, then left and right.
std::span<const BindingAction> AllBindingActions();
// ControlButtonName, or "left" / "right"; and back (nothing for an unknown name).
std::string_view BindingActionName(const BindingAction& action);
std::optional<BindingAction> BindingActionFromName(std::string_view name);
// What the remapping screen calls it: "ATTACK", "DASH", "SKILL 1", "WALK LEFT", ...
std::string_view BindingActionLabel(const BindingAction& action);

enum class BindingDevice { Keyboard, Gamepad };

// An input's name as the player reads it: key names in capitals ("SPACE"), pad inputs as pads
// label them ("A", "LB", "RT", "L-STICK LEFT").
std::string InputLabel(BindingDevice device, std::string_view name);

// A value type over names; whether a name means a real key is the input layer's business (it
// logs and skips those it does not know). An action may have several inputs per device.
class InputBindings {
public:
    // Pref keys: kPrefPrefix + "Keyboard/" or "Gamepad/" + the action name; the value lists the
    // input names separated by tabs ("J", or "Left\tA"); empty means unbound.
    static constexpr std::string_view kPrefPrefix = "Bindings/";
    static constexpr char kSeparator = '\t';

    // Arrows and A/D walk, J attack, K block (held), L charge (held), Space dash, U/I/O skills 1-3,
    // T transform, Escape pause. Pads: left stick and d-pad walk, A attack, B dash, X / Y skills 1
    // and 2, right shoulder skill 3, left shoulder block (held), either trigger charge (held),
    // Back transform, Start pause.
    static InputBindings Defaults();

    const std::vector<std::string>& Inputs(BindingDevice device, const BindingAction& action) const;
    void Set(BindingDevice device, const BindingAction& action, std::vector<std::string> names);

    // `name` becomes the action's only input on that device. Another action that had it loses
    // it; one left with nothing on that device takes the action's old inputs, so remapping never
    // leaves an action unreachable. Returns the line to show the player: "ATTACK: K",
    // "ATTACK: K (taken from BLOCK)", "ATTACK: K, BLOCK: J" (a swap), "K is ATTACK already".
    std::string Bind(BindingDevice device, const BindingAction& action, const std::string& name);

    // Overrides every action the store has a value for (names are not checked here).
    void LoadPrefs(const eng::PrefStore& prefs);
    // Writes every action on both devices; false when a write failed (logged by the store).
    bool SavePrefs(eng::PrefStore& prefs) const;
    // Removes every stored binding, so the defaults apply again.
    static bool ClearPrefs(eng::PrefStore& prefs);

    static std::string PrefKey(BindingDevice device, const BindingAction& action);
    // A stored value's names (empty pieces dropped) and back.
    static std::vector<std::string> SplitNames(std::string_view value);
    static std::string JoinNames(const std::vector<std::string>& names);

    friend bool operator==(const InputBindings&, const InputBindings&) = default;

private:
    static constexpr std::size_t kActions = 11;
    static std::size_t Index(const BindingAction& action);
    std::array<std::vector<std::string>, kActions>& Of(BindingDevice device);
    const std::array<std::vector<std::string>, kActions>& Of(BindingDevice device) const;

    std::array<std::vector<std::string>, kActions> keys_{};
    std::array<std::vector<std::string>, kActions> pads_{};
};
