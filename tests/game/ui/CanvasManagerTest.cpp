/*
 * Checks which CanvasManager is the registered one after a second is spawned, which of them
 * outlive a scene load, and how one hosts panels. Spawn builds an instance with its flag set, then
 * a frame or a scene load lets the outcome settle. The registration is shared, so kept objects are
 * destroyed before the next case.
 */
#include <gtest/gtest.h>

#include "UITestRig.h"
#include "game/ui/CanvasManager.h"

namespace ui_test {
namespace {

using API::UI::CanvasManager;

class CanvasManagerTest : public ::testing::Test {
protected:
    CanvasManagerTest() : tw(12345, MergedAssets()) {
        RegisterTestPanels(tw.World());
        tw.World().RegisterScene("Next", [](eng::World&) {});
    }
    // Kept objects do not go away with a scene, so they are destroyed here, and the extra frame
    // lets that take effect.
    ~CanvasManagerTest() override {
        for (eng::GameObject* o : tw.World().PersistentScene().RootObjects())
            tw.World().Destroy(*o);
        tw.StepFrames(1);
    }
    CanvasManager* Spawn(const char* name, bool dontDestroyOnLoad) {
        CanvasManager* made = nullptr;
        tw.World().Instantiate(
            [&](eng::GameObject& o) {
                o.AddComponent<eng::ui::Canvas>();
                made = &o.AddComponent<CanvasManager>();
                // Set inside the builder, so the flag is in place before Instantiate returns.
                made->dontDestroyOnLoad = dontDestroyOnLoad;
            },
            name);
        return made;
    }

    TestWorld tw;
};

TEST_F(CanvasManagerTest, RegistrationFollowsTheFlagOfTheNewInstance) {
    struct Case {
        const char* name;
        bool first, second;
        bool secondRegistered, secondSurvives, firstSurvivesLoad;
    };
    const Case cases[] = {
        {"both kept: the first stays", true, true, false, false, true},
        {"both plain: the newest takes over", false, false, true, true, false},
        {"a plain one after a kept one takes over", true, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // References, not raw pointers, because either instance may be destroyed; a reference to a
        // destroyed one tests false.
        eng::Ref<CanvasManager> first(Spawn("First", c.first));
        eng::Ref<CanvasManager> second(Spawn("Second", c.second));
        tw.StepFrames(1);
        EXPECT_EQ(CanvasManager::Ins() == second.Get(), c.secondRegistered);
        EXPECT_EQ(static_cast<bool>(second), c.secondSurvives);
        tw.World().LoadScene("Next");
        tw.StepFrames(1);
        EXPECT_EQ(static_cast<bool>(first), c.firstSurvivesLoad);
        for (eng::GameObject* o : tw.World().PersistentScene().RootObjects())
            tw.World().Destroy(*o);
        tw.StepFrames(1);
        EXPECT_EQ(CanvasManager::Ins(), nullptr);
    }
}

TEST_F(CanvasManagerTest, HostsPanelsLikeThePanelManagerWithoutACurrentPanel) {
    CanvasManager* host = Spawn("Host", false);
    ASSERT_EQ(host->UILayerParents().size(), 3u);
    auto* menu = dynamic_cast<TestMenuPanel*>(host->OpenUI("TestMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->transform().Parent(), &host->UILayerParents()[0]->transform());
    EXPECT_EQ(menu->UIID, "TestMenu");
    EXPECT_EQ(host->OpenUI("TestMenu"), menu);
    // Opening the same panel twice gives one object but two entries, so it takes two closes, and
    // the third finds nothing.
    EXPECT_EQ(host->OpenedUI()[0].size(), 2u);
    EXPECT_TRUE(host->CloseUI("TestMenu"));
    EXPECT_TRUE(host->CloseUI(*menu));
    EXPECT_FALSE(host->CloseUI(*menu));
    EXPECT_FALSE(menu->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace ui_test
