// The shared countdown: its three formats, the display dropping once a second, the completion
// actions running once at the end, pauses, restarts, and countdowns that outlive their panel.
#include "game/progress/Timer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

struct FormatCase {
    TimerType type;
    int seconds;
    const char* shown;
};

class TimerFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(TimerFormat, ShowsTheSecondsInItsFormat) {
    EXPECT_EQ(Timer::Format(GetParam().type, GetParam().seconds), GetParam().shown);
}

// The hour rows cover the step from 9 to 10 hours, where the leading zero goes away, and the
// minute rows do the same at 599 and 600. Values below zero are shown as zero.
INSTANTIATE_TEST_SUITE_P(Cases, TimerFormat,
                         ::testing::Values(FormatCase{TimerType::hour, 3725, "01:02:05"},
                                           FormatCase{TimerType::hour, 7200, "02:00:00"},
                                           FormatCase{TimerType::hour, 7199, "01:59:59"},
                                           FormatCase{TimerType::hour, 35999, "09:59:59"},
                                           FormatCase{TimerType::hour, 36000, "10:00:00"},
                                           FormatCase{TimerType::hour, 0, "00:00:00"},
                                           FormatCase{TimerType::hour, -5, "00:00:00"},
                                           FormatCase{TimerType::minute, 75, "01:15"},
                                           FormatCase{TimerType::minute, 600, "10:00"},
                                           FormatCase{TimerType::minute, 599, "09:59"},
                                           FormatCase{TimerType::minute, 9, "00:09"},
                                           FormatCase{TimerType::second, 42, "42"},
                                           FormatCase{TimerType::second, -1, "0"}),
                         [](const auto& info) {
                             // GoogleTest allows no minus sign in a case name, so -5 in the hour
                             // format becomes "HourMinus5", while 3725 becomes "Hour3725".
                             const FormatCase& c = info.param;
                             const char* type = c.type == TimerType::hour     ? "Hour"
                                                : c.type == TimerType::minute ? "Minute"
                                                                              : "Second";
                             return std::string(type) + (c.seconds < 0
                                                             ? "Minus" + std::to_string(-c.seconds)
                                                             : std::to_string(c.seconds));
                         });

// The timer and the text it writes to sit on one object in a small world. `completions` counts the
// runs of the completion actions, and tests may add more actions after that counter.
class TimerTest : public ::testing::Test {
protected:
    TimerTest() {
        eng::GameObject& o = tw.World().CreateGameObject("Countdown");
        text = &o.AddComponent<eng::ui::Text>();
        timer = &o.AddComponent<Timer>();
        timer->onCountDownComplete.push_back([this] { ++completions; });
    }
    std::string Shown() const { return text->text; }
    // Just past `seconds`: whole seconds of real time plus a frame for the 1/60 s rounding.
    void StepPast(double seconds) { tw.Step(seconds + TestWorld::kStep); }

    // The world owns the object, so `text` and `timer` are plain pointers that hold only while
    // that object lives.
    TestWorld tw;
    eng::ui::Text* text = nullptr;
    Timer* timer = nullptr;
    int completions = 0;
};

TEST_F(TimerTest, DropsOneAtOnceThenOnceASecondAndCompletesASecondAfterShowingZero) {
    timer->type = TimerType::minute;
    bool reported = true;
    int reports = 0;
    // The callback tells whether the countdown was already over when it was asked to start. It is
    // called once, before CountDown returns, and is not the completion action.
    timer->CountDown(601, [&](bool finished) {
        reported = finished;
        ++reports;
    });
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(reported);
    // 601 loses one at once and shows 600 seconds, which is 10:00.
    EXPECT_EQ(Shown(), "10:00");
    StepPast(1);
    EXPECT_EQ(Shown(), "09:59");
    // Zero is reached after 600 seconds and the actions run at 601, the number first passed in.
    // The frame added by StepPast stays in the total, so no rounding is needed here.
    tw.Step(599);  // 600 s in all
    EXPECT_EQ(Shown(), "00:00");
    EXPECT_EQ(completions, 0) << "the actions wait one more second";
    StepPast(1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(timer->CurrentSecond(), 0);
    EXPECT_FALSE(timer->IsCounting());
    StepPast(5);
    EXPECT_EQ(completions, 1) << "once";
    EXPECT_EQ(reports, 1) << "finish reports only the start";
}

// There is nothing to count, so the start callback says finished and the completion actions stay
// silent. Both values use the same timer, so the count must remain 0 throughout.
TEST_F(TimerTest, ZeroOrLessReportsFinishedAtOnceAndNeverCompletes) {
    for (int start : {0, -40}) {
        bool finished = false;
        timer->CountDown(start, [&](bool f) { finished = f; });
        EXPECT_TRUE(finished) << start;
        EXPECT_FALSE(timer->IsCounting()) << start;
        StepPast(3);
        EXPECT_EQ(completions, 0) << start;
        EXPECT_EQ(Shown(), "00:00:00") << start;
    }
}

TEST_F(TimerTest, ARestartReplacesTheRunningCountdown) {
    timer->CountDown(5);
    StepPast(2);
    // The first countdown had three seconds left. If it still ran, it would end in the steps below
    // and raise the count to 2.
    timer->CountDown(3);
    EXPECT_EQ(Shown(), "00:00:02");
    StepPast(3);
    EXPECT_EQ(completions, 1);
    StepPast(5);
    EXPECT_EQ(completions, 1) << "the first countdown was stopped, not left running beside";
}

TEST_F(TimerTest, APauseHoldsTheCountUntilContinued) {
    timer->type = TimerType::second;
    timer->CountDown(3);
    // False means a pause: the remaining count is kept for ContinueCountDown. Starting from 3 the
    // display is already at 2, and it stays there through ten seconds.
    timer->StopCountDown(false);
    StepPast(10);
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(completions, 0);
    timer->ContinueCountDown();
    // With 2 on display, two more seconds are enough to finish.
    StepPast(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TimerTest, StoppingCompletelyEndsItWithoutTheActions) {
    timer->CountDown(2);
    // True drops the countdown for good, so even waiting past its end runs no action.
    timer->StopCountDown(true);
    StepPast(5);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(timer->IsCounting());
}

TEST_F(TimerTest, KeepsCountingWhileItsPanelIsHiddenAndAcrossSceneLoads) {
    timer->type = TimerType::second;
    timer->CountDown(4);
    // The object has to be marked as kept before the scene load, or it would be destroyed with the
    // old scene. Hiding it first shows that the count does not depend on the object being active.
    tw.World().DontDestroyOnLoad(timer->gameObject());
    timer->gameObject().SetActive(false);
    tw.World().RegisterScene("Other", [](eng::World&) {});
    tw.World().LoadScene("Other");
    StepPast(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Shown(), "0");
}

TEST_F(TimerTest, ATimerDestroyedMidCountEndsQuietly) {
    timer->CountDown(3);
    // The text goes with the object, so from here on only the fixture's own counter may be read,
    // not `text` or `timer`.
    tw.World().Destroy(timer->gameObject());
    StepPast(5);
    EXPECT_EQ(completions, 0);
}

TEST_F(TimerTest, AnActionMayRestartItsOwnTimer) {
    // This runs after the fixture's counter, so it sees the count already raised: it restarts at 1
    // and 2 and stops at 3. That makes three runs of one second, well inside the five stepped.
    timer->onCountDownComplete.push_back([this] {
        if (completions < 3)
            timer->CountDown(1);
    });
    timer->CountDown(1);
    StepPast(5);
    EXPECT_EQ(completions, 3);
}

}  // namespace
