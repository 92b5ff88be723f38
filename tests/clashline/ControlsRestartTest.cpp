// What the player arranges on the settings' two pages — the touch layout and the key remapping —
// is in the profile the next time the game starts: the match places the controls there and the
// input router takes the new key.
#include <gtest/gtest.h>

#include "AppServices.h"
#include "MatchSession.h"
#include "game/match/ControlsPopup.h"
#include "game/match/GameUIController.h"
#include "game/match/TouchLayoutEditor.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/store/ScratchDir.h"
#include "platform/ui/UI.h"
#include "sdl/InputRouter.h"
#include "sdl/SdlTestEvents.h"
#include "support/UITestDriver.h"

namespace {

// Steps until the match reports that it has started, for at most 600 steps, so a stuck start fails
// the test instead of hanging it. The result may be null or not yet started, so callers check
// both.
std::unique_ptr<MatchSession> StartMatch(const std::filesystem::path& profile) {
    auto match =
        MatchSession::Start(MakeAppServices(profile, nullptr), MatchSetup{}, 1280, 720, nullptr);
    for (int i = 0; match && i < 600 && !match->Started(); ++i)
        match->Step();
    return match;
}

// A missing object gives an empty rectangle, so a failed lookup shows up as a wrong position
// instead of a crash.
eng::ui::Rect RectOf(eng::GameObject* o) {
    return o ? eng::ui::RectTransform::Of(*o).CanvasRect() : eng::ui::Rect{};
}

TEST(ControlsRestart, TheTouchLayoutAndTheRemappedKeysComeBack) {
    eng::LogCapture quiet;
    eng::test::ScratchDir dir;
    const auto profile = dir.Path() / "profile.db";
    eng::ui::Rect arranged;
    {
        // This session lives only inside the block. Its destruction at the closing brace stands
        // for quitting the game, so the second session can get the arrangement only from the
        // profile.
        auto match = StartMatch(profile);
        ASSERT_TRUE(match && match->Started());
        eng::World& world = match->World();
        UITestDriver ui(world);
        UICanvasManager* manager = UICanvasManager::Ins();
        ASSERT_NE(manager, nullptr);

        auto* editor = dynamic_cast<TouchLayoutEditor*>(
            manager->OpenUI(PanelNames::TOUCH_LAYOUT_POPUP, {std::string("SettingPopup")}));
        ASSERT_NE(editor, nullptr);
        // These steps give the popup time to open before it is touched.
        for (int i = 0; i < 40; ++i)
            match->Step();
        auto& pointers = eng::ui::UISystem::Of(world).Events();
        const eng::Vector2 from = RectOf(editor->Preview("attackButton")).Center();
        // The same pointer id runs through the whole drag. Five moves of (-60, 40) add up to
        // (-300, 200), which is where the pointer is released.
        pointers.PointerDown(1, from);
        for (int i = 1; i <= 5; ++i)
            pointers.PointerMove(1, from + eng::Vector2{-60.0f * i, 40.0f * i});
        pointers.PointerUp(1, from + eng::Vector2{-300, 200});
        // Enlarging the button as well means that both its place and its size have to survive the
        // restart.
        ASSERT_TRUE(ui.Click(PanelNames::TOUCH_LAYOUT_POPUP, "sizePlus"));
        // Read after the last change and before Done, while the editor's preview is still there to
        // measure.
        arranged = RectOf(editor->Preview("attackButton"));
        ASSERT_TRUE(ui.Click(PanelNames::TOUCH_LAYOUT_POPUP, "doneButton"));
        for (int i = 0; i < 40; ++i)
            match->Step();

        ASSERT_NE(manager->OpenUI(PanelNames::CONTROLS_POPUP, {std::string("SettingPopup")}),
                  nullptr);
        for (int i = 0; i < 40; ++i)
            match->Step();
        ASSERT_TRUE(ui.Click(PanelNames::CONTROLS_POPUP, "attackRow/keyButton"));
        // The click on the row's key button makes it wait for a key; the offer returns true only
        // if something was waiting to take it.
        ASSERT_TRUE(eng::Devices(world).OfferCapture(eng::InputKind::Keyboard, "Return"));
    }

    auto match = StartMatch(profile);
    ASSERT_TRUE(match && match->Started());
    eng::World& world = match->World();
    match->Step();
    UITestDriver ui(world);
    // The button in the match is compared with the editor's preview in canvas coordinates, with a
    // small tolerance for float rounding.
    const eng::ui::Rect placed = RectOf(ui.Find(PanelNames::GAME_PLAY_UI, "attackButton"));
    EXPECT_NEAR(placed.Center().x, arranged.Center().x, 1e-3);
    EXPECT_NEAR(placed.Center().y, arranged.Center().y, 1e-3);
    EXPECT_NEAR(placed.width, arranged.width, 1e-3);

    // Built from the second session's preferences, so the key map it uses comes from the saved
    // profile.
    sdl::InputRouter router(world.GetServices().prefs.get());
    sdl::test::RecordingControls controls;
    // The result tells whether the router took the event: the new key is taken, and the old one no
    // longer maps to anything.
    EXPECT_TRUE(router.HandleEvent(sdl::test::KeyEvent("Return", true), world));
    EXPECT_FALSE(router.HandleEvent(sdl::test::KeyEvent("J", true), world)) << "J is free now";
    // The press is passed on to the controls here, so the recording is read afterwards. Matching
    // the whole list also shows that J added no call.
    router.BeforeStep(world);
    EXPECT_EQ(controls.Take(),
              (std::vector<sdl::test::RecordingControls::Call>{{ControlButton::Attack, true}}));
}

}  // namespace
