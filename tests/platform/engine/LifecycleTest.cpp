/*
 * Records the hooks a Behaviour receives and compares the full sequence with the expected one,
 * covering creation, activation, prefab building and destruction. Hooks components write to a
 * vector owned by the fixture, reached through a global pointer that SetUp fills in before any
 * component exists. The last test uses no hooks and checks parent and child transform arithmetic
 * and lookup by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

// Has to be reachable without the component's help: on an active object Awake runs inside
// AddComponent, before the caller gets a reference through which it could pass a vector.
std::vector<std::string>* g_hooks = nullptr;

class Hooks : public eng::Behaviour {
public:
    std::string tagName = "h";

protected:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }

private:
    void Say(const char* hook) { g_hooks->push_back(tagName + ":" + hook); }
};

struct LifecycleFixture : ::testing::Test {
    // Declared before tw so that it is destroyed after it; hooks that run while the world is torn
    // down still have a vector to write to.
    std::vector<std::string> hooks;
    TestWorld tw;
    void SetUp() override { g_hooks = &hooks; }
};

TEST_F(LifecycleFixture, HooksRunInOrderOverAnObjectsLife) {
    auto& go = tw.World().CreateGameObject("a");
    go.AddComponent<Hooks>();
    EXPECT_EQ(hooks, (std::vector<std::string>{"h:Awake", "h:OnEnable"}));
    tw.StepFrames(2);
    go.SetActive(false);
    tw.StepFrames(1);
    // Reactivation brings a second OnEnable but no second Awake or Start. Since Destroy follows
    // before the next frame, that frame gives OnDisable and OnDestroy without another Update.
    go.SetActive(true);
    tw.World().Destroy(go);
    tw.StepFrames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"h:Awake", "h:OnEnable", "h:Start", "h:Update",
                                               "h:Update", "h:OnDisable", "h:OnEnable",
                                               "h:OnDisable", "h:OnDestroy"}));
}

TEST_F(LifecycleFixture, InstantiateWakesComponentsOnlyOnceTheTemplateIsBuilt) {
    eng::Prefab prefab = [](eng::GameObject& root) {
        // The tag is set after AddComponent returns, yet the log below shows "root:Awake". That
        // works only because Instantiate holds the hooks back until the builder is done; otherwise
        // it would read "h:Awake".
        root.AddComponent<Hooks>().tagName = "root";
        auto& child = root.GetWorld().CreateGameObject("child", &root.transform());
        child.AddComponent<Hooks>().tagName = "child";
        EXPECT_TRUE(g_hooks->empty()) << "nothing may wake while the template is half built";
    };
    tw.World().Instantiate(prefab, "fighter");
    EXPECT_EQ(hooks, (std::vector<std::string>{"root:Awake", "root:OnEnable", "child:Awake",
                                               "child:OnEnable"}));
}

TEST_F(LifecycleFixture, ChildrenOfAnInactiveParentStayAsleepUntilActivated) {
    auto& parent = tw.World().CreateGameObject("parent");
    parent.SetActive(false);
    auto& child = tw.World().CreateGameObject("child", &parent.transform());
    child.AddComponent<Hooks>();
    EXPECT_FALSE(child.ActiveInHierarchy());
    tw.StepFrames(1);
    EXPECT_TRUE(hooks.empty());
    parent.SetActive(true);
    tw.StepFrames(1);
    // Even Awake waited for the activation, so all first-time hooks arrive together and in the
    // usual order.
    EXPECT_EQ(hooks, (std::vector<std::string>{"h:Awake", "h:OnEnable", "h:Start", "h:Update"}));
}

TEST_F(LifecycleFixture, DestroyingAParentDestroysItsChildrenAndSkipsTheirHooksAtOnce) {
    auto& parent = tw.World().CreateGameObject("parent");
    auto& child = tw.World().CreateGameObject("child", &parent.transform());
    child.AddComponent<Hooks>();
    eng::Ref<eng::GameObject> childRef(&child);
    tw.StepFrames(1);
    hooks.clear();
    tw.World().Destroy(parent);
    // The child is marked as soon as its parent is destroyed, which is why the next frame logs no
    // Update for it.
    EXPECT_TRUE(child.IsDestroying());
    tw.StepFrames(1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"h:OnDisable", "h:OnDestroy"}));
    EXPECT_FALSE(childRef);
}

TEST_F(LifecycleFixture, ChildTransformsComposeAndFindWalksNames) {
    auto& parent = tw.World().CreateGameObject("stage");
    parent.transform().localPosition = {2, 1, 0};
    parent.transform().localScale = {-1, 2, 1};
    auto& child = tw.World().CreateGameObject("hand", &parent.transform());
    child.transform().localPosition = {1, 1, 0};
    // Scale applies before the parent's position is added: x = 2 + 1 * -1 = 1 and y = 1 + 1 * 2 =
    // 3.
    EXPECT_EQ(child.transform().Position(), (eng::Vector3{1, 3, 0}));
    child.transform().SetPosition({0, 0, 0});
    // Setting a world position runs the same sum backwards: x = (0 - 2) / -1 = 2 and y = (0 - 1) /
    // 2 = -0.5.
    EXPECT_EQ(child.transform().localPosition, (eng::Vector3{2, -0.5f, 0}));
    EXPECT_EQ(parent.transform().Find("hand"), &child.transform());
    EXPECT_EQ(parent.transform().Find("hand/none"), nullptr);
    EXPECT_EQ(tw.World().Find("hand"), &child);
}

}  // namespace
