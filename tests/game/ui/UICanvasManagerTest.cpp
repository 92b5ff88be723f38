/*
 * Checks how UICanvasManager opens, stacks, closes and re-creates panels, using real layouts in a
 * test world. PanelManagerTest works on the single manager that the fixture spawns: a test opens
 * panels through Open or OpenUI, then compares the manager's cache (LoadedUI), its open lists per
 * layer (OpenedUI), the current panel name and the hierarchy. Cache and lists are separate
 * records, so a panel can be loaded without being listed, or be listed twice.
 * PanelsAcrossScenesTest lets scene loaders spawn the managers instead and fetches the live one
 * through Ins() after a load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UITestRig.h"
#include "platform/log/Log.h"

namespace ui_test {
namespace {

using API::UI::BaseUIMenu;
using API::UI::UILayer;

// The helpers index the manager's per-layer arrays with the numeric value of UILayer, so the
// enum's values have to match the order of the containers.
class PanelManagerTest : public UIFixture {
protected:
    // UIIDs of the open list of a layer, in order.
    std::vector<std::string> Opened(UILayer layer) const {
        std::vector<std::string> out;
        // The entries are handles that read null once their panel is destroyed; such an entry
        // becomes "<gone>", so a stale one shows up in a failed comparison instead of being
        // dereferenced.
        for (const auto& r : manager->OpenedUI()[static_cast<int>(layer)])
            out.push_back(r ? r->UIID : "<gone>");
        return out;
    }
    // Panels are direct children of this transform, so a panel's sibling index is its place within
    // the layer, the highest being on top.
    eng::Transform& LayerParent(UILayer layer) const {
        return manager->UILayerParents()[static_cast<int>(layer)]->transform();
    }
};

TEST_F(PanelManagerTest, BuildsOneStretchedContainerPerLayerAndPutsEachPanelInItsOwn) {
    eng::Transform* root = manager->transform().Find("UI");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->ChildCount(), 3);
    ASSERT_EQ(manager->UILayerParents().size(), 3u);
    // Bottom to top: the index in this array is both the child index under "UI" and the index into
    // the manager's arrays.
    const char* names[] = {"Menu", "Popup", "Top"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(root->GetChild(i)->gameObject().name, names[i]);
        EXPECT_EQ(manager->UILayerParents()[i].Get(), &root->GetChild(i)->gameObject());
        const auto* rect = root->GetChild(i)->gameObject().GetComponent<eng::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        // Anchors at the parent's two corners with zero offsets make the container exactly as
        // large as its parent, whatever the screen size.
        EXPECT_EQ(rect->anchorMin, (eng::Vector2{0, 0}));
        EXPECT_EQ(rect->anchorMax, (eng::Vector2{1, 1}));
        EXPECT_EQ(rect->OffsetMin(), (eng::Vector2{0, 0}));
        EXPECT_EQ(rect->OffsetMax(), (eng::Vector2{0, 0}));
        EXPECT_TRUE(manager->OpenedUI()[i].empty());
    }
    EXPECT_EQ(manager->UIPath(), "UI/");
    EXPECT_EQ(manager->CurrentPanel(), "");
    EXPECT_NE(manager->gameObject().GetComponent<eng::ui::Canvas>(), nullptr)
        << "a manager outside any canvas brings its own";

    // Opened bottom layer last: drawing follows the layers, not the opening order.
    Open("TestTop");
    Open("TestOverlay");
    Open("TestMenu");
    EXPECT_EQ(ui.Panel("TestMenu")->transform().Parent(), &LayerParent(UILayer::Menu));
    EXPECT_EQ(ui.Panel("TestOverlay")->transform().Parent(), &LayerParent(UILayer::Popup));
    EXPECT_EQ(ui.Panel("TestTop")->transform().Parent(), &LayerParent(UILayer::Top));
    std::vector<std::string> drawn;
    // The draw list runs from back to front. Keeping just the images whose sprite starts with
    // "UI/Test" leaves text and other sprites out of the comparison, so what remains is one entry
    // for each of the three panels.
    for (const eng::ui::DrawCommand& c : eng::ui::UISystem::Of(tw.World()).DrawList()) {
        if (c.kind == eng::ui::DrawCommand::Kind::Image && c.sprite.starts_with("UI/Test"))
            drawn.push_back(c.sprite);
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"UI/TestBackdrop", "UI/TestOverlay", "UI/TestTop"}));
    EXPECT_TRUE(ui.Click("TestTop", "actionButton")) << "the top layer takes the tap";
}

TEST_F(PanelManagerTest, FirstOpenCreatesThePanelAndNamesItOnlyAfterItsFirstInit) {
    // The first parameter is wrapped in std::string because any_cast needs the exact stored type:
    // a bare literal would be stored as a const char* and the cast below would throw.
    auto* menu = Open<TestMenuPanel>("TestMenu", {std::string("HomePanel"), 7});
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->inits.size(), 1u);
    ASSERT_EQ(menu->inits[0].size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(menu->inits[0][0]), "HomePanel");
    // TestMenuPanel copies its UIID inside Init, which makes the order visible: the copy is empty
    // while the field read afterwards holds the name. A panel therefore can't rely on its UIID
    // during its first Init.
    EXPECT_EQ(menu->uiidAtInit[0], "") << "UIID is set after the very first Init";
    EXPECT_EQ(menu->UIID, "TestMenu");
    EXPECT_EQ(menu->UILayer, UILayer::Menu) << "the layout's layer";
    EXPECT_EQ(manager->LoadedUI().size(), 1u);
    EXPECT_EQ(manager->LoadedUI().at("TestMenu").Get(), menu);
    EXPECT_EQ(Opened(UILayer::Menu), (std::vector<std::string>{"TestMenu"}));
    EXPECT_EQ(manager->CurrentPanel(), "TestMenu");
}

// The open list is a record of openings and not a set, while the cache holds one panel per name;
// the counts below differ for that reason.
TEST_F(PanelManagerTest, ReopeningAShownPanelMovesItOnTopRunsInitAgainAndListsItTwice) {
    auto* menu = Open<TestMenuPanel>("TestMenu", {1});
    Open("OtherMenu");
    // Marks this very instance: a rebuilt panel would come back with the initial 0.
    menu->state = 42;
    // OtherMenu was opened later and lies above at index 1, so the move to the top by the second
    // opening can be seen.
    ASSERT_EQ(menu->transform().GetSiblingIndex(), 0);

    auto* again = Open<TestMenuPanel>("TestMenu", {2});
    EXPECT_EQ(again, menu) << "created once per manager";
    EXPECT_EQ(manager->LoadedUI().size(), 2u);
    EXPECT_EQ(LayerParent(UILayer::Menu).ChildCount(), 2);
    EXPECT_TRUE(menu->gameObject().ActiveInHierarchy());
    EXPECT_EQ(menu->transform().GetSiblingIndex(), 1) << "on top of its layer";
    ASSERT_EQ(menu->inits.size(), 2u);
    EXPECT_EQ(std::any_cast<int>(menu->inits[1][0]), 2);
    EXPECT_EQ(menu->uiidAtInit[1], "TestMenu") << "the UIID of the first open is kept";
    EXPECT_EQ(menu->state, 42) << "a cached panel keeps its state";
    EXPECT_EQ(Opened(UILayer::Menu),
              (std::vector<std::string>{"TestMenu", "OtherMenu", "TestMenu"}));
    EXPECT_EQ(manager->CurrentPanel(), "TestMenu");

    // One CloseUI takes one of the two entries.
    EXPECT_TRUE(manager->CloseUI(*menu));
    // The panel is hidden although one entry for it remains. Of the two entries the older goes:
    // {TestMenu, OtherMenu, TestMenu} becomes {OtherMenu, TestMenu}.
    EXPECT_FALSE(menu->gameObject().ActiveSelf());
    EXPECT_EQ(Opened(UILayer::Menu), (std::vector<std::string>{"OtherMenu", "TestMenu"}));
}

TEST_F(PanelManagerTest, MenuPanelThatHidesItselfStaysCurrentUntilAnotherMenuPanelOpens) {
    auto* menu = Open<TestMenuPanel>("TestMenu");
    // Called on the panel and not through the manager, so the object is deactivated while the
    // manager's list and current name stay as they were.
    menu->Close();
    EXPECT_FALSE(menu->gameObject().ActiveSelf());
    EXPECT_EQ(manager->CurrentPanel(), "TestMenu");
    EXPECT_EQ(Opened(UILayer::Menu), (std::vector<std::string>{"TestMenu"}))
        << "only CloseUI takes a panel off the list";

    Open("TestOverlay");
    EXPECT_EQ(manager->CurrentPanel(), "TestMenu") << "a popup-layer panel is never current";
    Open("OtherMenu");
    EXPECT_EQ(manager->CurrentPanel(), "OtherMenu");

    // Closing the hidden one by name just hides it again and drops its entry.
    eng::LogCapture log;
    // The name is looked up in the open list, which still holds the hidden panel, so the call
    // succeeds and no error is logged.
    EXPECT_TRUE(manager->CloseUI("TestMenu"));
    EXPECT_FALSE(log.Contains(eng::LogLevel::Error, "No Opened UI Name"));
    EXPECT_EQ(Opened(UILayer::Menu), (std::vector<std::string>{"OtherMenu"}));
    EXPECT_EQ(manager->CurrentPanel(), "OtherMenu") << "closing never changes the current panel";
}

// CloseUI goes by the open list and not by the cache: after its first close TestMenu is still
// loaded, yet a second close returns false and leaves the panel's Close uncalled.
TEST_F(PanelManagerTest, ClosingAPanelThatIsNotListedLogsItsNameAndChangesNothing) {
    auto* menu = Open<TestMenuPanel>("TestMenu");
    Open("OtherMenu");
    ASSERT_TRUE(manager->CloseUI(*menu));
    ASSERT_EQ(menu->closes, 1);

    eng::LogCapture log;
    EXPECT_FALSE(manager->CloseUI(*menu));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No Opened UI Name TestMenu"));
    EXPECT_EQ(menu->closes, 1) << "its Close is not called again";
    // Here there is no panel to take a name from, so the message carries the requested one.
    EXPECT_FALSE(manager->CloseUI("Nowhere"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "No Opened UI Name Nowhere"));
    EXPECT_EQ(Opened(UILayer::Menu), (std::vector<std::string>{"OtherMenu"}));
    EXPECT_TRUE(ui.IsShown("OtherMenu", ""));
}

// Closing by name compares the UIID of the listed panels, layer by layer starting at Menu, and
// stops at the first match, so one call closes one panel.
TEST_F(PanelManagerTest, CloseByNameOpenOnTwoLayersClosesTheMenuOneFirst) {
    auto* menu = Open<TestMenuPanel>("TestMenu");
    // This layout uses the TestMenuPanel class too, so the closes counters tell which of the two
    // panels was closed.
    auto* overlay = Open<TestMenuPanel>("TestOverlay");
    // UIID is the panel's own public field: a panel can be known under another's name.
    overlay->UIID = "TestMenu";
    // A bystander on the third layer, whose list must come through both closes unchanged.
    Open("TestTop");

    EXPECT_TRUE(manager->CloseUI("TestMenu"));
    EXPECT_EQ(menu->closes, 1);
    EXPECT_EQ(overlay->closes, 0);
    EXPECT_TRUE(overlay->gameObject().ActiveSelf());
    EXPECT_TRUE(Opened(UILayer::Menu).empty());
    EXPECT_EQ(Opened(UILayer::Popup), (std::vector<std::string>{"TestMenu"}));

    EXPECT_TRUE(manager->CloseUI("TestMenu")) << "then the popup-layer one";
    EXPECT_EQ(overlay->closes, 1);
    EXPECT_TRUE(Opened(UILayer::Popup).empty());
    EXPECT_EQ(Opened(UILayer::Top), (std::vector<std::string>{"TestTop"}));
}

TEST_F(PanelManagerTest, AnIndexOtherThanOnTopPlacesThePanelThereAndLogsIt) {
    Open("TestMenu");
    eng::LogCapture log;
    // The fixture's Open has no index argument, so the manager is called directly. Index 0 puts
    // the new panel below TestMenu, where a plain opening would have put it above.
    auto* other = dynamic_cast<TestMenuPanel*>(manager->OpenUI("OtherMenu", {}, 0));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->transform().GetSiblingIndex(), 0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Debug, "OverrideIndex 0")) << "created: with index";

    log.Clear();
    auto* menu = manager->OpenUI("TestMenu", {}, 0);
    EXPECT_EQ(menu->transform().GetSiblingIndex(), 0);
    // Count and text are compared exactly because a search for "OverrideIndex" would also accept
    // "OverrideIndex 0", the message of the other path.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, eng::LogLevel::Debug);
    EXPECT_EQ(log.Entries()[0].message, "OverrideIndex") << "cached: without";
}

TEST_F(PanelManagerTest, InitSetsThePathAndOpensTheFirstPanelOnTop) {
    // Path and panel name together form the layout name, as "UI/" and "NoSuchPanel" form
    // 'UI/NoSuchPanel' in the next test, so the path is given with its trailing slash.
    auto* alt = dynamic_cast<TestMenuPanel*>(manager->Init("AltMenu", {5}, "UI/TestAlt/"));
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(manager->UIPath(), "UI/TestAlt/");
    EXPECT_EQ(alt->UIID, "AltMenu");
    // at() throws when Init was not run or got no parameter, which fails the test instead of
    // reading past the end.
    EXPECT_EQ(std::any_cast<int>(alt->inits.at(0).at(0)), 5);
    EXPECT_EQ(manager->CurrentPanel(), "AltMenu");
}

TEST_F(PanelManagerTest, PanelThatCannotBeCreatedFailsTheOpenWithALoggedError) {
    struct Case {
        const char* name;
        const char* error;
    };
    // One case per stage at which loading can stop: no layout, a panel field without its element,
    // a layout that names no class, and a class that is not a panel.
    const Case cases[] = {
        {"NoSuchPanel", "UI: cannot open panel 'NoSuchPanel': no usable layout 'UI/NoSuchPanel'"},
        {"MessagePopupNoConfirm", "field 'confirmButton': no element named 'confirmButton'"},
        {"PlainTree", "layout 'UI/PlainTree' names no panel class"},
        {"NotAPanel", "panel class 'NotAPanel' of layout 'UI/NotAPanel' is no BaseUIMenu"},
    };
    // Gives the failed openings a list entry and a current panel that they could disturb.
    Open("TestMenu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failure must not be cached: the second attempt has to go through the load again and
        // log the same error to its fresh capture.
        for (int attempt = 0; attempt < 2; ++attempt) {
            eng::LogCapture log;
            EXPECT_EQ(manager->OpenUI(c.name), nullptr);
            EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.error)) << "attempt " << attempt;
            EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "UI: cannot open panel"));
        }
        EXPECT_EQ(manager->LoadedUI().count(c.name), 0u);
        // Gives any pending destruction of a half-built panel a frame to finish before the
        // containers are searched for its name.
        tw.StepFrames(1);
        for (const auto& parent : manager->UILayerParents()) {
            for (eng::Transform* child : parent->transform().Children())
                EXPECT_NE(child->gameObject().name, c.name) << "nothing of it is left";
        }
    }
    EXPECT_EQ(Opened(UILayer::Menu), (std::vector<std::string>{"TestMenu"}));
    EXPECT_EQ(manager->CurrentPanel(), "TestMenu");
    EXPECT_NE(Open("OtherMenu"), nullptr) << "the manager goes on working";
}

TEST_F(PanelManagerTest, PanelDestroyedBehindTheManagersBackIsLoadedAgain) {
    auto* first = Open<TestSingletonPanel>("SingletonMenu");
    ASSERT_EQ(TestSingletonPanel::Ins(), first);
    // A newer instance of a singleton panel replaces the cached one.
    tw.World().Instantiate([](eng::GameObject& o) { o.AddComponent<TestSingletonPanel>(); },
                           "stray");
    tw.StepFrames(1);
    // The key stays in the cache with a null handle, so finding the name is not enough for OpenUI
    // to reuse a panel: the handle has to be checked as well.
    ASSERT_EQ(manager->LoadedUI().at("SingletonMenu").Get(), nullptr);

    eng::LogCapture log;
    auto* second = Open<TestSingletonPanel>("SingletonMenu");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "destroyed since it was loaded"));
    // The reloaded panel is newer than the stray one and replaces it in turn.
    EXPECT_EQ(TestSingletonPanel::Ins(), second);
    EXPECT_EQ(second->UIID, "SingletonMenu");
    EXPECT_EQ(Opened(UILayer::Menu), (std::vector<std::string>{"SingletonMenu"}))
        << "the gone entry is dropped, the new one listed";
    EXPECT_TRUE(manager->CloseUI("SingletonMenu"));
}

// Scenes each hold a manager, as the home and fight scenes do.
class PanelsAcrossScenesTest : public UIFixture {
protected:
    // The Home loader captures this and reads persistentHome when the scene loads, so a test can
    // set the flag and load Home again. The fixture's own manager is destroyed here; from then on
    // the inherited manager pointer, and Open which goes through it, must not be used.
    void SetUp() override {
        tw.World().RegisterScene(
            "Home", [this](eng::World& w) { SpawnManager(w, "HomeCanvas", persistentHome); });
        tw.World().RegisterScene("Game", [](eng::World& w) { SpawnManager(w, "GameCanvas"); });
        tw.World().RegisterScene("Empty", [](eng::World&) {});
        tw.World().Destroy(manager->gameObject());
        Load("Home");
    }
    // The extra frame lets the change of scene settle before Ins() is read.
    void Load(const char* scene) {
        tw.World().LoadScene(scene);
        tw.StepFrames(1);
    }
    bool persistentHome = false;
};

TEST_F(PanelsAcrossScenesTest, EachScenesManagerCreatesItsOwnSingletonPanel) {
    UICanvasManager* home = UICanvasManager::Ins();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->gameObject().name, "HomeCanvas");
    auto* homePanel = dynamic_cast<TestSingletonPanel*>(home->OpenUI("SingletonMenu"));
    ASSERT_EQ(TestSingletonPanel::Ins(), homePanel);

    // Home's manager was spawned without needDontDestroy and goes with its scene, so home and
    // homePanel must not be dereferenced after this.
    Load("Game");
    UICanvasManager* game = UICanvasManager::Ins();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameObject().name, "GameCanvas");
    EXPECT_EQ(TestSingletonPanel::Ins(), nullptr) << "the panel went with its scene";
    EXPECT_TRUE(game->LoadedUI().empty());
    auto* gamePanel = dynamic_cast<TestSingletonPanel*>(game->OpenUI("SingletonMenu"));
    ASSERT_NE(gamePanel, nullptr);
    EXPECT_EQ(TestSingletonPanel::Ins(), gamePanel);
    EXPECT_EQ(gamePanel->UIID, "SingletonMenu");
}

TEST_F(PanelsAcrossScenesTest, SurvivingManagerKeepsItsPanelsUntilANewerManagerReplacesIt) {
    // SetUp has already loaded Home with the flag off; the second load spawns a manager that
    // survives scene changes.
    persistentHome = true;
    Load("Home");
    UICanvasManager* home = UICanvasManager::Ins();
    ASSERT_NE(home, nullptr);
    auto* panel = dynamic_cast<TestSingletonPanel*>(home->OpenUI("SingletonMenu"));
    ASSERT_NE(panel, nullptr);

    // This scene spawns no manager, so nothing replaces the surviving one.
    Load("Empty");
    ASSERT_EQ(UICanvasManager::Ins(), home);
    EXPECT_EQ(TestSingletonPanel::Ins(), panel);
    EXPECT_EQ(home->OpenUI("SingletonMenu"), panel) << "no second load after the scene change";

    Load("Game");  // the newest manager wins and takes the old one's panels with it
    UICanvasManager* game = UICanvasManager::Ins();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->gameObject().name, "GameCanvas");
    EXPECT_EQ(TestSingletonPanel::Ins(), nullptr);
    auto* fresh = dynamic_cast<TestSingletonPanel*>(game->OpenUI("SingletonMenu"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(TestSingletonPanel::Ins(), fresh);
    // One more frame, so that a late destruction of the old manager's panel would show if it
    // cleared the singleton that now belongs to the new one.
    tw.StepFrames(1);
    EXPECT_EQ(TestSingletonPanel::Ins(), fresh);
}

}  // namespace
}  // namespace ui_test
