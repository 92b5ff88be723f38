/*
 * Keeps, for the keyboard and the gamepad separately, a list of input names per match action, and
 * turns those lists into player-facing labels and stored preferences. Index places an action in
 * both arrays, and Of picks the device's array; reading, setting and rebinding all go through this
 * pair. Loading replaces only the actions that have a stored value, so it is meant to run on an
 * object that already holds other bindings, such as the defaults. Set writes a list as given,
 * while Bind also settles conflicts with other actions.
 */
#include "game/match/InputBindings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/store/PrefStore.h"

namespace {

// Every loop over the actions uses this list, and kLabels is matched to it by position. A new
// action needs an entry here and in kLabels, a slot in InputBindings::Index and a larger kActions.
constexpr std::array<BindingAction, 11> kAllActions{
    ControlButton::Attack,
    ControlButton::Defend,
    ControlButton::BuffMana,
    ControlButton::Surf,
    ControlButton::Skill1,
    ControlButton::Skill2,
    ControlButton::Skill3,
    ControlButton::SuperSayan,
    ControlButton::Pause,
    Walk::Left,
    Walk::Right,
};

// In kAllActions order.
constexpr std::array<std::string_view, 11> kLabels{
    "ATTACK",  "BLOCK",     "CHARGE", "DASH",      "SKILL 1",    "SKILL 2",
    "SKILL 3", "TRANSFORM", "PAUSE",  "WALK LEFT", "WALK RIGHT",
};

// A stick axis has one entry per direction, marked by a trailing minus or plus. Triggers are
// listed without a sign, and InputLabel accepts them with a plus as well.
constexpr std::pair<std::string_view, std::string_view> kPadLabels[] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "BACK"},
    {"start", "START"},
    {"guide", "GUIDE"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"leftstick", "L-STICK PRESS"},
    {"rightstick", "R-STICK PRESS"},
    {"dpup", "D-PAD UP"},
    {"dpdown", "D-PAD DOWN"},
    {"dpleft", "D-PAD LEFT"},
    {"dpright", "D-PAD RIGHT"},
    {"lefttrigger", "LT"},
    {"righttrigger", "RT"},
    {"leftx-", "L-STICK LEFT"},
    {"leftx+", "L-STICK RIGHT"},
    {"lefty-", "L-STICK UP"},
    {"lefty+", "L-STICK DOWN"},
    {"rightx-", "R-STICK LEFT"},
    {"rightx+", "R-STICK RIGHT"},
    {"righty-", "R-STICK UP"},
    {"righty+", "R-STICK DOWN"},
};

std::string Upper(std::string_view text) {
    std::string out(text);
    // toupper is undefined for negative values other than EOF, and char may be signed, hence the
    // cast to unsigned char first.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::span<const BindingAction> AllBindingActions() {
    return kAllActions;
}

// These names end up in the preference keys through PrefKey, so changing one leaves the bindings
// stored under the old name unread.
std::string_view BindingActionName(const BindingAction& action) {
    if (const auto* button = std::get_if<ControlButton>(&action))
        return ControlButtonName(*button);
    return std::get<Walk>(action) == Walk::Left ? "left" : "right";
}

std::optional<BindingAction> BindingActionFromName(std::string_view name) {
    if (name == "left")
        return Walk::Left;
    if (name == "right")
        return Walk::Right;
    if (const auto button = ControlButtonFromName(name))
        return *button;
    return std::nullopt;
}

// The action has to be in kAllActions, because the position found is used as an index into kLabels
// without a check.
std::string_view BindingActionLabel(const BindingAction& action) {
    const auto it = std::find(kAllActions.begin(), kAllActions.end(), action);
    return kLabels[static_cast<std::size_t>(it - kAllActions.begin())];
}

std::string InputLabel(BindingDevice device, std::string_view name) {
    if (device == BindingDevice::Gamepad) {
        for (const auto& [input, label] : kPadLabels) {
            // Besides an exact match, a name with one extra trailing plus matches its unsigned
            // entry: "lefttrigger+" has 12 characters against 11 and gives "LT". "leftx+" has an
            // entry of its own and matches exactly. Pad names not in the table fall through to
            // capitals.
            if (input == name || (name.size() == input.size() + 1 && name.back() == '+' &&
                                  name.substr(0, input.size()) == input))
                return std::string(label);
        }
    }
    return Upper(name);
}

// --- InputBindings ---

std::size_t InputBindings::Index(const BindingAction& action) {
    // The enum value is the slot, so the nine buttons take 0 to 8 and the two walks follow at 9
    // and 10, filling kActions. Stored preferences go by name and do not depend on these numbers.
    if (const auto* button = std::get_if<ControlButton>(&action))
        return static_cast<std::size_t>(*button);
    return std::get<Walk>(action) == Walk::Left ? 9 : 10;
}

std::array<std::vector<std::string>, InputBindings::kActions>& InputBindings::Of(
    BindingDevice device) {
    return device == BindingDevice::Keyboard ? keys_ : pads_;
}

const std::array<std::vector<std::string>, InputBindings::kActions>& InputBindings::Of(
    BindingDevice device) const {
    return device == BindingDevice::Keyboard ? keys_ : pads_;
}

// Gives every action at least one input on both devices, and no input serves two actions on the
// same device.
InputBindings InputBindings::Defaults() {
    InputBindings b;
    const auto keys = [&b](const BindingAction& a, std::vector<std::string> names) {
        b.Set(BindingDevice::Keyboard, a, std::move(names));
    };
    const auto pads = [&b](const BindingAction& a, std::vector<std::string> names) {
        b.Set(BindingDevice::Gamepad, a, std::move(names));
    };
    keys(Walk::Left, {"Left", "A"});
    keys(Walk::Right, {"Right", "D"});
    keys(ControlButton::Attack, {"J"});
    keys(ControlButton::Defend, {"K"});
    keys(ControlButton::BuffMana, {"L"});
    keys(ControlButton::Surf, {"Space"});
    keys(ControlButton::Skill1, {"U"});
    keys(ControlButton::Skill2, {"I"});
    keys(ControlButton::Skill3, {"O"});
    keys(ControlButton::SuperSayan, {"T"});
    keys(ControlButton::Pause, {"Escape"});

    pads(Walk::Left, {"dpleft", "leftx-"});
    pads(Walk::Right, {"dpright", "leftx+"});
    pads(ControlButton::Attack, {"a"});
    pads(ControlButton::Surf, {"b"});
    pads(ControlButton::Skill1, {"x"});
    pads(ControlButton::Skill2, {"y"});
    pads(ControlButton::Skill3, {"rightshoulder"});
    pads(ControlButton::Defend, {"leftshoulder"});
    pads(ControlButton::BuffMana, {"lefttrigger", "righttrigger"});
    pads(ControlButton::SuperSayan, {"back"});
    pads(ControlButton::Pause, {"start"});
    return b;
}

const std::vector<std::string>& InputBindings::Inputs(BindingDevice device,
                                                      const BindingAction& action) const {
    return Of(device)[Index(action)];
}

// Replaces the whole list and looks at no other action, so two actions can end up sharing an
// input. Bind allows for that.
void InputBindings::Set(BindingDevice device, const BindingAction& action,
                        std::vector<std::string> names) {
    Of(device)[Index(action)] = std::move(names);
}

// With the defaults, binding Attack to "K" sets its list to K, removes K from Defend, finds Defend
// empty and gives it the old J. The result is "ATTACK: K, BLOCK: J".
std::string InputBindings::Bind(BindingDevice device, const BindingAction& action,
                                const std::string& name) {
    auto& lists = Of(device);
    std::vector<std::string>& mine = lists[Index(action)];
    const std::string label = InputLabel(device, name);
    const std::string actionLabel(BindingActionLabel(action));
    // Only a sole input counts as already bound. Walk left on Left and A, bound to "A", goes on
    // and loses Left.
    if (mine.size() == 1 && mine.front() == name)
        return label + " is " + actionLabel + " already";
    // Copied before the list is overwritten, since these inputs may be handed to another action
    // below.
    const std::vector<std::string> previous = mine;
    mine = {name};
    std::string line = actionLabel + ": " + label;
    bool handedOver = false;  // the old inputs go to one action only
    for (const BindingAction& other : kAllActions) {
        if (other == action)
            continue;
        std::vector<std::string>& theirs = lists[Index(other)];
        if (!Has(theirs, name))
            continue;
        std::erase(theirs, name);
        const std::string otherLabel(BindingActionLabel(other));
        std::vector<std::string> handed;
        for (const std::string& p : previous) {
            // The previous list may already hold the new name, which now belongs to this action
            // alone and must not be handed on.
            if (p != name)
                handed.push_back(p);
        }
        // An action that still has an input gets nothing. Binding pad Attack to "leftx-" leaves
        // walk left with "dpleft", so the old "a" drives nothing and the line says taken from WALK
        // LEFT.
        if (theirs.empty() && !handed.empty() && !handedOver) {
            handedOver = true;
            theirs = std::move(handed);
            // All old inputs are handed over but only the first is named: walk left bound to "J"
            // gives Attack both Left and A, and the line reads "WALK LEFT: J, ATTACK: LEFT".
            line += ", " + otherLabel + ": " + InputLabel(device, theirs.front());
        } else {
            line += " (taken from " + otherLabel + ")";
        }
    }
    return line;
}

std::string InputBindings::PrefKey(BindingDevice device, const BindingAction& action) {
    return std::string(kPrefPrefix) +
           (device == BindingDevice::Keyboard ? "Keyboard/" : "Gamepad/") +
           std::string(BindingActionName(action));
}

std::vector<std::string> InputBindings::SplitNames(std::string_view value) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= value.size()) {
        // Without another separator, find returns npos and min turns it into the end of the text.
        // For "Left\tA" the pieces are 0 to 4 and 5 to 6, then start becomes 7 and the loop ends.
        // An empty value yields no names.
        const std::size_t end = std::min(value.find(kSeparator, start), value.size());
        if (end > start)
            names.emplace_back(value.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Names must not contain the separator, or SplitNames would read one back as two.
std::string InputBindings::JoinNames(const std::vector<std::string>& names) {
    std::string value;
    for (const std::string& n : names)
        value += (value.empty() ? "" : std::string(1, kSeparator)) + n;
    return value;
}

void InputBindings::LoadPrefs(const eng::PrefStore& prefs) {
    for (const BindingAction& action : kAllActions) {
        for (const BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad}) {
            const std::string key = PrefKey(device, action);
            // The key's presence decides, not its value: a stored empty text unbinds the action,
            // while a missing key keeps the current list.
            if (prefs.HasKey(key))
                Set(device, action, SplitNames(prefs.GetString(key, "")));
        }
    }
}

bool InputBindings::SavePrefs(eng::PrefStore& prefs) const {
    bool ok = true;
    for (const BindingAction& action : kAllActions) {
        // The write stands left of the && so that it still runs after an earlier failure; the
        // other way round, the first failure would skip the rest.
        for (const BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad})
            ok = prefs.SetString(PrefKey(device, action), JoinNames(Inputs(device, action))) && ok;
    }
    return ok;
}

// Touches the store only. Bindings already loaded into an object stay as they are.
bool InputBindings::ClearPrefs(eng::PrefStore& prefs) {
    bool ok = true;
    for (const BindingAction& action : kAllActions) {
        for (const BindingDevice device : {BindingDevice::Keyboard, BindingDevice::Gamepad})
            ok = prefs.DeleteKey(PrefKey(device, action)) && ok;
    }
    return ok;
}
