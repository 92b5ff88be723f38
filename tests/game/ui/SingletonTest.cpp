/*
 * Contrasts two rules for keeping a single instance: with Singleton the first one registered
 * stays, with UISingleton the newest replaces the older. Spawn makes an object carrying either
 * type and sets whether it should outlive its scene, and Ins then tells which instance is
 * registered. Losers and destroyed objects go away only when a frame is stepped, so checks come
 * both before and after that step. The registration is static, so a leftover instance would affect
 * whatever is spawned next.
 */
#include <gtest/gtest.h>

#include "game/ui/Singleton.h"
#include "game/ui/UISingleton.h"
#include "support/TestWorld.h"

namespace {

class Manager : public Singleton<Manager> {
public:
    bool woke = false;

protected:
    // Set-up hook that runs only for the accepted instance, which the flag makes visible.
    void SingletonAwake() override { woke = true; }
};

class Panel : public UISingleton<Panel> {};

// Sets the survive flag inside the Instantiate callback. Registration is already done when
// Instantiate returns, so a flag set after that could come too late.
template <class T>
T& Spawn(eng::World& w, const char* name, bool survive) {
    T* made = nullptr;
    w.Instantiate(
        [&](eng::GameObject& go) {
            made = &go.AddComponent<T>();
            made->needDontDestroy = survive;
        },
        name);
    return *made;
}

struct SingletonFixture : ::testing::Test {
    TestWorld tw;
    void SetUp() override {
        tw.World().RegisterScene("A", [](eng::World&) {});
        tw.World().RegisterScene("B", [](eng::World&) {});
    }
    // The frame lets the scene change take effect before anything is checked.
    void Load(const char* scene) {
        tw.World().LoadScene(scene);
        tw.StepFrames(1);
    }
};

TEST_F(SingletonFixture, FirstManagerWinsAndALaterCopyDestroysItself) {
    Manager& first = Spawn<Manager>(tw.World(), "first", false);
    Manager& second = Spawn<Manager>(tw.World(), "second", false);
    // Taken before the frame that destroys the copy; second must not be used after that frame.
    eng::Ref<Manager> secondRef(&second);
    EXPECT_EQ(Manager::Ins(), &first);
    EXPECT_TRUE(first.woke);
    EXPECT_FALSE(second.woke) << "a rejected copy stops before its own set-up";
    tw.StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Manager::Ins(), &first) << "the copy's destruction must not clear the registration";
}

TEST_F(SingletonFixture, NewestPanelWinsAndTheOlderIsDestroyed) {
    Panel& older = Spawn<Panel>(tw.World(), "older", false);
    eng::Ref<Panel> olderRef(&older);
    Panel& newer = Spawn<Panel>(tw.World(), "newer", false);
    EXPECT_EQ(Panel::Ins(), &newer);
    tw.StepFrames(1);
    EXPECT_FALSE(olderRef);
    EXPECT_EQ(Panel::Ins(), &newer) << "the older panel's destruction must not clear the newer";
}

// Spawning in scene A and moving to B leaves the pair alive only if the flag was set. A manager is
// then spawned again: a kept one turns the copy away, while an empty registration accepts it.
TEST_F(SingletonFixture, SurviveFlagDecidesWhetherTheInstanceOutlivesASceneChange) {
    struct Case {
        const char* name;
        bool survive;
    };
    for (const Case c : {Case{"kept", true}, Case{"scene-bound", false}}) {
        SCOPED_TRACE(c.name);
        Load("A");
        Spawn<Manager>(tw.World(), "manager", c.survive);
        Spawn<Panel>(tw.World(), "panel", c.survive);
        Load("B");
        EXPECT_EQ(Manager::Ins() != nullptr, c.survive);
        EXPECT_EQ(Panel::Ins() != nullptr, c.survive);
        // Back in a scene that places them again: a kept manager stays the one instance.
        Manager* before = Manager::Ins();
        Manager& again = Spawn<Manager>(tw.World(), "manager", c.survive);
        if (c.survive) {
            EXPECT_EQ(Manager::Ins(), before);
        } else {
            EXPECT_EQ(Manager::Ins(), &again);
        }
        // Kept instances live in the persistent scene, which loading another scene does not clear.
        // They are destroyed here so that the scene-bound case starts with nothing registered.
        for (eng::GameObject* o : tw.World().PersistentScene().RootObjects())
            tw.World().Destroy(*o);
        tw.StepFrames(1);
    }
}

TEST_F(SingletonFixture, DestroyedInstanceClearsItsRegistration) {
    Manager& m = Spawn<Manager>(tw.World(), "m", false);
    Panel& p = Spawn<Panel>(tw.World(), "p", false);
    tw.World().Destroy(m.gameObject());
    tw.World().Destroy(p.gameObject());
    tw.StepFrames(1);
    EXPECT_EQ(Manager::Ins(), nullptr);
    EXPECT_EQ(Panel::Ins(), nullptr);
    // The first manager wins, so a fresh one can register only if the destroyed one really gave up
    // its place.
    Manager& fresh = Spawn<Manager>(tw.World(), "fresh", false);
    EXPECT_EQ(Manager::Ins(), &fresh);
}

}  // namespace
