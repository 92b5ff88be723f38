/*
 * Drives the menu's screen stack through a small canvas of five named screens and checks which of
 * them are visible after each move. The fixture builds the screens, spawns one controller wired to
 * them and counts click sounds through UILinks. Tests then call the controller directly or tap a
 * back button, and read the outcome through Shown. Both the controller's instance and UILinks are
 * shared beyond a single test, so the fixture resets the links at both ends and destroys
 * persistent objects on the way out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestRig.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/MenuUIController.h"
#include "platform/log/Log.h"

namespace ui_test {
namespace {

class MenuUIControllerTest : public ::testing::Test {
protected:
    MenuUIControllerTest() : driver(tw.World()) {
        UILinks::Reset();
        UILinks::Get().playClickSound = [this] { ++clicks; };
        tw.World().RegisterScene("GameScene", [](eng::World&) {});
        canvas = &tw.World().CreateGameObject("Canvas");
        canvas->AddComponent<eng::ui::Canvas>();
        // The order matters: Spawn and the tests pick screens by index, so 0 is Home and 4 is
        // Loading. Only Home starts active.
        for (const char* name : {"Home", "SelectLevel", "SelectHero", "Setting", "Loading"}) {
            eng::GameObject& screen = tw.World().CreateGameObject(name, &canvas->transform());
            eng::ui::RectTransform::Of(screen).StretchToParent();
            screen.SetActive(std::string(name) == "Home");
            screens.emplace_back(&screen);
        }
        // A value other than 60 is set first, so the later check for 60 proves that the controller
        // changed it.
        tw.Time().SetTargetFrameRate(30);
        menu = Spawn("Menus");
        // The controller pushes the home screen when it starts, which needs a frame to pass after
        // it is spawned.
        tw.StepFrames(1);
    }
    // The controller outlives scene changes and the first one registered wins, so one left behind
    // could turn away the next test's. The links are reset last because the click handler captures
    // this fixture.
    ~MenuUIControllerTest() override {
        for (eng::GameObject* o : tw.World().PersistentScene().RootObjects())
            tw.World().Destroy(*o);
        tw.StepFrames(1);
        UILinks::Reset();
    }

    // Wires the screens inside the Instantiate callback, so the controller has them before its
    // first frame. The returned pointer is raw and goes stale when a rejected controller is
    // destroyed.
    MenuUIController* Spawn(const char* name) {
        MenuUIController* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& o) {
                made = &o.AddComponent<MenuUIController>();
                made->homeGUI = screens[0];
                made->selectLevelGUI = screens[1];
                made->selectHeroGUI = screens[2];
                made->settingGUI = screens[3];
                made->loadingGUI = screens[4];
            },
            name);
        return made;
    }
    // Which screens are shown, by name.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (const auto& s : screens) {
            if (s && s->ActiveSelf())
                out.push_back(s->name);
        }
        return out;
    }

    // Declared before driver, which is constructed from its world; members are initialised in
    // declaration order.
    TestWorld tw;
    UITestDriver driver;
    int clicks = 0;
    eng::GameObject* canvas = nullptr;
    // Refs turn empty when their object is destroyed, which lets Shown skip screens that went away
    // with their scene.
    std::vector<eng::Ref<eng::GameObject>> screens;
    MenuUIController* menu = nullptr;
};

TEST_F(MenuUIControllerTest, ScreensStackForwardAndBackDownToTheHomeScreen) {
    ASSERT_EQ(MenuUIController::Instance(), menu);
    ASSERT_EQ(menu->GUIStack.size(), 1u) << "home is pushed when it starts";
    EXPECT_EQ(menu->currentGUI, screens[0]);
    EXPECT_EQ(tw.Time().TargetFrameRate(), 60);

    menu->ToSelectLevelGUI();
    menu->ToSelectHeroGUI();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SelectHero"}));
    menu->GoBackGUI();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SelectLevel"}));
    EXPECT_EQ(menu->currentGUI, screens[1]) << "the screen back on top is the current one";
    menu->ToSelectHeroGUI();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SelectHero"})) << "only one screen at a time";
    menu->GoBackGUI();
    menu->GoBackGUI();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Home"}));

    eng::LogCapture log;
    menu->GoBackGUI();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Home"})) << "home never goes back to nothing";
    EXPECT_EQ(menu->GUIStack.size(), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no screen to go back to"));
    // Four GoBackGUI calls were made, counting the refused one at home, and each plays one click.
    // The three forward moves play none.
    EXPECT_EQ(clicks, 4);
}

TEST_F(MenuUIControllerTest, BackButtonGoesBackThroughTheControllerOfTheMoment) {
    // Placed under SelectLevel, so it can be tapped only while that screen is showing. It is
    // handed no controller and has to find the current one itself when tapped.
    eng::GameObject& button = tw.World().CreateGameObject("Back", &screens[1]->transform());
    auto& rect = eng::ui::RectTransform::Of(button);
    rect.sizeDelta = {120, 60};
    button.AddComponent<eng::ui::Image>();
    button.AddComponent<eng::ui::Button>();
    button.AddComponent<BackButtonController>();
    menu->ToSelectLevelGUI();
    tw.StepFrames(1);
    ASSERT_TRUE(driver.Click(button));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Home"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(MenuUIControllerTest, FirstControllerWinsAndSurvivesSceneChanges) {
    // Held as a Ref because the rejected controller is destroyed within the next frame and a plain
    // pointer could not show that.
    eng::Ref<MenuUIController> later(Spawn("Later"));
    tw.StepFrames(1);
    EXPECT_FALSE(later);
    EXPECT_EQ(MenuUIController::Instance(), menu);

    // Settings open on top of the current screen instead of replacing it, so Home stays visible,
    // unlike the stacked screens. Loading behaves the same way below.
    menu->ToSettingGUI(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Home", "Setting"}));
    menu->ToSettingGUI(false);
    menu->LoadGameScene();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Home", "Loading"}));
    ASSERT_NE(menu->LoadOperation(), nullptr);
    tw.StepFrames(3);
    EXPECT_TRUE(menu->LoadOperation()->IsDone());
    EXPECT_EQ(tw.World().ActiveScene().Name(), "GameScene");
    EXPECT_EQ(MenuUIController::Instance(), menu) << "kept across the scene change";
    // The controller is persistent but the canvas is not, so its screen references are empty from
    // here on and the calls below must cope with that.
    EXPECT_FALSE(menu->homeGUI) << "its screens went with their scene";
    menu->GoBackGUI();  // nothing left to show: no crash
    menu->DisableLoadingScene();
}

}  // namespace
}  // namespace ui_test
