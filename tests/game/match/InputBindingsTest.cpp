// Remapping one action by input name: what it takes from the others, what they get back, and the
// line the player reads; the stored form the input layer reads.
#include "game/match/InputBindings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

using Names = std::vector<std::string>;
constexpr BindingDevice kKeys = BindingDevice::Keyboard;
constexpr BindingDevice kPad = BindingDevice::Gamepad;

TEST(InputBindings, RemappingSettlesConflictsSoNoActionIsLeftWithout) {
    const struct {
        BindingDevice device;
        BindingAction action;
        const char* name;
        const char* line;
        BindingAction other;  // an action the remap may touch
        Names mine, others;
    } cases[] = {
        // A free key: the action's only key, the old one freed.
        {kKeys,
         ControlButton::Attack,
         "Return",
         "ATTACK: RETURN",
         ControlButton::Defend,
         {"Return"},
         {"K"}},
        // Another action's only key: the two swap.
        {kKeys,
         ControlButton::Attack,
         "K",
         "ATTACK: K, BLOCK: J",
         ControlButton::Defend,
         {"K"},
         {"J"}},
        // One of several: taken, the other keeps the rest.
        {kKeys,
         ControlButton::Attack,
         "A",
         "ATTACK: A (taken from WALK LEFT)",
         Walk::Left,
         {"A"},
         {"Left"}},
        {kKeys,
         ControlButton::Attack,
         "J",
         "J is ATTACK already",
         ControlButton::Defend,
         {"J"},
         {"K"}},
        // Several inputs become the one chosen.
        {kKeys, Walk::Left, "Q", "WALK LEFT: Q", Walk::Right, {"Q"}, {"Right", "D"}},
        {kPad,
         ControlButton::Pause,
         "a",
         "PAUSE: A, ATTACK: START",
         ControlButton::Attack,
         {"a"},
         {"start"}},
        {kPad,
         ControlButton::Surf,
         "leftx+",
         "DASH: L-STICK RIGHT (taken from WALK RIGHT)",
         Walk::Right,
         {"leftx+"},
         {"dpright"}},
    };
    for (const auto& c : cases) {
        InputBindings b = InputBindings::Defaults();
        EXPECT_EQ(b.Bind(c.device, c.action, c.name), c.line) << c.name;
        EXPECT_EQ(b.Inputs(c.device, c.action), c.mine) << c.line;
        EXPECT_EQ(b.Inputs(c.device, c.other), c.others) << c.line;
        const BindingDevice otherDevice = c.device == kKeys ? kPad : kKeys;
        EXPECT_EQ(b.Inputs(otherDevice, c.action),
                  InputBindings::Defaults().Inputs(otherDevice, c.action))
            << "the other device is left alone: " << c.line;
    }
}

TEST(InputBindings, StoredBindingsComeBackAndClearingRestoresTheDefaults) {
    TestWorld tw;
    InputBindings b = InputBindings::Defaults();
    b.Bind(kKeys, ControlButton::Skill1, "Z");
    b.Set(kPad, ControlButton::SuperSayan, {});
    ASSERT_TRUE(b.SavePrefs(tw.Prefs()));
    EXPECT_EQ(tw.Prefs().GetString("Bindings/Keyboard/left", ""), "Left\tA");

    InputBindings read = InputBindings::Defaults();
    read.LoadPrefs(tw.Prefs());
    EXPECT_EQ(read, b);
    EXPECT_TRUE(read.Inputs(kPad, ControlButton::SuperSayan).empty()) << "unbound stays unbound";

    ASSERT_TRUE(InputBindings::ClearPrefs(tw.Prefs()));
    InputBindings cleared = InputBindings::Defaults();
    cleared.LoadPrefs(tw.Prefs());
    EXPECT_EQ(cleared, InputBindings::Defaults());
    EXPECT_EQ(InputBindings::SplitNames("\tLeft\t\tA\t"), (Names{"Left", "A"}));
}

}  // namespace
