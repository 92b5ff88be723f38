// The two pages the settings popup opens: the key and controller remapping (a click, the next
// key or button, conflicts said, Escape cancels, reset) and the touch layout editor (select,
// drag within the screen, size and opacity in their ranges, reset) — each saved as it changes
// and leading back to the settings, which lead back to where they were opened from.
#include <gtest/gtest.h>

#include <string>

#include "HudTestKit.h"
#include "game/audio/SettingController.h"
#include "game/match/ControlsPopup.h"
#include "game/match/InputBindings.h"
#include "game/match/TouchLayoutEditor.h"
#include "game/match/TouchSettings.h"
#include "platform/input/InputDevices.h"
#include "platform/ui/CanvasGroup.h"

namespace hud_test {
namespace {

constexpr std::string_view kControls = PanelNames::CONTROLS_POPUP;
constexpr std::string_view kLayout = PanelNames::TOUCH_LAYOUT_POPUP;
constexpr std::string_view kSettings = PanelNames::SETTING_POPUP;

class SettingsPagesTest : public HudFixture {
protected:
    // The two parameters are the way back: the panel that opened this page, then the panel that
    // had opened the settings. The result is null when the panel has another type. EXPECT only
    // records that, so callers assert on the pointer before they use it.
    template <class T>
    T* OpenPage(std::string_view name) {
        OpenHud();
        auto* page = dynamic_cast<T*>(
            manager->OpenUI(name, {std::string(kSettings), std::string(PanelNames::PAUSE_POPUP)}));
        EXPECT_NE(page, nullptr) << name;
        tw.Step(0.6);  // the opening animation
        return page;
    }
    eng::InputDevices& Devices() { return eng::Devices(tw.World()); }
    // Reads the saved bindings over the defaults, as a fresh start would, so a check on the result
    // proves what was saved and not merely what the page holds in memory.
    InputBindings Stored() {
        InputBindings b = InputBindings::Defaults();
        b.LoadPrefs(tw.Prefs());
        return b;
    }
};

TEST_F(SettingsPagesTest, AClickThenAKeyRemapsTheActionAndSaysWhatMoved) {
    ControlsPopup* page = OpenPage<ControlsPopup>(kControls);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ui.TextOf(kControls, "attackRow/keyButton/keyText"), "J");
    EXPECT_EQ(ui.TextOf(kControls, "leftRow/keyButton/keyText"), "LEFT / A");
    EXPECT_EQ(ui.TextOf(kControls, "chargeRow/padButton/padText"), "LT / RT");

    ASSERT_TRUE(ui.Click(kControls, "attackRow/keyButton"));
    EXPECT_TRUE(Devices().Capturing());
    EXPECT_EQ(ui.TextOf(kControls, "attackRow/keyButton/keyText"), "PRESS A KEY...");
    // A controller button is not what was asked for: still waiting.
    EXPECT_TRUE(Devices().OfferCapture(eng::InputKind::Gamepad, "x"));
    // The offer above returned true although the wait goes on, so the return value alone does not
    // tell that a binding was made.
    EXPECT_TRUE(Devices().Capturing());
    // Read after the refused controller button, so that only the accepted key can account for the
    // higher revision.
    const std::uint64_t before = Devices().BindingsRevision();
    EXPECT_TRUE(Devices().OfferCapture(eng::InputKind::Keyboard, "K"));
    EXPECT_FALSE(Devices().Capturing());
    // K was the key of block, so the two actions swap: attack takes K and block receives the J
    // that attack gave up. No action is left without a key.
    EXPECT_EQ(ui.TextOf(kControls, "statusText"), "ATTACK: K, BLOCK: J");
    EXPECT_EQ(ui.TextOf(kControls, "attackRow/keyButton/keyText"), "K");
    EXPECT_EQ(ui.TextOf(kControls, "blockRow/keyButton/keyText"), "J");
    EXPECT_GT(Devices().BindingsRevision(), before) << "the input layer is told";
    EXPECT_EQ(Stored().Inputs(BindingDevice::Keyboard, ControlButton::Attack),
              std::vector<std::string>{"K"});

    // A controller cell waits for a controller input; Escape gives up, changing nothing.
    ASSERT_TRUE(ui.Click(kControls, "pauseRow/padButton"));
    EXPECT_TRUE(Devices().OfferCapture(eng::InputKind::Keyboard, "Escape"));
    EXPECT_FALSE(Devices().Capturing());
    EXPECT_EQ(ui.TextOf(kControls, "pauseRow/padButton/padText"), "START");
    EXPECT_EQ(ui.TextOf(kControls, "statusText"), ControlsPopup::kCancelled);
    ASSERT_TRUE(ui.Click(kControls, "surfRow/padButton"));
    EXPECT_TRUE(Devices().OfferCapture(eng::InputKind::Gamepad, "rightshoulder"));
    // The same swap on the controller: RB belonged to skill 3, which gets the B that this row held
    // before. The row is named surf, but its label on screen is DASH.
    EXPECT_EQ(ui.TextOf(kControls, "statusText"), "DASH: RB, SKILL 3: B");

    ASSERT_TRUE(ui.Click(kControls, "resetButton"));
    EXPECT_EQ(Stored(), InputBindings::Defaults());
    // Reset removes the saved entry and does not write the default into it, so the defaults apply
    // again by the key being absent.
    EXPECT_FALSE(
        tw.Prefs().HasKey(InputBindings::PrefKey(BindingDevice::Keyboard, ControlButton::Attack)));
    EXPECT_EQ(ui.TextOf(kControls, "attackRow/keyButton/keyText"), "J");
}

TEST_F(SettingsPagesTest, ClosingGivesUpAWaitAndLeadsBackThroughTheSettings) {
    ControlsPopup* page = OpenPage<ControlsPopup>(kControls);
    ASSERT_NE(page, nullptr);
    // Starts a wait for a key and leaves it open, so that closing the page has something to give
    // up.
    ASSERT_TRUE(ui.Click(kControls, "skill1Row/keyButton"));
    ASSERT_TRUE(ui.Click(kControls, "closeButton"));
    tw.Step(0.6);
    EXPECT_FALSE(Devices().Capturing()) << "a later key press must not land in a closed page";
    auto* settings = manager->GetPanel<SettingController>(kSettings);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->gameObject().ActiveInHierarchy());
    // This is the second parameter given in OpenPage. The page has to hand it on, or the settings
    // would no longer know which panel to return to.
    EXPECT_EQ(settings->PrevPanel, PanelNames::PAUSE_POPUP) << "the way back from the settings";
}

TEST_F(SettingsPagesTest, TheLayoutEditorMovesSizesAndFadesEachControlAndSavesIt) {
    TouchLayoutEditor* editor = OpenPage<TouchLayoutEditor>(kLayout);
    ASSERT_NE(editor, nullptr);
    eng::GameObject* attack = editor->Preview("attackButton");
    ASSERT_NE(attack, nullptr);
    for (std::string_view name : TouchSettings::ControlNames())
        EXPECT_NE(editor->Preview(name), nullptr) << name;
    // The previews sit where the match's controls do.
    EXPECT_EQ(eng::ui::RectTransform::Of(*attack).CanvasRect(),
              Get<eng::ui::RectTransform>("attackButton")->CanvasRect());
    // Size can only be changed for a selected control, so the button stays disabled until the drag
    // below selects one.
    EXPECT_FALSE(ui.Find(kLayout, "sizePlus")->GetComponent<eng::ui::Button>()->interactable)
        << "nothing selected yet";

    // A drag: press, move, lift.
    const eng::Vector2 from = eng::ui::RectTransform::Of(*attack).CanvasRect().Center();
    Pointers().PointerDown(1, from);
    // Ten steps of (-30, 20) add up to (-300, 200), the same point where the finger lifts, so the
    // lift itself moves nothing further.
    for (int i = 1; i <= 10; ++i)
        Pointers().PointerMove(1, from + eng::Vector2{-30.0f * i, 20.0f * i});
    Pointers().PointerUp(1, from + eng::Vector2{-300, 200});
    EXPECT_EQ(editor->Selected(), std::optional<std::string>("attackButton"));
    const eng::Vector2 moved = eng::ui::RectTransform::Of(*attack).CanvasRect().Center();
    // The press was at the centre of the control, so the centre must have travelled exactly as far
    // as the pointer.
    EXPECT_NEAR(moved.x, from.x - 300, 1e-3);
    EXPECT_NEAR(moved.y, from.y + 200, 1e-3);
    ASSERT_EQ(TouchSettings::Of(tw.World()).Layout().count("attackButton"), 1u) << "saved";
    EXPECT_EQ(ui.TextOf(kLayout, "selectedText"), "ATTACK");

    // Sizes and opacities stop at their ends.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(ui.Click(kLayout, "sizePlus"));
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(ui.Click(kLayout, "opacityMinus"));
    const TouchPlacement placed = TouchSettings::Of(tw.World()).Layout().at("attackButton");
    EXPECT_FLOAT_EQ(placed.scale, TouchSettings::kMaxScale);
    EXPECT_FLOAT_EQ(placed.opacity, TouchSettings::kMinOpacity);
    EXPECT_EQ(ui.TextOf(kLayout, "sizeText"), "SIZE 160%");
    EXPECT_EQ(ui.TextOf(kLayout, "opacityText"), "OPACITY 20%");
    // The preview fades through its canvas group, where the 20% on the label is an alpha of 0.2.
    EXPECT_FLOAT_EQ(attack->GetComponent<eng::ui::CanvasGroup>()->alpha, 0.2f);
    // The match under the editor follows at once.
    tw.StepFrames(1);
    // The centre was noted before the control was enlarged, so this also shows that scaling leaves
    // the centre in place.
    EXPECT_NEAR(Get<eng::ui::RectTransform>("attackButton")->CanvasRect().Center().x, moved.x,
                1e-3);

    // Pushed off the screen, it stays whole on it, below the toolbar.
    Pointers().PointerDown(1, moved);
    // Ends 2000 to the left and 1000 up, well past the corner. The control has its largest size by
    // now, so the limit must be worked out from the scaled rectangle.
    for (int i = 1; i <= 10; ++i)
        Pointers().PointerMove(1, moved + eng::Vector2{-200.0f * i, 100.0f * i});
    Pointers().PointerUp(1, moved + eng::Vector2{-2000, 1000});
    const eng::ui::Rect r = eng::ui::RectTransform::Of(*attack).CanvasRect();
    // The left edge rests on the screen border. The top edge may reach no higher than the lower
    // edge of the toolbar, since y grows upwards.
    EXPECT_NEAR(r.XMin(), 0, 1e-3);
    EXPECT_LE(
        r.YMax(),
        eng::ui::RectTransform::Of(*ui.Find(kLayout, "MainPopup")).CanvasRect().YMin() + 1e-3);

    ASSERT_TRUE(ui.Click(kLayout, "resetButton"));
    // Reset must clear both copies, the layout in use and the saved one, or the old places would
    // return at the next start.
    EXPECT_TRUE(TouchSettings::Of(tw.World()).Layout().empty());
    EXPECT_FALSE(tw.Prefs().HasKey(TouchSettings::kLayoutKey));
    EXPECT_EQ(eng::ui::RectTransform::Of(*attack).CanvasRect().Center(), from);

    ASSERT_TRUE(ui.Click(kLayout, "doneButton"));
    tw.Step(0.6);
    EXPECT_TRUE(ui.IsShown(kSettings, ""));
}

}  // namespace
}  // namespace hud_test
