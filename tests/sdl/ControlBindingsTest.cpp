/*
 * Exercises the table that ties keys and controller inputs to walking directions and match
 * buttons, together with its two storage forms. The name functions are checked first, because JSON
 * remap files and stored preferences both spell bindings with those names. The loaders differ in
 * how they fail: a remap file is applied as a whole or not at all, while stored preferences are
 * judged action by action. Both kinds of test start from the defaults, so an entry that is left
 * out or refused shows up as the default binding.
 */
#include "sdl/ControlBindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/ScratchDir.h"

namespace sdl {
namespace {

using eng::LogCapture;
using eng::LogLevel;

// Names keep the order in which the bindings hold the keys, so a comparison against this result
// checks order as well as membership.
std::vector<std::string> KeyNames(const ControlBindings& b, const BindingAction& action) {
    std::vector<std::string> names;
    for (SDL_Keycode k : b.Keys(action))
        names.push_back(KeyName(k));
    return names;
}

std::vector<std::string> PadNames(const ControlBindings& b, const BindingAction& action) {
    std::vector<std::string> names;
    for (PadInput p : b.PadInputs(action))
        names.push_back(PadInputName(p));
    return names;
}

TEST(ControlBindingNames, ActionsKeysAndPadInputsRoundTrip) {
    for (const BindingAction& action : AllBindingActions()) {
        const std::string_view name = BindingActionName(action);
        EXPECT_EQ(BindingActionFromName(name), action) << name;
    }
    // Eleven is two walking directions plus nine buttons. Adding an action means raising this
    // number.
    EXPECT_EQ(AllBindingActions().size(), 11u);
    EXPECT_EQ(BindingActionFromName("left"), BindingAction{Walk::Left});
    EXPECT_FALSE(BindingActionFromName("kick"));
    EXPECT_FALSE(BindingActionFromName("Attack")) << "names are exact";

    struct Pad {
        const char* name;
        // The spelling PadInputName gives back, which can differ from the one read: START returns
        // in lower case, and righttrigger+ loses its sign because a trigger moves one way and
        // plain righttrigger already says it all.
        std::optional<std::string> canonical;  // nullopt: refused
    };
    const Pad pads[] = {
        {"a", "a"},
        {"START", "start"},
        {"dpleft", "dpleft"},
        {"leftx-", "leftx-"},
        {"righty+", "righty+"},
        {"lefttrigger", "lefttrigger"},
        {"righttrigger+", "righttrigger"},
        {"leftx", std::nullopt},  // a stick needs a direction
        {"lefttrigger-", std::nullopt},
        {"triangle", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
    };
    for (const Pad& p : pads) {
        const auto input = PadInputFromName(p.name);
        // Both sides must agree on holding a value before canonical is dereferenced below. ASSERT
        // ends the test here instead of reading an empty optional.
        ASSERT_EQ(input.has_value(), p.canonical.has_value()) << p.name;
        if (input) {
            EXPECT_EQ(PadInputName(*input), *p.canonical) << p.name;
        }
    }

    EXPECT_EQ(KeyFromName("return"), SDLK_RETURN) << "any case";
    EXPECT_EQ(KeyName(*KeyFromName("left shift")), "Left Shift");
    EXPECT_EQ(KeyName(*KeyFromName("j")), "J");
    EXPECT_FALSE(KeyFromName("Retrun"));
    EXPECT_FALSE(KeyFromName(""));
}

TEST(ControlBindingDefaults, EveryActionHasAKeyAndAPadInputAndNoneOverlap) {
    const ControlBindings b = ControlBindings::Defaults();
    std::vector<SDL_Keycode> keys;
    std::vector<PadInput> pads;
    for (const BindingAction& action : AllBindingActions()) {
        EXPECT_FALSE(b.Keys(action).empty()) << BindingActionName(action);
        EXPECT_FALSE(b.PadInputs(action).empty()) << BindingActionName(action);
        for (SDL_Keycode k : b.Keys(action)) {
            // Comparing with a list of exactly one action proves two things at once: the reverse
            // lookup finds the action, and no other action shares the key.
            EXPECT_EQ(b.ActionsForKey(k), std::vector<BindingAction>{action}) << KeyName(k);
        }
        for (PadInput p : b.PadInputs(action)) {
            EXPECT_EQ(b.ActionsForPad(p), std::vector<BindingAction>{action}) << PadInputName(p);
        }
    }
    EXPECT_TRUE(b.ActionsForKey(SDLK_F11).empty()) << "the app's own keys stay free";
}

class BindingFileTest : public ::testing::Test {
protected:
    // Each call reuses the name bindings.json, so a later call replaces the earlier file. Load one
    // text before writing the next.
    std::filesystem::path Write(const std::string& text) {
        const std::filesystem::path file = dir.Path() / "bindings.json";
        eng::test::WriteBytes(file, text);
        return file;
    }

    eng::test::ScratchDir dir;
    ControlBindings bindings = ControlBindings::Defaults();
};

TEST_F(BindingFileTest, ARemapChangesWhatItListsAndNothingElse) {
    // A value may be a list or a single bare name, so "P" means the same as ["P"]. The file's
    // names need not match the enumerators: transform is SuperSayan and charge is BuffMana.
    ASSERT_TRUE(bindings.LoadFile(Write(R"({
        "keyboard": {"attack": ["J", "Return"], "pause": "P", "transform": []},
        "gamepad": {"right": ["dpright", "rightx+"], "charge": ["righttrigger"]}
    })")));
    EXPECT_EQ(KeyNames(bindings, ControlButton::Attack), (std::vector<std::string>{"J", "Return"}));
    EXPECT_EQ(KeyNames(bindings, ControlButton::Pause), (std::vector<std::string>{"P"}));
    EXPECT_TRUE(bindings.Keys(ControlButton::SuperSayan).empty()) << "[] unbinds";
    EXPECT_EQ(PadNames(bindings, Walk::Right), (std::vector<std::string>{"dpright", "rightx+"}));
    EXPECT_EQ(PadNames(bindings, ControlButton::BuffMana),
              (std::vector<std::string>{"righttrigger"}));

    const ControlBindings defaults = ControlBindings::Defaults();
    // Left is missing from the file's keyboard section and attack from its gamepad section.
    // Remapping attack's keys must therefore leave attack's controller inputs alone.
    EXPECT_EQ(bindings.Keys(Walk::Left), defaults.Keys(Walk::Left));
    EXPECT_EQ(bindings.PadInputs(ControlButton::Attack), defaults.PadInputs(ControlButton::Attack));
    // T is the default key of SuperSayan, so emptying that action has to clear the lookup from key
    // to action too.
    EXPECT_EQ(bindings.ActionsForKey(SDLK_t), std::vector<BindingAction>{});
}

TEST_F(BindingFileTest, ABadFileIsRefusedNamingFileAndEntry) {
    struct Case {
        const char* text;
        // A fragment the error must contain. The path in it leads to the entry, with list
        // positions counted from zero: in ["J", "Retrun"] the bad name is attack[1], while a bare
        // name has no index.
        const char* logged;
    };
    const Case cases[] = {
        {"{\"keyboard\": {\"attack\": [\"J\"]", "not valid JSON"},
        {"[\"J\"]", "expected an object"},
        {R"({"keybaord": {"attack": "J"}})", "unknown section 'keybaord'"},
        {R"({"keyboard": ["J"]})", "keyboard: expected an object"},
        {R"({"keyboard": {"kick": ["J"]}})", "keyboard.kick: unknown action 'kick'"},
        {R"({"keyboard": {"attack": ["J", "Retrun"]}})",
         "keyboard.attack[1]: unknown key 'Retrun'"},
        {R"({"keyboard": {"attack": "Retrun"}})", "keyboard.attack: unknown key 'Retrun'"},
        {R"({"keyboard": {"attack": [7]}})", "keyboard.attack[0]: expected a name"},
        {R"({"keyboard": {"attack": 7}})", "keyboard.attack: expected a list of names"},
        {R"({"gamepad": {"surf": ["leftx"]}})", "gamepad.surf[0]: unknown gamepad input 'leftx'"},
        // A good entry next to a bad one is not applied either.
        {R"({"keyboard": {"pause": ["P"], "surf": ["Nope"]}})", "keyboard.surf[0]"},
    };
    // The fixture's bindings are reused for all the cases and compared with this copy after each,
    // so a load that applied the good half of a file would be caught at that case.
    const ControlBindings before = bindings;
    for (const Case& c : cases) {
        const std::filesystem::path file = Write(c.text);
        // A fresh capture for each case keeps a message logged by an earlier one from satisfying
        // the checks.
        LogCapture log;
        EXPECT_FALSE(bindings.LoadFile(file)) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.text;
        EXPECT_TRUE(bindings == before) << "the bindings are unchanged: " << c.text;
    }

    LogCapture log;
    EXPECT_FALSE(bindings.LoadFile(dir.Path() / "missing.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.json: cannot be read"));
    // /dev/zero never reports an end, so this call can return only if the loader limits how much
    // it reads. A plain read to the end would hang here.
    EXPECT_FALSE(bindings.LoadFile("/dev/zero")) << "an endless file is refused, not read";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/dev/zero: larger than"));
}

TEST_F(BindingFileTest, AnInputDrivingTwoActionsIsOnlyAWarning) {
    LogCapture log;
    // J still belongs to attack by default, and the file gives it to skill1 without taking it
    // away. The load succeeds and the lookup returns both actions.
    ASSERT_TRUE(bindings.LoadFile(Write(R"({"keyboard": {"skill1": ["J"]}})")));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "key 'J' drives attack and skill1"));
    EXPECT_EQ(bindings.ActionsForKey(SDLK_j),
              (std::vector<BindingAction>{ControlButton::Attack, ControlButton::Skill1}));
}

class BindingPrefsTest : public ::testing::Test {
protected:
    // The path is the same on each call, so opening again after the first database is closed reads
    // back what was stored, as a second run would.
    std::unique_ptr<eng::ProfileDatabase> Open() {
        return eng::ProfileDatabase::Open(dir.Path() / "profile.db");
    }
    eng::test::ScratchDir dir;
};

TEST_F(BindingPrefsTest, BindingsSurviveARestart) {
    ControlBindings saved = ControlBindings::Defaults();
    // The three changes cover different shapes of value: several keys, a stick direction, and an
    // empty list.
    saved.SetKeys(ControlButton::Attack, {SDLK_RETURN, SDLK_KP_0});
    saved.SetPadInputs(Walk::Left, {*PadInputFromName("rightx-")});
    saved.SetKeys(ControlButton::Pause, {});
    {
        // The store and database live in this block so that both are destroyed before the file is
        // opened again. Without that the test would not stand for a restart.
        auto db = Open();
        eng::PrefStore prefs(*db);
        ASSERT_TRUE(saved.SavePrefs(prefs));
        // An action's names are joined with tabs, which leaves names containing spaces, such as
        // Keypad 0, in one piece.
        EXPECT_EQ(prefs.GetString("Bindings/Keyboard/attack", ""), "Return\tKeypad 0");
        // Actions that were never changed are written as well, here with their default keys.
        EXPECT_EQ(prefs.GetString("Bindings/Keyboard/left", ""), "Left\tA");
        EXPECT_EQ(prefs.GetString("Bindings/Gamepad/charge", ""), "lefttrigger\trighttrigger");
    }
    auto db = Open();
    eng::PrefStore prefs(*db);
    ControlBindings loaded = ControlBindings::Defaults();
    LogCapture log;
    loaded.LoadPrefs(prefs);
    // Pause was saved with no keys. Loading has to take that as a deliberate unbinding, neither
    // reporting it as a bad value nor falling back to Escape.
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(loaded == saved);
    EXPECT_TRUE(loaded.Keys(ControlButton::Pause).empty()) << "an unbound action stays unbound";
}

TEST_F(BindingPrefsTest, AStoredValueThatDoesNotParseKeepsThatActionsBinding) {
    auto db = Open();
    eng::PrefStore prefs(*db);
    // One unknown name rejects the whole value. Return is valid, yet attack ends up with its
    // default J and not with a half-read list.
    prefs.SetString("Bindings/Keyboard/attack", "Return\tNoSuchKey");
    // A good value between two bad ones still applies, so surf becomes x although attack's keys
    // and pause's controller input are refused.
    prefs.SetString("Bindings/Gamepad/surf", "x");
    prefs.SetString("Bindings/Gamepad/pause", "leftx");
    ControlBindings b = ControlBindings::Defaults();
    LogCapture log;
    b.LoadPrefs(prefs);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bindings/Keyboard/attack'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'NoSuchKey'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bindings/Gamepad/pause'"));
    EXPECT_EQ(KeyNames(b, ControlButton::Attack), (std::vector<std::string>{"J"}));
    EXPECT_EQ(PadNames(b, ControlButton::Surf), (std::vector<std::string>{"x"}));
    EXPECT_EQ(PadNames(b, ControlButton::Pause), (std::vector<std::string>{"start"}));
}

}  // namespace
}  // namespace sdl
