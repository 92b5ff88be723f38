/*
 * Checks the app manager in two parts: what adding it to a fresh world sets, and how a reward
 * stored through two setters is handed over whole by the first take.
 */
#include <gtest/gtest.h>

#include "game/app/AppManager.h"
#include "support/TestWorld.h"

namespace {

AppManager& SpawnApp(eng::World& w) {
    AppManager* app = nullptr;
    // The callback has to run before Instantiate returns, because the pointer it fills is
    // dereferenced right after.
    w.Instantiate([&](eng::GameObject& go) { app = &go.AddComponent<AppManager>(); }, "AppManager");
    return *app;
}

TEST(AppManager, AsksForSixtyFramesAndStartsOnItsFirstLoad) {
    TestWorld tw;
    // Starting from 30 makes the 60 below the component's doing.
    tw.World().GetTime().SetTargetFrameRate(30);
    AppManager& app = SpawnApp(tw.World());
    EXPECT_EQ(tw.World().GetTime().TargetFrameRate(), 60);
    EXPECT_TRUE(app.isFirstLoad);
    EXPECT_FALSE(app.HasPendingReward());
}

TEST(AppManager, APendingRewardIsPaidOnceAndTheMailboxEmpties) {
    TestWorld tw;
    AppManager& app = SpawnApp(tw.World());
    app.SetReward(150, 3);
    app.SetHeroReward("Kell");
    const AppManager::Reward first = app.TakeReward();
    EXPECT_EQ(first.gold, 150);
    EXPECT_EQ(first.ruby, 3);
    EXPECT_EQ(first.heroName, "Kell");
    const AppManager::Reward again = app.TakeReward();
    EXPECT_EQ(again.gold, 0) << "a second popup must not pay the same reward again";
    EXPECT_EQ(again.ruby, 0);
    EXPECT_EQ(again.heroName, AppManager::kNoHeroReward);
    EXPECT_FALSE(app.HasPendingReward());
}

}  // namespace
