/*
 * Drives coroutines through a Host component and checks when each one resumes, using the order of
 * entries in a shared log. Host's routines and its Update and LateUpdate write to the same vector,
 * so the log shows where in the frame a resume happens. A routine runs up to its first wait inside
 * StartRoutine; after that the stepped world resumes it. Other tests cover nesting, stopping and
 * refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

std::vector<std::string>* g_log = nullptr;

class Host : public eng::Behaviour {
public:
    // Bound when the component is constructed, so g_log must point at a vector before any Host is
    // added.
    std::vector<std::string>& log = *g_log;

    // Logs before each wait and once after the last, so n = 2 gives a0, a1 and a-end over the
    // start and two frames. The name is taken by value because the coroutine outlives the call
    // that made it.
    eng::Routine Frames(std::string name, int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back(name + std::to_string(i));
            co_await eng::NextFrame();
        }
        log.push_back(name + "-end");
    }
    eng::Routine WaitGame(double s) {
        co_await eng::Seconds(s);
        log.push_back("game");
    }
    eng::Routine WaitReal(double s) {
        co_await eng::RealSeconds(s);
        log.push_back("real");
    }
    eng::Routine Inner() {
        log.push_back("inner-start");
        co_await eng::Seconds(0.5);
        log.push_back("inner-end");
    }
    eng::Routine Outer() {
        log.push_back("outer-start");
        co_await Inner();
        log.push_back("outer-after");
    }
    eng::Routine Ends() {
        co_await eng::EndOfFrame();
        log.push_back("end-of-frame");
    }

protected:
    void Update() override { log.push_back("update"); }
    void LateUpdate() override { log.push_back("late"); }
};

struct RoutineFixture : ::testing::Test {
    std::vector<std::string> log;
    TestWorld tw;
    Host* host = nullptr;
    void SetUp() override {
        g_log = &log;
        host = &tw.World().CreateGameObject("host").AddComponent<Host>();
        // Uses up the first frame, so the tests start from a host that is already running and a
        // log without setup entries.
        tw.StepFrames(1);  // past Start
        log.clear();
    }
};

TEST_F(RoutineFixture, RunsAtOnceToTheFirstWaitThenOncePerFrameInStartOrder) {
    host->StartRoutine(host->Frames("a", 2));
    host->StartRoutine(host->Frames("b", 2));
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
    log.clear();
    tw.StepFrames(1);
    // Fixes the place of NextFrame resumes: after Update, before LateUpdate, and in the order the
    // routines were started.
    EXPECT_EQ(log, (std::vector<std::string>{"update", "a1", "b1", "late"}));
    log.clear();
    tw.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "a-end", "b-end", "late"}));
}

TEST_F(RoutineFixture, EndOfFrameResumesAfterLateUpdate) {
    host->StartRoutine(host->Ends());
    tw.StepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "late", "end-of-frame"}));
}

TEST_F(RoutineFixture, GameSecondsPauseAtTimeScaleZeroWhileRealSecondsGoOn) {
    tw.Time().SetTimeScale(0);
    host->StartRoutine(host->WaitGame(0.5));
    host->StartRoutine(host->WaitReal(0.5));
    // Half a second of real time passes while game time stands still, so only the RealSeconds wait
    // is over.
    tw.Step(0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "real"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "game"), 0);
    tw.Time().SetTimeScale(1);
    tw.Step(0.5);
    EXPECT_EQ(std::count(log.begin(), log.end(), "game"), 1);
}

TEST_F(RoutineFixture, SecondsResumeOnTheFrameTheirTimeIsReached) {
    host->StartRoutine(host->WaitGame(0.5));
    // At 60 frames per second, 29 frames are about 0.483 seconds and the 30th reaches 0.5.
    tw.StepFrames(29);
    EXPECT_EQ(std::count(log.begin(), log.end(), "game"), 0);
    tw.StepFrames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "game"), 1);
}

TEST_F(RoutineFixture, NestedRoutineResumesItsCallerWhenItEnds) {
    host->StartRoutine(host->Outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer-start", "inner-start"}));
    tw.Step(0.5);
    const auto end = std::find(log.begin(), log.end(), "inner-end");
    ASSERT_NE(end, log.end());
    // The two entries must be neighbours: a caller resumed a frame later would have "late" or
    // "update" in between.
    EXPECT_EQ(*(end + 1), "outer-after") << "the caller goes on as soon as the nested one ends";
    EXPECT_EQ(tw.World().Routines().Count(), 0u);
}

TEST_F(RoutineFixture, UntilGoesOnAtOnceWhenAlreadyTrueAndElseChecksEachFrame) {
    bool flag = true;
    // The captures live in the lambda object and not in the coroutine, so r must stay alive for as
    // long as the routine runs; a temporary lambda would leave it with dangling captures.
    auto r = [&]() -> eng::Routine {
        co_await eng::Until([&] { return flag; });
        log.push_back("first");
        flag = false;
        co_await eng::Until([&] { return flag; });
        log.push_back("second");
    };
    host->StartRoutine(r());
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    tw.StepFrames(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second"), 0);
    flag = true;
    tw.StepFrames(1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "second"), 1);
}

TEST_F(RoutineFixture, AStoppedRoutineNeverResumes) {
    struct Case {
        const char* name;
        std::function<void(Host&, eng::RoutineHandle)> stop;
    };
    const Case cases[] = {
        {"by handle", [](Host& h, eng::RoutineHandle r) { h.StopRoutine(r); }},
        {"all", [](Host& h, eng::RoutineHandle) { h.StopAllRoutines(); }},
        {"deactivation", [](Host& h, eng::RoutineHandle) { h.gameObject().SetActive(false); }},
        {"destroy", [](Host& h, eng::RoutineHandle) { h.GetWorld().Destroy(h.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        Host& h = tw.World().CreateGameObject(c.name).AddComponent<Host>();
        const auto handle = h.StartRoutine(h.Outer());
        EXPECT_TRUE(h.IsRoutineRunning(handle));
        // Stops Outer 0.2 seconds into Inner's 0.5 second wait, so each way of stopping has to end
        // the nested routine as well as its caller.
        tw.Step(0.2);
        c.stop(h, handle);
        // Long enough for Inner's wait to have ended, had it still been running.
        tw.Step(1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "inner-end"), 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "outer-after"), 0);
        // Asks the world and not h, because in the "destroy" case the host no longer exists here.
        EXPECT_FALSE(tw.World().Routines().IsRunning(handle));
    }
}

TEST_F(RoutineFixture, ARoutineStoppingItselfFinishesItsStepOnly) {
    eng::RoutineHandle self;
    auto r = [&]() -> eng::Routine {
        // The handle is known only after StartRoutine returns, and the routine already runs inside
        // that call. Waiting a frame first ensures self is set when it is used.
        co_await eng::NextFrame();
        host->StopRoutine(self);
        // Stopping does not unwind the step in progress; it only prevents the next resume.
        log.push_back("rest of step");
        co_await eng::NextFrame();
        log.push_back("never");
    };
    self = host->StartRoutine(r());
    tw.StepFrames(3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "rest of step"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "never"), 0);
}

TEST_F(RoutineFixture, RefusedOnAnInactiveObject) {
    eng::LogCapture capture;
    host->gameObject().SetActive(false);
    EXPECT_FALSE(host->StartRoutine(host->Frames("x", 1)));
    // No "x0" means the body did not run at all: calling Frames only creates the routine, and
    // StartRoutine refused to begin it.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "host"));
}

}  // namespace
