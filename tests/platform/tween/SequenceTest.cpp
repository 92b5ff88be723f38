/*
 * Plays sequences of tweens and callbacks in a test world and checks what has happened by which
 * frame. Each test lays out a timeline, steps the world's clock, and reads the floats, counters
 * and frame numbers that setters and callbacks have written. Time moves in fixed 60 Hz frames, so
 * 0.5 s is frame 30. A tween placed in a sequence no longer runs by itself: the sequence drives
 * it, and it takes its start value when the playhead reaches it. The later tests cover loops,
 * nesting, refused additions, kills and early completion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

namespace {

using eng::LoopType;

TEST_F(TweenFixture, InsertedTweensStartAtTheirOffsetsAndTheCallbackFiresOnceOnItsFrame) {
    int fired = 0, completed = 0;
    // -1 marks a callback that has not run yet.
    long long firedAt = -1, completedAt = -1;
    eng::Sequence seq = tweens.CreateSequence();
    seq.Insert(0, Value(1, 0.2f))
        .Insert(1.0f, Value(0, 0.2f))  // reads its start (1) when the playhead reaches it
        .InsertCallback(0.5f,
                        [&] {
                            ++fired;
                            firedAt = Frame();
                        })
        .OnComplete([&] {
            ++completed;
            completedAt = Frame();
        });
    // The length runs to the end of the last item, 1.0 + 0.2 s, and includes the idle gap after
    // the first tween.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.2f);
    EXPECT_EQ(tweens.ActiveCount(), 1u) << "nested tweens belong to the sequence";

    tw.Step(0.5);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAt, 30);
    // The playhead is now at 1.1 s, halfway through the second tween, which goes from 1 to 0
    // between 1.0 s and 1.2 s. Its end falls on frame 1.2 * 60 = 72.
    tw.Step(0.6);
    EXPECT_NEAR(value, 0.5f, 1e-3);
    tw.Step(0.1);
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_EQ(completedAt, 72);
    // A further second shows that neither callback runs again after the end.
    tw.Step(1);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, AppendJoinAndIntervalsLayTheTimelineOut) {
    float a = 0, b = 0, c = 0;
    // Builds a tween on a variable other than the fixture's value. The lambdas refer to the
    // caller's variable itself, so it must live as long as the tween can run.
    auto tweenOf = [&](float& x, float end, float seconds) {
        return tweens.To<float>([&x] { return x; }, [&x](float v) { x = v; }, end, seconds);
    };
    long long calledAt = -1;
    // The first tween covers 0 to 0.5 s and the joined one 0 to 0.3 s. The interval lasts until
    // 0.7 s, where the callback sits (frame 42), and the last tween runs from there to 1.2 s.
    eng::Sequence seq = tweens.CreateSequence()
                            .Append(tweenOf(a, 1, 0.5f))
                            .Join(tweenOf(b, 1, 0.3f))
                            .AppendInterval(0.2f)
                            .AppendCallback([&] { calledAt = Frame(); })
                            .Append(tweenOf(c, 10, 0.5f));
    EXPECT_FLOAT_EQ(seq.Duration(), 1.2f);

    tw.Step(0.3);
    EXPECT_FLOAT_EQ(b, 1) << "joined at the start of the first";
    EXPECT_NEAR(a, 0.6f, 1e-3);
    c = 5;  // the last tween starts from whatever c is when it is reached
    // This brings the playhead to 0.95 s, halfway through the last tween, so c is halfway between
    // the 5 set above and 10.
    tw.Step(0.65);
    EXPECT_EQ(calledAt, 42) << "after 0.5 s of tweens and 0.2 s of interval";
    EXPECT_NEAR(c, 7.5f, 1e-3);
    tw.Step(0.25);
    EXPECT_FLOAT_EQ(c, 10);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenFixture, NestedTweensAreDrivenByTheSequenceOnly) {
    eng::Tween late = Value(10, 0.5f);
    eng::Sequence seq = tweens.CreateSequence().AppendInterval(1).Append(late);
    tw.Step(0.5);
    EXPECT_FLOAT_EQ(value, 0) << "it does not run by itself";

    eng::LogCapture log;
    // Kill and Complete on a nested tween only log a warning; it stays active, and its end is left
    // to the sequence.
    late.Kill();
    late.Complete();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "inside a sequence"));
    EXPECT_TRUE(late.IsActive());

    // The playhead stands at 0.5 s and the pause keeps it there for two seconds. After Play,
    // another 0.75 s brings it to 1.25 s, halfway through the tween that begins at 1 s.
    seq.Pause();
    tw.Step(2);
    EXPECT_FLOAT_EQ(value, 0);
    seq.Play();
    tw.Step(0.75);
    EXPECT_NEAR(value, 5, 1e-3);
    tw.Step(0.25);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(late.IsActive()) << "ends with its sequence";
}

// at0_6 is the value expected 0.6 s after the start, which is 0.1 s into the second loop;
// callbacks is the count over both loops, and last is the final value.
struct SequenceLoopCase {
    const char* name;
    LoopType type;
    float at0_6;
    int callbacks;
    float last;
};

// TweenFixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class SequenceLoops : public TweenFixture,
                      public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoops, RestartReplaysCallbacksAndYoyoPlaysBackQuietly) {
    const SequenceLoopCase& c = GetParam();
    int callbacks = 0, completed = 0;
    tweens.CreateSequence()
        .Append(Value(10, 0.5f))
        .InsertCallback(0.25f, [&] { ++callbacks; })
        .SetLoops(2, c.type)
        .OnComplete([&] { ++completed; });
    tw.Step(0.6);
    EXPECT_NEAR(value, c.at0_6, 1e-3);
    tw.Step(0.5);
    EXPECT_FLOAT_EQ(value, c.last);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(completed, 1);
}

// At 0.6 s Restart has begun again and reads 10 * 0.1 / 0.5 = 2, while Yoyo is on its way back and
// reads 10 - 2 = 8. The callback at 0.25 s fires in both Restart loops but only on Yoyo's way out,
// hence 2 and 1.
INSTANTIATE_TEST_SUITE_P(Loops, SequenceLoops,
                         ::testing::Values(SequenceLoopCase{"Restart", LoopType::Restart, 2, 2, 10},
                                           SequenceLoopCase{"Yoyo", LoopType::Yoyo, 8, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, ASequenceKilledByItsOwnCallbackStopsThere) {
    std::vector<std::string> heard;
    eng::Tween inner = Value(10, 1);
    // The handle is a named variable because a callback captures it by reference to kill the
    // sequence that is running it.
    eng::Sequence seq = tweens.CreateSequence();
    seq.Insert(0, inner)
        .InsertCallback(0.25f,
                        [&] {
                            heard.push_back("first");
                            seq.Kill();
                        })
        .InsertCallback(0.25f, [&] { heard.push_back("same time, after"); })
        .InsertCallback(0.5f, [&] { heard.push_back("later"); })
        .OnComplete([&] { heard.push_back("complete"); })
        .OnKill([&] { heard.push_back("kill"); });
    inner.OnComplete([&] { heard.push_back("inner"); });
    // A single step spans the whole timeline, yet everything stops at 0.25 s, where value is 10 *
    // 0.25 = 2.5. The second callback at that same time is dropped, no completion is reported for
    // the sequence or the inner tween, and just OnKill still runs.
    tw.Step(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "kill"}));
    EXPECT_NEAR(value, 2.5f, 1e-3);
    EXPECT_FALSE(inner.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, RefusedAdditionsLeaveTheSequenceAsItWas) {
    eng::LogCapture log;
    eng::Sequence seq = tweens.CreateSequence().Append(Value(1, 1));
    eng::Tween running = Value(2, 1);
    eng::Sequence other = tweens.CreateSequence();
    eng::Tween taken = Value(3, 1);
    other.Append(taken);
    tw.StepFrames(1);  // `running`, `seq` and `other` start
    // Made after the step, so it has not started and its endless loops are the ground for refusing
    // it.
    eng::Tween forever = Value(4, 1).SetLoops(-1);

    struct Case {
        const char* why;
        std::function<void()> add;
    };
    // Also made after the step, so fresh can still take additions and each refusal on it comes
    // from what is added. The child allows a try at a cycle through a nested sequence, not just a
    // direct one.
    eng::Sequence fresh = tweens.CreateSequence().Append(Value(5, 1));
    eng::Sequence child = tweens.CreateSequence();
    fresh.Append(child);
    const std::vector<Case> cases{
        {"already started", [&] { fresh.Append(running); }},
        {"already in a sequence", [&] { fresh.Append(taken); }},
        {"loops for ever", [&] { fresh.Append(forever); }},
        {"contain itself", [&] { fresh.Append(fresh); }},
        {"contain itself", [&] { child.Append(fresh); }},
        {"sequence has already started", [&] { seq.Append(Value(6, 1)); }},
    };
    for (const Case& c : cases) {
        // Cleared for each row so that an earlier message cannot satisfy the check, which matters
        // for the two rows that expect the same text.
        log.Clear();
        c.add();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.why)) << c.why;
    }
    EXPECT_FLOAT_EQ(fresh.Duration(), 1);
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    EXPECT_TRUE(forever.IsActive()) << "a refused tween still runs on its own";
}

TEST_F(TweenFixture, NestedSequencesReplayWithTheirParent) {
    std::vector<long long> innerCalls;
    eng::Sequence inner = tweens.CreateSequence().AppendInterval(0.25f).AppendCallback(
        [&] { innerCalls.push_back(Frame()); });
    eng::Sequence outer = tweens.CreateSequence().AppendInterval(0.5f).Append(inner).SetLoops(2);
    // Passing false leaves the loops out: 0.5 s of interval plus 0.25 s of inner sequence. The
    // inner callback sits at the end of each pass, so it fires at 0.75 s (frame 45) and 1.5 s
    // (frame 90).
    EXPECT_FLOAT_EQ(outer.Duration(false), 0.75f);
    tw.Step(2);
    EXPECT_EQ(innerCalls, (std::vector<long long>{45, 90}));
    EXPECT_FALSE(outer.IsActive());
}

TEST_F(TweenFixture, AYoyoSequencePlaysALoopingInnerSequenceBackAndForth) {
    int innerCalls = 0, completed = 0;
    float w = 0;
    eng::Sequence inner = tweens.CreateSequence()
                              .Append(Value(10, 0.5f))
                              .InsertCallback(0.25f, [&] { ++innerCalls; })
                              .SetLoops(2);
    tweens.CreateSequence()
        .Append(inner)
        .Append(tweens.To<float>([&] { return w; }, [&](float v) { w = v; }, 4, 0.5f))
        .SetLoops(3, LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    // Pass length 1.5 s: inner 0..1 (two 0.5 s loops), then w.
    struct Probe {
        double at;  // seconds since the start
        float value, w;
    };
    double now = 0;
    // Each step covers the difference from the previous probe. The second pass runs backwards, so
    // 1.75 s stands for position 1.25 s, where w is half of 4; 2.25 s stands for 0.75 s and 2.75 s
    // for 0.25 s, each the middle of an inner loop. At 3.25 s the third pass is 0.25 s in and
    // going forward again.
    for (const Probe p : {Probe{0.75, 5, 0}, Probe{1.75, 10, 2}, Probe{2.25, 5, 0},
                          Probe{2.75, 5, 0}, Probe{3.25, 5, 0}}) {
        tw.Step(p.at - now);
        now = p.at;
        EXPECT_NEAR(value, p.value, 1e-3) << p.at;
        EXPECT_NEAR(w, p.w, 1e-3) << p.at;
    }
    EXPECT_EQ(innerCalls, 3) << "two in the first pass, none going back, one so far in the third";
    // The third pass ends at 4.5 s going forward, so both floats finish at their end values, and
    // the second inner loop adds the fourth call.
    tw.Step(2);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FLOAT_EQ(w, 4);
    EXPECT_EQ(innerCalls, 4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, RealTimeSequencePlaysWhileTheGameIsFrozen) {
    bool handedBack = false;
    tweens.CreateSequence()
        .Insert(0, Value(1, 0.2f))
        .AppendInterval(0.1f)
        .SetUpdate(true)
        .OnComplete([&] { handedBack = true; });
    // Scaled game time now stands still, but SetUpdate(true) has put the sequence on real time, so
    // its 0.2 s tween and 0.1 s interval finish within the next step.
    tw.Time().SetTimeScale(0);
    tw.Step(0.3);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_TRUE(handedBack);
}

TEST_F(TweenFixture, CompletingASequenceRunsWhatIsLeftOnce) {
    float later = 3;
    std::vector<std::string> heard;
    eng::Sequence seq =
        tweens.CreateSequence()
            .Append(Value(1, 0.5f))
            .InsertCallback(0.1f, [&] { heard.push_back("early"); })
            .Append(tweens.To<float>([&] { return later; }, [&](float v) { later = v; }, 6, 1))
            .InsertCallback(1.0f, [&] { heard.push_back("late"); })
            .OnComplete([&] { heard.push_back("complete"); });
    tw.Step(0.25);
    // Called at 0.25 s, with the first tween halfway and "early" already heard. Both tweens jump
    // to their end values, including the one not yet reached, and "late" runs before the
    // completion callback; "early" is not repeated.
    seq.Complete();
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_FLOAT_EQ(later, 6);
    EXPECT_EQ(heard, (std::vector<std::string>{"early", "late", "complete"}));
    tw.Step(2);
    EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
