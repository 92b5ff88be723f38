/*
 * Feeds hand-built SDL events to the router and checks what comes out: button calls on the match
 * controls, the walking axis, labels, and pointer presses in the UI. Button changes are gathered
 * as events arrive and delivered by BeforeStep, so a typical test handles some events, takes one
 * step and compares the recorded calls in order. Held inputs carry over from step to step, which
 * makes the order of lines inside a test matter. The remapping tests add files and a preference
 * store, and the pointer tests use a UI scene instead of a match.
 */
#include "sdl/InputRouter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SdlTestEvents.h"
#include "platform/input/InputAxes.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"
#include "platform/store/ScratchDir.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiTestScene.h"
#include "support/TestWorld.h"

namespace sdl {
namespace {

using test::FocusLost;
using test::KeyEvent;
using test::PadAxis;
using test::PadButton;
using Calls = std::vector<test::RecordingControls::Call>;

constexpr const char* kAxis = "Horizontal";

class InputRouterTest : public ::testing::Test {
protected:
    // The result tells whether the router used the event. False leaves it to the app, which is why
    // tests check it for unbound keys and for focus loss.
    bool Handle(const SDL_Event& e) { return router.HandleEvent(e, tw.World()); }
    // Both events arrive before any step runs, so the next step has to deliver a press and a
    // release together.
    void Tap(const char* key) {
        Handle(KeyEvent(key, true));
        Handle(KeyEvent(key, false));
    }
    // One simulation step's worth: the router's delivery, then what reached the controls.
    Calls Step() {
        router.BeforeStep(tw.World());
        // Take empties the record as it returns it, so each Step shows just the calls made since
        // the previous one.
        return controls.Take();
    }
    float Axis() { return eng::Axes(tw.World()).GetAxis(kAxis); }

    TestWorld tw;
    test::RecordingControls controls;
    // With no preference store the router runs on the default bindings.
    InputRouter router{nullptr};
};

TEST_F(InputRouterTest, EachDefaultKeyReachesItsButton) {
    struct Case {
        const char* key;
        ControlButton button;
    };
    const Case cases[] = {
        {"J", ControlButton::Attack},     {"K", ControlButton::Defend},
        {"L", ControlButton::BuffMana},   {"Space", ControlButton::Surf},
        {"U", ControlButton::Skill1},     {"I", ControlButton::Skill2},
        {"O", ControlButton::Skill3},     {"T", ControlButton::SuperSayan},
        {"Escape", ControlButton::Pause},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Handle(KeyEvent(c.key, true))) << c.key;
        Handle(KeyEvent(c.key, false));
        // Press and release both appear although the key was already up when the step ran. A
        // router that sampled the key's state once per step would miss such a quick tap.
        EXPECT_EQ(Step(), (Calls{{c.button, true}, {c.button, false}})) << c.key;
    }
    EXPECT_FALSE(Handle(KeyEvent("F11", true))) << "unbound keys are left to the app";
    EXPECT_EQ(Step(), Calls{});
}

TEST_F(InputRouterTest, EachDefaultPadInputReachesItsButton) {
    struct Case {
        SDL_GameControllerButton pad;
        ControlButton button;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, ControlButton::Attack},
        {SDL_CONTROLLER_BUTTON_B, ControlButton::Surf},
        {SDL_CONTROLLER_BUTTON_X, ControlButton::Skill1},
        {SDL_CONTROLLER_BUTTON_Y, ControlButton::Skill2},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ControlButton::Skill3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ControlButton::Defend},
        {SDL_CONTROLLER_BUTTON_BACK, ControlButton::SuperSayan},
        {SDL_CONTROLLER_BUTTON_START, ControlButton::Pause},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Handle(PadButton(0, c.pad, true)));
        Handle(PadButton(0, c.pad, false));
        EXPECT_EQ(Step(), (Calls{{c.button, true}, {c.button, false}})) << c.pad;
    }
    // Both triggers are bound to the same button. Going from 32767 to 0 within one step must still
    // give a down and an up, so crossings are noticed per event.
    for (SDL_GameControllerAxis trigger :
         {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        Handle(PadAxis(0, trigger, 32767));
        Handle(PadAxis(0, trigger, 0));
        EXPECT_EQ(Step(),
                  (Calls{{ControlButton::BuffMana, true}, {ControlButton::BuffMana, false}}))
            << trigger;
    }
}

TEST_F(InputRouterTest, HeldButtonsGoDownThenUpAcrossSteps) {
    for (const auto& [key, button] :
         {std::pair{"K", ControlButton::Defend}, std::pair{"L", ControlButton::BuffMana}}) {
        Handle(KeyEvent(key, true));
        EXPECT_EQ(Step(), (Calls{{button, true}})) << key;
        Handle(KeyEvent(key, true, true));  // the key repeats while held
        EXPECT_EQ(Step(), Calls{}) << "held: nothing more, repeats ignored";
        Handle(KeyEvent(key, false));
        EXPECT_EQ(Step(), (Calls{{button, false}})) << key;
    }

    // A trigger pulled part way: down past half, held until it falls back below the release
    // point, so a finger resting near the threshold does not chatter.
    const auto trigger = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Out of 32767 these pulls are about 0.37, 0.61, 0.40 and 0.27. The button goes down at 0.61,
    // stays down at 0.40 although that is under half, and comes up at 0.27. The press point
    // therefore lies above the release point, and a reading between them keeps the current state.
    Handle(PadAxis(2, trigger, 12000));
    EXPECT_EQ(Step(), Calls{}) << "a light touch is not a press";
    Handle(PadAxis(2, trigger, 20000));
    EXPECT_EQ(Step(), (Calls{{ControlButton::BuffMana, true}}));
    Handle(PadAxis(2, trigger, 13000));
    EXPECT_EQ(Step(), Calls{});
    Handle(PadAxis(2, trigger, 9000));
    EXPECT_EQ(Step(), (Calls{{ControlButton::BuffMana, false}}));
}

TEST_F(InputRouterTest, APressReachesTheControlsAtTheNextStepAndNotBefore) {
    Handle(KeyEvent("J", true));
    Handle(KeyEvent("Space", true));
    EXPECT_TRUE(controls.calls.empty()) << "nothing is delivered while events arrive";
    // Two different buttons pressed between steps arrive in one step, in event order rather than
    // grouped or sorted.
    EXPECT_EQ(Step(), (Calls{{ControlButton::Attack, true}, {ControlButton::Surf, true}}))
        << "in the order they came";
    EXPECT_EQ(Step(), Calls{}) << "delivered once";

    // Outside a match presses go nowhere, and are not kept for later.
    MatchControls::Set(nullptr);
    // J went down while the controls were set, and its release falls in the gap. The step without
    // controls must throw away this release as well as the whole tap of U.
    Handle(KeyEvent("J", false));
    Tap("U");
    router.BeforeStep(tw.World());
    // Putting the recorder back before the next step would reveal anything the router had kept
    // from the gap.
    MatchControls::Set(&controls);
    EXPECT_EQ(Step(), Calls{});
}

TEST_F(InputRouterTest, TwoInputsOnOneButtonPressItOnce) {
    // A button goes down with the first input that holds it and up with the last one to let go.
    // The key and the shoulder button overlap here, so two presses and two releases give one call
    // each.
    Handle(KeyEvent("K", true));
    Handle(PadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    EXPECT_EQ(Step(), (Calls{{ControlButton::Defend, true}}));
    Handle(KeyEvent("K", false));
    EXPECT_EQ(Step(), Calls{}) << "still held on the pad";
    Handle(PadButton(0, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false));
    EXPECT_EQ(Step(), (Calls{{ControlButton::Defend, false}}));
}

TEST_F(InputRouterTest, WalkingKeysHeldTogetherCancelOut) {
    struct Move {
        const char* key;
        bool down;
        float axis;
    };
    // The rows build on each other. Left gives -1, D adds the opposite direction for 0, and
    // letting Left go leaves D alone at 1. A then cancels D, releasing D leaves -1, and releasing
    // A ends at 0. Using Left and A in turn shows that either key counts as the same direction.
    const Move moves[] = {
        {"Left", true, -1}, {"D", true, 0},   {"Left", false, 1},
        {"A", true, 0},     {"D", false, -1}, {"A", false, 0},
    };
    for (const Move& m : moves) {
        Handle(KeyEvent(m.key, m.down));
        router.BeforeStep(tw.World());
        EXPECT_EQ(Axis(), m.axis) << m.key << (m.down ? " down" : " up");
    }
    // The recorder was not read during the moves, so this covers all six of them.
    EXPECT_EQ(controls.Take(), Calls{}) << "walking presses no button";
}

TEST_F(InputRouterTest, TheAxisIsLeftAloneWhenNoWalkingInputChanged) {
    // The router shares this axis with other writers. It may write only when a walking input
    // changes, or each step would wipe out the joystick's value.
    eng::Axes(tw.World()).SetAxis(kAxis, 0.6f);  // the on-screen joystick
    Tap("J");
    Step();
    EXPECT_EQ(Axis(), 0.6f);

    Handle(KeyEvent("Right", true));
    Step();
    EXPECT_EQ(Axis(), 1.0f);
    // Another writer takes over while Right is still held. The router must not put 1 back until
    // one of its own walking inputs changes.
    eng::Axes(tw.World()).SetAxis(kAxis, -0.3f);
    Tap("J");
    Handle(KeyEvent("Right", true, true));
    Step();
    EXPECT_EQ(Axis(), -0.3f) << "neither a button nor a repeat moves the axis";
    Handle(KeyEvent("Right", false));
    Step();
    // Releasing Right is such a change. The new value comes from the inputs the router still sees
    // held, which are none, and not from the -0.3 found on the axis.
    EXPECT_EQ(Axis(), 0.0f);
}

TEST_F(InputRouterTest, TheStickWalksInProportionPastItsDeadZone) {
    // A value the stick could not have produced, so the first row can tell an untouched axis from
    // one written as zero.
    eng::Axes(tw.World()).SetAxis(kAxis, 0.4f);
    struct Case {
        Sint16 x;
        float axis;
    };
    // Beyond the dead zone the remaining travel is stretched over the full range, so walking
    // starts from 0 at the edge and not with a jump. Half travel with a zone of 0.2, for instance,
    // would give 0.3 / 0.8 = 0.375. The rows run in order: 4000 leaves the axis alone because the
    // stick was at rest, while -2000 writes 0 because it had been walking.
    const Case cases[] = {
        {4000, 0.4f},  // inside the dead zone: nothing changed, the axis is left alone
        {32767, 1},
        {-32768, -1},
        {-16384, -(0.5f - InputRouter::kWalkDeadZone) / (1 - InputRouter::kWalkDeadZone)},
        {-2000, 0},
    };
    for (const Case& c : cases) {
        Handle(PadAxis(1, SDL_CONTROLLER_AXIS_LEFTX, c.x));
        router.BeforeStep(tw.World());
        EXPECT_NEAR(Axis(), c.axis, 1e-4f) << c.x;
    }
    // The stick was left inside its dead zone, so the full -1 comes from the d-pad alone.
    Handle(PadButton(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    router.BeforeStep(tw.World());
    EXPECT_EQ(Axis(), -1.0f) << "the d-pad walks too";
}

TEST_F(InputRouterTest, ARemovedControllerLetsGoOfWhatItHeld) {
    // The first argument says which controller sent the event. Held inputs are kept per
    // controller, so that removing number 3 can release its shoulder button and stick without
    // touching X on number 4.
    Handle(PadButton(3, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true));
    Handle(PadAxis(3, SDL_CONTROLLER_AXIS_LEFTX, -32768));
    Handle(PadButton(4, SDL_CONTROLLER_BUTTON_X, true));
    EXPECT_EQ(Step(), (Calls{{ControlButton::Defend, true}, {ControlButton::Skill1, true}}));
    EXPECT_EQ(Axis(), -1.0f);

    // No release events are sent for the lost controller. The button's release and the axis's
    // return to 0 both have to come from the removal itself.
    EXPECT_TRUE(Handle(test::PadDevice(SDL_CONTROLLERDEVICEREMOVED, 3)));
    EXPECT_EQ(Step(), (Calls{{ControlButton::Defend, false}})) << "the other pad still holds X";
    EXPECT_EQ(Axis(), 0.0f);
}

TEST_F(InputRouterTest, AControllerThatCannotBeOpenedIsLoggedAndHarmless) {
    eng::LogCapture log;
    // SDL numbers controllers differently in the two device events: the added event carries a
    // device index, the removed event an instance id. The event counts as handled even though
    // opening fails.
    EXPECT_TRUE(Handle(test::PadDevice(SDL_CONTROLLERDEVICEADDED, 0)));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "device 0"));
    Tap("J");
    // The press and the release of J, so the keyboard goes on working after the failed open.
    EXPECT_EQ(Step().size(), 2u);
}

TEST_F(InputRouterTest, FocusLossReleasesEverythingAndZeroesTheAxis) {
    Handle(KeyEvent("K", true));
    Handle(KeyEvent("L", true));
    Handle(KeyEvent("Right", true));
    Handle(PadButton(0, SDL_CONTROLLER_BUTTON_START, true));
    // Four inputs are held but three calls arrive, since Right moves the axis and presses no
    // button.
    EXPECT_EQ(Step().size(), 3u);
    ASSERT_EQ(Axis(), 1.0f);

    EXPECT_FALSE(Handle(FocusLost())) << "the app pauses on it too";
    // The axis is read before any step runs. The button releases, by contrast, wait for the next
    // step like other calls.
    EXPECT_EQ(Axis(), 0.0f) << "zeroed at once: the simulation may not step while unfocused";
    EXPECT_EQ(Step(), (Calls{{ControlButton::Defend, false},
                             {ControlButton::BuffMana, false},
                             {ControlButton::Pause, false}}));
    // These key-ups belong to inputs that focus loss already let go of. They must neither send a
    // second release nor move the axis.
    Handle(KeyEvent("K", false));  // the keys come up after focus returns
    Handle(KeyEvent("Right", false));
    EXPECT_EQ(Step(), Calls{});
    EXPECT_EQ(Axis(), 0.0f);
}

TEST_F(InputRouterTest, KeyLabelsNameTheBoundInputs) {
    EXPECT_EQ(router.KeyLabel(ControlButton::Attack), "J");
    // Left has two default keys, Left and A, and the label shows the first. Reordering the
    // defaults would change what players see.
    EXPECT_EQ(router.KeyLabel(Walk::Left), "Left");
    EXPECT_EQ(router.KeyLabel(ControlButton::Pause), "Escape");
    EXPECT_EQ(router.PadLabel(ControlButton::Surf), "b");
    EXPECT_EQ(router.PadLabel(Walk::Right), "dpright");
}

class InputRouterBindingsTest : public InputRouterTest {
protected:
    // The file name is a parameter because one test needs a good and a bad file side by side.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = dir.Path() / name;
        eng::test::WriteBytes(file, text);
        return file;
    }
    eng::test::ScratchDir dir;
};

TEST_F(InputRouterBindingsTest, ARemapFileChangesABindingAndABadOneIsRefused) {
    // K stays down through the load and no key-up is sent, so the release seen afterwards comes
    // from loading. Otherwise a key whose binding changed while held could leave its button down.
    Handle(KeyEvent("K", true));
    Step();
    ASSERT_TRUE(
        router.LoadBindingsFile(Write("keys.json", R"({"keyboard": {"attack": "Return"}})")));
    EXPECT_EQ(Step(), (Calls{{ControlButton::Defend, false}})) << "held buttons are let go";

    // The event is not used, which shows that the file's list replaces attack's default key and
    // does not add to it.
    EXPECT_FALSE(Handle(KeyEvent("J", true)));
    Handle(KeyEvent("J", false));
    Tap("Return");
    Tap("U");
    EXPECT_EQ(Step(), (Calls{{ControlButton::Attack, true},
                             {ControlButton::Attack, false},
                             {ControlButton::Skill1, true},
                             {ControlButton::Skill1, false}}));

    const std::filesystem::path bad = Write("bad.json", R"({"keyboard": {"attack": "Entre"}})");
    eng::LogCapture log;
    EXPECT_FALSE(router.LoadBindingsFile(bad));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, bad.string()));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "keyboard.attack: unknown key 'Entre'"));
    // Return must still press attack after the refused file. Falling back to the defaults would
    // make this tap do nothing.
    Tap("Return");
    EXPECT_EQ(Step().size(), 2u) << "the earlier remap still holds";
}

TEST_F(InputRouterBindingsTest, RemapsAreSavedAndComeBackNextRun) {
    const std::filesystem::path profile = dir.Path() / "profile.db";
    {
        // The first router, its store and its database end with this block, so the second router
        // can learn of the remap only from the profile on disk.
        auto db = eng::ProfileDatabase::Open(profile);
        eng::PrefStore prefs(*db);
        InputRouter first(&prefs);
        ASSERT_TRUE(first.LoadBindingsFile(
            Write("remap.json",
                  R"({"keyboard": {"attack": ["Return"]}, "gamepad": {"surf": ["rightstick"]}})")));
        // Loading a remap file also writes the result to the preference store, with no separate
        // call to save.
        EXPECT_EQ(prefs.GetString("Bindings/Keyboard/attack", ""), "Return");
    }
    auto db = eng::ProfileDatabase::Open(profile);
    eng::PrefStore prefs(*db);
    // The constructor reads the stored bindings, so the router is ready for events straight away.
    InputRouter next(&prefs);
    EXPECT_TRUE(next.HandleEvent(KeyEvent("Return", true), tw.World()));
    EXPECT_FALSE(next.HandleEvent(KeyEvent("J", true), tw.World()));
    next.HandleEvent(PadButton(0, SDL_CONTROLLER_BUTTON_RIGHTSTICK, true), tw.World());
    next.BeforeStep(tw.World());
    EXPECT_EQ(controls.Take(), (Calls{{ControlButton::Attack, true}, {ControlButton::Surf, true}}));
    EXPECT_EQ(next.KeyLabel(ControlButton::Skill1), "U") << "what the file left out is default";
}

TEST_F(InputRouterBindingsTest, ChangesSavedByTheRemappingScreenApplyFromTheNextStep) {
    const std::filesystem::path profile = dir.Path() / "profile.db";
    auto db = eng::ProfileDatabase::Open(profile);
    eng::PrefStore prefs(*db);
    InputRouter remapped(&prefs);
    // These two stand in for the fixture's Handle and Step, which drive the other router, the one
    // without a store.
    const auto handle = [&](const SDL_Event& e) { return remapped.HandleEvent(e, tw.World()); };
    const auto step = [&] {
        remapped.BeforeStep(tw.World());
        return controls.Take();
    };

    // The screen waits for a key: the next press is its alone, bound or not.
    std::vector<std::string> captured;
    eng::InputDevices& devices = eng::Devices(tw.World());
    // The capture receives the kind of device and the name of the input, and ends after one press.
    // Bindings are not consulted, so the callback gets J even though J is bound to attack.
    devices.BeginCapture([&](eng::InputKind kind, const std::string& name) {
        EXPECT_EQ(kind, eng::InputKind::Keyboard);
        captured.push_back(name);
    });
    // The captured press counts as used, which keeps the app from acting on it too.
    EXPECT_TRUE(handle(KeyEvent("J", true)));
    handle(KeyEvent("J", false));
    EXPECT_EQ(captured, std::vector<std::string>{"J"});
    EXPECT_FALSE(devices.Capturing()) << "one press per capture";
    EXPECT_EQ(step(), Calls{}) << "a captured press drives nothing";

    // Saved by the screen: the router reloads once the revision moves.
    InputBindings names = InputBindings::Defaults();
    names.Bind(BindingDevice::Keyboard, ControlButton::Attack, "Return");
    names.Bind(BindingDevice::Gamepad, ControlButton::Surf, "y");
    // Save first, then announce. The router reads the store again at its next step, so announcing
    // before the values are written could make it reload the old ones.
    ASSERT_TRUE(names.SavePrefs(prefs));
    devices.BindingsChanged();
    // This step does the reload. Events handled before it would still go through the old bindings.
    step();
    handle(KeyEvent("Return", true));
    handle(PadButton(0, SDL_CONTROLLER_BUTTON_Y, true));
    EXPECT_EQ(step(), (Calls{{ControlButton::Attack, true}, {ControlButton::Surf, true}}));
    EXPECT_FALSE(handle(KeyEvent("J", true))) << "J is free now";
    // Surf took y, which belonged to Skill2, so Skill2 received b, the input Surf gave up.
    // Attack's move to Return displaced nobody, and that is why J ends up free.
    EXPECT_EQ(remapped.PadLabel(ControlButton::Skill2), "b") << "swapped onto the old key";

    ASSERT_TRUE(InputBindings::ClearPrefs(prefs));
    // Clearing the store does not reach the router by itself. It takes this notice and the step
    // after it to bring the defaults back.
    devices.BindingsChanged();
    step();
    EXPECT_EQ(remapped.Bindings(), ControlBindings::Defaults()) << "reset";
}

TEST_F(InputRouterTest, EveryPressTellsWhichKindOfInputWasUsedLast) {
    const eng::InputDevices& devices = eng::Devices(tw.World());
    EXPECT_FALSE(devices.LastUsed());
    // Each row continues from the one before, and the expected value is the kind in force after
    // the event. The stick at 4000 rests in its dead zone, so Keyboard stands, and releasing J
    // does not take over from Gamepad.
    const struct {
        SDL_Event event;
        std::optional<eng::InputKind> last;
    } cases[] = {
        {KeyEvent("F5", true), eng::InputKind::Keyboard},  // any key, bound or not
        {PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 4000), eng::InputKind::Keyboard},  // resting
        {PadButton(0, SDL_CONTROLLER_BUTTON_A, true), eng::InputKind::Gamepad},
        {KeyEvent("J", false), eng::InputKind::Gamepad},  // a release is no use
        {test::MouseButton(true, 10, 10), eng::InputKind::Pointer},
        {PadAxis(0, SDL_CONTROLLER_AXIS_LEFTX, 30000), eng::InputKind::Gamepad},
        {test::Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), eng::InputKind::Pointer},
    };
    for (const auto& c : cases) {
        Handle(c.event);
        EXPECT_EQ(devices.LastUsed(), c.last) << "event " << c.event.type;
    }
}

// Mouse and touch reach the UI's pointer events, in canvas pixels, one pointer id each.
class InputRouterPointerTest : public ::testing::Test {
protected:
    InputRouterPointerTest() {
        // The areas are placed in canvas pixels with y counted upwards. This one covers 100 to 300
        // both ways, so its centre is (200, 200).
        left = &AddArea("leftArea", {100, 100, 200, 200}, leftIds);
        right = &AddArea("rightArea", {900, 100, 200, 200}, rightIds);
    }

    // The listener keeps a reference to ids, so the vector has to be alive whenever the area can
    // be pressed.
    eng::ui::PressArea& AddArea(const std::string& name, eng::ui::Rect r, std::vector<int>& ids) {
        eng::ui::Image& image = scene.AddImage(name, nullptr, eng::ui::test::At(r));
        auto& area = image.gameObject().AddComponent<eng::ui::PressArea>();
        area.onPointerDown.AddListener(
            [&ids](const eng::ui::PointerEvent& e) { ids.push_back(e.pointerId); });
        return area;
    }
    bool Handle(const SDL_Event& e) { return router.HandleEvent(e, scene.W()); }

    eng::ui::test::UiScene scene;
    InputRouter router{nullptr};
    std::vector<int> leftIds, rightIds;
    eng::ui::PressArea* left = nullptr;
    eng::ui::PressArea* right = nullptr;
};

TEST_F(InputRouterPointerTest, TheMouseIsScaledIntoCanvasPixels) {
    router.SetPointerScale(0.5f, 0.5f);  // a 2560 x 1440 window over the 1280 x 720 UI
    // Canvas (200, 200) is window (200, 520) in UI pixels, (400, 1040) in window pixels.
    EXPECT_TRUE(Handle(test::MouseButton(true, 400, 1040)));
    EXPECT_TRUE(left->IsHeld());
    EXPECT_EQ(leftIds, std::vector<int>{InputRouter::kMousePointerId});
    // Window (420, 1000) scales to (210, 500), which is canvas (210, 220) after turning y around.
    // That is still inside the left area, so the press holds.
    Handle(test::MouseMotion(420, 1000));
    EXPECT_TRUE(left->IsHeld());
    EXPECT_TRUE(Handle(test::MouseButton(false, 420, 1000)));
    EXPECT_FALSE(left->IsHeld());

    // This point comes to canvas (600, 620), outside both areas.
    EXPECT_FALSE(Handle(test::MouseButton(true, 1200, 200))) << "nothing of the UI there";
    Handle(test::MouseButton(false, 1200, 200));
    // The position is the one that pressed the area above, so the button alone can be the reason
    // for refusing it.
    EXPECT_FALSE(Handle(test::MouseButton(true, 400, 1040, 0, SDL_BUTTON_RIGHT)));
    EXPECT_FALSE(Handle(test::MouseButton(true, 400, 1040, SDL_TOUCH_MOUSEID)))
        << "SDL's mouse copy of a touch is ignored: the finger events carry it";
    EXPECT_FALSE(left->IsHeld());
}

TEST_F(InputRouterPointerTest, EachFingerIsItsOwnPointer) {
    // Normalised window positions over the 1280 x 720 screen: (200, 520) and (1000, 520)
    // from the top left are the two areas' centres.
    const float y = 520.0f / 720.0f;
    // SDL's finger ids, 71 and 93 here, are turned into pointer ids that must differ from each
    // other and from the mouse's.
    EXPECT_TRUE(Handle(test::Finger(SDL_FINGERDOWN, 71, 200.0f / 1280, y)));
    EXPECT_TRUE(Handle(test::Finger(SDL_FINGERDOWN, 93, 1000.0f / 1280, y)));
    EXPECT_TRUE(left->IsHeld());
    EXPECT_TRUE(right->IsHeld());
    // Stops the test before the indexing below if either area missed its press or was pressed
    // twice.
    ASSERT_EQ(leftIds.size(), 1u);
    ASSERT_EQ(rightIds.size(), 1u);
    EXPECT_NE(leftIds[0], rightIds[0]);
    EXPECT_NE(leftIds[0], InputRouter::kMousePointerId);
    EXPECT_NE(rightIds[0], InputRouter::kMousePointerId);

    Handle(test::Finger(SDL_FINGERUP, 71, 200.0f / 1280, y));
    EXPECT_FALSE(left->IsHeld());
    EXPECT_TRUE(right->IsHeld()) << "lifting one finger leaves the other down";

    // The mouse alongside a finger.
    Handle(test::MouseButton(true, 200, 520));
    EXPECT_TRUE(left->IsHeld());
    EXPECT_FALSE(Handle(test::Finger(SDL_FINGERDOWN, 5, 200.0f / 1280, y, SDL_MOUSE_TOUCHID)))
        << "SDL's touch copy of the mouse is ignored";
    // Just the mouse holds the left area: finger 71 has been lifted and the copied touch was
    // dropped. A count of 2 would mean one click was taken as two pointers.
    EXPECT_EQ(left->HeldCount(), 1);

    Handle(FocusLost());
    EXPECT_FALSE(left->IsHeld()) << "focus loss cancels every pointer";
    EXPECT_FALSE(right->IsHeld());
    // Finger 93 was cancelled along with the mouse, so its later lift finds no pointer to release
    // and goes unused.
    EXPECT_FALSE(Handle(test::Finger(SDL_FINGERUP, 93, 1000.0f / 1280, y)));
}

}  // namespace
}  // namespace sdl
