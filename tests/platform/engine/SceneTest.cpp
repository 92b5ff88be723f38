/*
 * Loads registered scenes and checks what is destroyed, what survives and when a load counts as
 * done. Each scene builder creates one object with a distinct name, so looking that name up in the
 * world tells whether the scene is in. Loads take effect while frames are stepped, so the tests
 * step at least once after a request before they look at the result.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace {

class Host : public eng::Behaviour {
public:
    int ticks = 0;
    int resumed = 0;
    eng::Routine Wait() {
        co_await eng::Seconds(1);
        ++resumed;
    }
};

struct SceneFixture : ::testing::Test {
    TestWorld tw;
    void SetUp() override {
        tw.World().RegisterScene("HomeScene", [](eng::World& w) { w.CreateGameObject("home"); });
        tw.World().RegisterScene("GameScene", [](eng::World& w) { w.CreateGameObject("stage"); });
    }
};

TEST_F(SceneFixture, LoadingCancelsTheOldSceneAndKeepsSurvivingObjects) {
    tw.World().LoadScene("HomeScene");
    tw.StepFrames(1);
    ASSERT_EQ(tw.World().ActiveScene().Name(), "HomeScene");

    auto& local = tw.World().CreateGameObject("local").AddComponent<Host>();
    auto& kept = tw.World().CreateGameObject("kept").AddComponent<Host>();
    // The two hosts get the same timer and routine, so this call is the only thing that sets them
    // apart.
    tw.World().DontDestroyOnLoad(kept.gameObject());
    for (Host* h : {&local, &kept}) {
        Host* host = h;
        host->InvokeRepeating("tick", 0.1f, 0.1f, [host] { ++host->ticks; });
        host->StartRoutine(host->Wait());
    }
    eng::Ref<Host> localRef(&local);

    tw.World().LoadScene("GameScene");
    tw.StepFrames(1);
    EXPECT_EQ(tw.World().ActiveScene().Name(), "GameScene");
    EXPECT_FALSE(localRef) << "objects of the old scene are destroyed";
    EXPECT_EQ(tw.World().Find("home"), nullptr);
    EXPECT_NE(tw.World().Find("stage"), nullptr);

    // 1.5 seconds allow about 15 ticks at 0.1 second intervals, which leaves a wide margin over
    // 10, and take the routine past its 1 second wait once.
    tw.Step(1.5);
    EXPECT_GT(kept.ticks, 10) << "a surviving object keeps its timers";
    EXPECT_EQ(kept.resumed, 1) << "and its routines";
    // The one timer left belongs to kept; the timer of the destroyed host must be gone too.
    EXPECT_EQ(tw.World().Timers().Count(), 1u);
}

TEST_F(SceneFixture, BackgroundLoadReportsDoneOnlyOnceTheSceneIsIn) {
    tw.World().SetBackgroundLoadFrames(3);
    auto op = tw.World().LoadSceneAsync("GameScene");
    int frames = 0;
    while (!op->IsDone() && frames < 100) {
        // While the operation is not done, none of the scene's objects may be visible. The frame
        // cap in the loop keeps a stuck load from hanging the test.
        EXPECT_EQ(tw.World().Find("stage"), nullptr);
        tw.StepFrames(1);
        ++frames;
    }
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_GE(frames, 3);
    EXPECT_NE(tw.World().Find("stage"), nullptr);
}

TEST_F(SceneFixture, UnknownSceneIsALoggedFailureThatLeavesTheSceneAlone) {
    eng::LogCapture log;
    tw.World().CreateGameObject("still-here");
    auto op = tw.World().LoadSceneAsync("NoSuchScene");
    tw.StepFrames(3);
    // A failed load still counts as done, so a caller that waits for IsDone gets out of its loop
    // and can then ask Failed.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NoSuchScene"));
    EXPECT_NE(tw.World().Find("still-here"), nullptr);
}

TEST_F(SceneFixture, UnloadListenersHearTheOldSceneBeforeItsObjectsGo) {
    tw.World().LoadScene("HomeScene");
    tw.StepFrames(1);
    std::string heard;
    bool homeAlive = false;
    tw.World().AddSceneUnloadListener([&](eng::Scene& s) {
        heard = s.Name();
        // Looked up inside the callback, because after the step the object is gone whichever order
        // was used.
        homeAlive = tw.World().Find("home") != nullptr;
    });
    tw.World().LoadScene("GameScene");
    tw.StepFrames(1);
    EXPECT_EQ(heard, "HomeScene");
    EXPECT_TRUE(homeAlive);
}

}  // namespace
