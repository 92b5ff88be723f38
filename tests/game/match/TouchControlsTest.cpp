// The on-screen controls in a match: shown by the last input used or the player's setting, hidden
// ones neither drawn nor tappable while keys still press them, placed as the player arranged them,
// and the share of the screen they cover handed to the camera's floor.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "HudTestKit.h"
#include "game/match/TouchControls.h"
#include "game/match/TouchSettings.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasGroup.h"

namespace hud_test {
namespace {

using B = ControlButton;
using eng::InputKind;

// Builds on HudFixture's world and HUD. Settings() reaches the world's shared TouchSettings, so a
// mode or layout set there is what the HUD's own TouchControls takes up on the next frame.
class TouchControlsTest : public HudFixture {
protected:
    // The element's drawn image colour alpha, or -1 when it is not drawn.
    float DrawnAlpha(std::string_view name) {
        // Reads the UI's draw list instead of a component flag, so an element counts as shown only
        // when an image is really issued for it. The first image of the object decides. Both -1
        // and an alpha of 0 fail the "> 0" checks below.
        const eng::GameObject* o = Element(name);
        for (const eng::ui::DrawCommand& c : eng::ui::UISystem::Of(tw.World()).DrawList()) {
            if (c.object == o && c.kind == eng::ui::DrawCommand::Kind::Image)
                return c.color.a;
        }
        return -1;
    }
    // Dereferences the HUD and the component unchecked, so call it only after OpenHud().
    TouchControls& Touch() { return *hud->gameObject().GetComponent<TouchControls>(); }
    TouchSettings& Settings() { return TouchSettings::Of(tw.World()); }
};

TEST_F(TouchControlsTest, ShowByTheLastInputUnlessTheSettingSaysOtherwise) {
    OpenHud();
    StepToGameStart();
    // Nothing used yet: a phone has only its screen.
    EXPECT_TRUE(Touch().Shown());
    EXPECT_GT(DrawnAlpha("attackButton"), 0);

    // The rows run in order on one HUD, each starting from the state the last one left. Always
    // after a hidden Auto row must bring the controls back without a touch, and the closing Auto
    // row proves that Never leaves nothing behind.
    const struct {
        TouchControlsMode mode;
        InputKind last;
        bool shown;
    } cases[] = {
        {TouchControlsMode::Auto, InputKind::Keyboard, false},
        {TouchControlsMode::Auto, InputKind::Pointer, true},
        {TouchControlsMode::Auto, InputKind::Gamepad, false},
        {TouchControlsMode::Always, InputKind::Keyboard, true},
        {TouchControlsMode::Always, InputKind::Gamepad, true},
        {TouchControlsMode::Never, InputKind::Pointer, false},
        {TouchControlsMode::Auto, InputKind::Pointer, true},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(TouchControlsModeLabel(c.mode)) + " after " +
                                  std::to_string(static_cast<int>(c.last));
        Settings().SetMode(c.mode);
        eng::Devices(tw.World()).Used(c.last);
        // One frame lets the controls take up the new mode and input before anything is read.
        tw.StepFrames(1);
        EXPECT_EQ(Touch().Shown(), c.shown) << label;
        for (const char* control : {"attackButton", "joystick", "defendButton", "skill3Button"})
            EXPECT_EQ(DrawnAlpha(control) > 0, c.shown) << control << ", " << label;
        EXPECT_GT(DrawnAlpha("pauseButton"), 0) << "the pause button always shows, " << label;

        // A tap lands on a shown control only; keys press it either way.
        fighters.calls.clear();
        // The calls were just cleared, so the count is per row. A shown button gives 1 after the
        // tap and 2 after the key; a hidden one gives 0, then 1.
        const eng::Vector2 at = Centre("attackButton");
        Pointers().PointerDown(4, at);
        Pointers().PointerUp(4, at);
        EXPECT_EQ(fighters.Count("attack"), c.shown ? 1 : 0) << label;
        // Goes straight to the match controls without a hit test, which is why it counts even when
        // the button is not drawn.
        MatchControls::Current()->ButtonDown(B::Attack);
        EXPECT_EQ(fighters.Count("attack"), c.shown ? 2 : 1) << label;
    }
}

TEST_F(TouchControlsTest, TheTutorialShowsThemWhateverTheInput) {
    GameManager::gameMode = GamePlayMode::Tutorial;
    eng::LogCapture quiet;
    OpenHud();
    // Keyboard is the input that hides the controls in Auto, so only the tutorial's own rule can
    // keep them shown here.
    eng::Devices(tw.World()).Used(InputKind::Keyboard);
    tw.StepFrames(1);
    EXPECT_TRUE(Touch().Shown());
}

TEST_F(TouchControlsTest, ShownControlsCoverTheBottomOfTheScreenAndHiddenOnesNothing) {
    OpenHud();
    // Four shapes, from 4:3 (960x720) through 16:9 and 2:1 to 19.5:9 (2340x1080), since the
    // covered share depends on how the canvas fits the screen.
    for (eng::Vector2 screen : {eng::Vector2{1280, 720}, eng::Vector2{1440, 720},
                                eng::Vector2{960, 720}, eng::Vector2{2340, 1080}}) {
        eng::ui::UISystem::Of(tw.World()).SetScreenSize(screen);
        // The previous pass ended on the keyboard with the controls hidden, so each pass has to
        // bring them back first.
        eng::Devices(tw.World()).Used(InputKind::Pointer);
        tw.StepFrames(1);
        const std::string label =
            std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        // Finds the top edge of the tallest-reaching control. Canvas y grows upwards, so that edge
        // divided by the screen height is the covered share: a top at 360 on a 720 screen gives
        // 0.5.
        float highest = 0;
        for (std::string_view name : TouchSettings::ControlNames()) {
            const auto* rect = Get<eng::ui::RectTransform>(name);
            ASSERT_NE(rect, nullptr) << name;
            highest = std::max(highest, rect->CanvasRect().YMax());
        }
        EXPECT_NEAR(Touch().BottomInset(), highest / screen.y, 1e-4) << label;
        EXPECT_GT(Touch().BottomInset(), 0.1f) << label;
        // The top share runs from the screen's upper edge down to the pause button's lower edge: a
        // lower edge at 648 of 720 gives 0.1. It is checked as a minimum, so the inset may be
        // larger, but it must stay under 0.3.
        const float pauseBottom = Get<eng::ui::RectTransform>("pauseButton")->CanvasRect().YMin();
        EXPECT_GE(Touch().TopInset(), 1 - pauseBottom / screen.y - 1e-4) << label;
        EXPECT_LT(Touch().TopInset(), 0.3f) << label;

        eng::Devices(tw.World()).Used(InputKind::Keyboard);
        tw.StepFrames(1);
        EXPECT_EQ(Touch().BottomInset(), 0) << label;
    }
}

TEST_F(TouchControlsTest, ThePlayersLayoutPlacesSizesAndFadesEachControl) {
    OpenHud();
    tw.StepFrames(1);
    // The resting place, size and alpha are taken before any layout is set; the scaling, fading
    // and reset checks compare against them.
    const eng::Vector2 restCentre = Centre("attackButton");
    const eng::Vector2 restSize = Get<eng::ui::RectTransform>("attackButton")->CanvasRect().Size();
    const float restAlpha = DrawnAlpha("attackButton");

    // An entry holds an offset, a scale and an opacity. The x offset counts from the right edge
    // for this button, so -400 puts the centre at 1280 - 400 = 880, while y 300 counts up from the
    // bottom. Opacity multiplies the resting alpha instead of replacing it.
    Settings().SetLayout({{"attackButton", {{-400, 300}, 1.5f, 0.5f}}});
    tw.StepFrames(1);
    const eng::ui::Rect moved = Get<eng::ui::RectTransform>("attackButton")->CanvasRect();
    EXPECT_NEAR(moved.Center().x, 1280 - 400, 1e-3);
    EXPECT_NEAR(moved.Center().y, 300, 1e-3);
    EXPECT_NEAR(moved.width, restSize.x * 1.5f, 1e-3);
    EXPECT_NEAR(DrawnAlpha("attackButton"), restAlpha * 0.5f, 1e-3);
    EXPECT_NEAR(Centre("skill1Button").y, 140, 1e-3) << "the others keep their places";

    Settings().ResetLayout();
    tw.StepFrames(1);
    EXPECT_NEAR(Centre("attackButton").x, restCentre.x, 1e-3);
    EXPECT_NEAR(Get<eng::ui::RectTransform>("attackButton")->CanvasRect().width, restSize.x, 1e-3);
    EXPECT_NEAR(DrawnAlpha("attackButton"), restAlpha, 1e-3);
}

// --- the settings themselves ---

TEST(TouchSettings, ModeAndLayoutSurviveARestart) {
    TestWorld tw;
    {
        // The inner scope destroys the first object, so the second can know the values only from
        // the preferences.
        TouchSettings settings(&tw.Prefs());
        EXPECT_EQ(settings.Mode(), TouchControlsMode::Auto) << "nothing stored yet";
        EXPECT_TRUE(settings.SetMode(TouchControlsMode::Never));
        EXPECT_TRUE(settings.SetLayout(
            {{"joystick", {{200, 150}, 1.25f, 0.6f}}, {"surfButton", {{-500, 60}, 0.8f, 1.0f}}}));
    }
    TouchSettings again(&tw.Prefs());
    EXPECT_EQ(again.Mode(), TouchControlsMode::Never);
    const TouchLayout want{{"joystick", {{200, 150}, 1.25f, 0.6f}},
                           {"surfButton", {{-500, 60}, 0.8f, 1.0f}}};
    EXPECT_EQ(again.Layout(), want);

    EXPECT_TRUE(again.ResetLayout());
    // A third object reads the preferences anew, so the reset must have been stored and not just
    // applied in memory.
    EXPECT_TRUE(TouchSettings(&tw.Prefs()).Layout().empty());
}

TEST(TouchSettings, BadStoredLayoutsFallBackEntryByEntry) {
    eng::LogCapture log;
    // Text that is not JSON, or not an object, gives an empty layout. An entry with missing
    // fields, an unknown control or a non-number is dropped by itself, so the joystick survives
    // next to a bad attackButton. Numbers out of range are clamped instead: scale 9 becomes
    // kMaxScale and opacity 0 becomes kMinOpacity.
    const struct {
        const char* stored;
        TouchLayout want;
    } cases[] = {
        {"not json", {}},
        {"[1, 2]", {}},
        {R"({"attackButton": {"x": 1, "y": 2}})", {}},
        {R"({"kickButton": {"x": 1, "y": 2, "scale": 1, "opacity": 1}})", {}},
        {R"({"attackButton": {"x": 1, "y": 2, "scale": 9, "opacity": 0}})",
         {{"attackButton", {{1, 2}, TouchSettings::kMaxScale, TouchSettings::kMinOpacity}}}},
        {R"({"attackButton": {"x": "far", "y": 2, "scale": 1, "opacity": 1},
             "joystick": {"x": 5, "y": 6, "scale": 1, "opacity": 1}})",
         {{"joystick", {{5, 6}, 1, 1}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TouchSettings::FromJson(c.stored), c.want) << c.stored;
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "kickButton"));

    TestWorld tw;
    // 7 matches no mode, so reading it has to give Auto instead of an invalid enum value.
    tw.Prefs().SetInt(TouchSettings::kModeKey, 7);
    EXPECT_EQ(TouchSettings(&tw.Prefs()).Mode(), TouchControlsMode::Auto);
}

}  // namespace
}  // namespace hud_test
