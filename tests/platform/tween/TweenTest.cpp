/*
 * Pins down how tweens behave when time is stepped by hand at 60 frames a second: when the start
 * value is read, what loops, delays and eases do to it, and when callbacks run. The tests share
 * the fixture's value, which Value(end, duration) animates, and its service, tweens; tweens on
 * other variables bring their own getter and setter. A test builds a tween, advances with Step or
 * StepFrames, then compares values and callback counts. One group calls back into the service
 * during a tick, where order matters most.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/tween/TransformTweens.h"

namespace {

using eng::Ease;
using eng::LoopType;

TEST_F(TweenFixture, RunsFromTheValueAtItsStartToTheEndAndCompletesOnce) {
    int completed = 0, killed = 0;
    eng::Tween t = Value(10, 1).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    value = 2;  // changed after creation, before the first tick: this is the start value
    EXPECT_EQ(tw.World().GetSystem<eng::TweenService>(), &tweens);
    EXPECT_FLOAT_EQ(t.Duration(), 1);

    // The start is 2, so half of the second gives 2 + (10 - 2) * 0.5 = 6. Had the start been read
    // at creation, when value was 0, this would be 5.
    tw.Step(0.5);
    EXPECT_NEAR(value, 6, 1e-4);
    EXPECT_TRUE(t.IsPlaying());
    tw.StepFrames(29);
    EXPECT_EQ(completed, 0) << "one frame short of a second";
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(value, 10) << "ends exactly on its end value, on frame 60";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0u);
    // A further second shows that a finished tween is gone from the service and cannot complete a
    // second time.
    tw.Step(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, RealTimeTweenPlaysAtTimeScaleZeroAndGameTimeTweenWaits) {
    float real = 0;
    // SetUpdate(true) puts this tween on real time. The one made by Value below keeps the default,
    // game time, so the two run side by side under the same time scale.
    tweens.To<float>([&] { return real; }, [&](float v) { real = v; }, 1, 1).SetUpdate(true);
    Value(1, 1);
    tw.Time().SetTimeScale(0);
    tw.Step(0.5);
    EXPECT_NEAR(real, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(value, 0);

    // The real-time tween has already used 0.5 s, so another second takes it past its end and it
    // must stop at exactly 1. The game-time tween starts from nothing and gets 1 s * 0.5 = half
    // its duration.
    tw.Time().SetTimeScale(0.5f);
    tw.Step(1);
    EXPECT_FLOAT_EQ(real, 1);
    EXPECT_NEAR(value, 0.5f, 1e-4) << "game time runs at half speed";
}

TEST_F(TweenFixture, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    int started = 0;
    Value(10, 0.5f).SetDelay(0.5f).OnStart([&] { ++started; });
    tw.Step(0.25);
    value = 4;  // moved by something else during the delay
    // This is 0.45 s in all, still inside the 0.5 s delay. The tween must neither start nor write,
    // or it would overwrite the 4 set from outside.
    tw.Step(0.2);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(value, 4);
    tw.Step(0.3);  // 0.75 s: half way from 4, the value when the delay ended
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(value, 7, 1e-3);
    tw.Step(0.25);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(started, 1);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // A quarter into the second pass: Restart is on its way up again at 2.5, while Yoyo has come
    // down from 10 to 7.5.
    float at1_25;  // value 1.25 s in (0 → 10 over 1 s per pass)
    // The value left at the end depends on the direction of the last pass: an even number of Yoyo
    // passes ends at 0, an odd number at 10.
    float last;
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, RestartJumpsBackAndYoyoPlaysBack) {
    const LoopCase& c = GetParam();
    int completed = 0;
    eng::Tween t = Value(10, 1).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    // Duration covers the whole run, not one pass: two loops of 1 s report 2.
    EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
    tw.Step(1.25);
    EXPECT_NEAR(value, c.at1_25, 1e-3);
    // Runs half a second past the end whatever the loop count, e.g. 2 - 1.25 + 0.5 = 1.25 s more
    // for two loops. The surplus shows that no extra pass begins and that OnComplete runs once for
    // the whole tween, not once per pass.
    tw.Step(c.loops - 1.25 + 0.5);
    EXPECT_FLOAT_EQ(value, c.last);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoops,
                         ::testing::Values(LoopCase{"Restart2", LoopType::Restart, 2, 2.5f, 10},
                                           LoopCase{"Yoyo2", LoopType::Yoyo, 2, 7.5f, 0},
                                           LoopCase{"Yoyo3", LoopType::Yoyo, 3, 7.5f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenFixture, InfiniteLoopsRunUntilKilledById) {
    int completed = 0, killed = 0, updates = 0;
    Value(10, 0.5f)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId("bob")
        .OnUpdate([&] { ++updates; })
        .OnComplete([&] { ++completed; })
        .OnKill([&] { ++killed; });
    // The second tween has an empty setter and exists to hold a number as its id, so the test can
    // tell that killing by one id leaves the other alone.
    tweens.Float(0, 1, 0.5f, {}).SetId(7).SetLoops(-1);
    tw.Step(10.25);
    EXPECT_TRUE(tweens.IsPlaying("bob"));
    EXPECT_TRUE(tweens.IsPlaying(7));
    EXPECT_FALSE(tweens.IsPlaying("other"));

    // Kill returns how many tweens it ended, which is why the repeated call at the end of the test
    // expects 0.
    EXPECT_EQ(tweens.Kill("bob"), 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(tweens.IsPlaying("bob"));
    EXPECT_TRUE(tweens.IsPlaying(7)) << "another id is left alone";
    const int updatesAtKill = updates;
    // Neither updates nor completion may follow a plain kill; the counter is compared with its
    // value at the kill because OnUpdate had been running until then.
    tw.Step(1);
    EXPECT_EQ(updates, updatesAtKill);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(tweens.Kill("bob"), 0);
}

TEST_F(TweenFixture, KillWithCompleteEndsAnInfiniteTweenAtTheEndOfItsPass) {
    int completed = 0;
    Value(10, 1).SetLoops(-1, LoopType::Yoyo).SetId(0).OnComplete([&] { ++completed; });
    tw.Step(1.5);  // half way back
    EXPECT_NEAR(value, 5, 1e-3);
    // An endless tween has no last pass to jump to, so completing it finishes the pass it is in.
    // At 1.5 s that is the second, backward one, whose end is 0 and not 10.
    EXPECT_EQ(tweens.Kill(0, true), 1);
    EXPECT_FLOAT_EQ(value, 0) << "the backward pass ends at the start value";
    EXPECT_EQ(completed, 1);
    tw.Step(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, ZeroDurationLandsOnTheNextTickAndCompletesOnce) {
    int completed = 0;
    // A duration of zero must not be divided by or finish inside the call that creates the tween;
    // the caller still gets the chance to chain options such as OnComplete.
    Value(3, 0).OnComplete([&] { ++completed; });
    EXPECT_FLOAT_EQ(value, 0) << "nothing happens before the service ticks";
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(value, 3);
    EXPECT_EQ(completed, 1);
    tw.StepFrames(3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenFixture, CustomEasesShapeTheValue) {
    // Up to the end value at half time and back down to the start (a key curve).
    Value(10, 1).SetEase(eng::EaseCurve{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    float cubic = 0;
    // A function works as an ease too: at half time 0.5 * 0.5 * 0.5 = 0.125, and 0.125 of 8 is 1.
    tweens.To<float>([&] { return cubic; }, [&](float v) { cubic = v; }, 8, 1).SetEase([](float t) {
        return t * t * t;
    });
    tw.Step(0.5);
    EXPECT_NEAR(value, 10, 1e-3);
    EXPECT_NEAR(cubic, 1, 1e-3);
    tw.Step(0.5);
    // The last value comes from the ease at its end, not from the end value as such. The curve's
    // last key is 0, so this tween finishes on its start value, while the cubic ends at 1 and
    // reaches 8.
    EXPECT_FLOAT_EQ(value, 0);
    EXPECT_FLOAT_EQ(cubic, 8);
}

TEST_F(TweenFixture, HandleControlsPauseRestartAndComplete) {
    int started = 0, completed = 0;
    eng::Tween t = Value(10, 1).OnStart([&] { ++started; }).OnComplete([&] { ++completed; });
    tw.Step(0.5);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Time spent paused does not count: 0.5 s before the pause and 0.25 s after it give 7.5,
    // although 1.75 s have gone by.
    tw.Step(1);
    EXPECT_NEAR(value, 5, 1e-3);
    t.Play();
    tw.Step(0.25);
    EXPECT_NEAR(value, 7.5f, 1e-3);

    // Restart writes the start value itself instead of waiting for a tick, and keeps the start
    // value read the first time, so OnStart does not run again.
    t.Restart();
    EXPECT_FLOAT_EQ(value, 0) << "back on the start value at once";
    tw.Step(0.5);
    EXPECT_NEAR(value, 5, 1e-3);
    EXPECT_EQ(started, 1) << "restarting does not start it again";

    // Complete also acts at once outside a tick: it writes the end value and calls OnComplete
    // before returning.
    t.Complete();
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    // A dead handle is harmless.
    t.Complete();
    t.Restart();
    t.Kill(true);
    t.Pause();
    // Option setters on a dead handle still return something to chain on, and the OnComplete given
    // here must not run, now or later.
    t.SetLoops(3).SetEase(Ease::OutBack).OnComplete([&] { ++completed; });
    tw.Step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_FALSE(eng::Tween{}.IsActive());
}

TEST_F(TweenFixture, OptionsAreFixedOnceStartedAndBadOnesFallBack) {
    eng::LogCapture log;
    // Zero loops makes no sense as a count, so it is replaced by a single pass with a warning; the
    // duration of 1 shows the replacement.
    eng::Tween t = Value(10, 1).SetLoops(0);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "loops"));
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    // One tick is enough to start the tween, and from then on its options are locked. The log is
    // cleared so that the next check cannot match an earlier warning.
    tw.StepFrames(1);
    log.Clear();
    t.SetLoops(5).SetDelay(2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "already started"));
    EXPECT_FLOAT_EQ(t.Duration(), 1);
    // With the late SetDelay(2) or SetLoops(5) in force the tween would still be running after
    // this second.
    tw.Step(1);
    EXPECT_FALSE(t.IsActive());

    Value(1, -2);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "duration"));
}

// --- callbacks that reach back into the service

TEST_F(TweenFixture, ATweenMayKillItselfFromItsOwnCallbacks) {
    int updates = 0, completed = 0, killed = 0;
    eng::Tween fromUpdate = Value(10, 1);
    // The handle is stored first and the callbacks are added afterwards, because the lambda
    // captures the variable by reference and needs it to hold this tween when it runs.
    fromUpdate
        .OnUpdate([&] {
            if (++updates == 3)
                fromUpdate.Kill();
        })
        .OnComplete([&] { ++completed; })
        .OnKill([&] { ++killed; });

    int otherCompleted = 0, otherKilled = 0;
    float other = 0;
    eng::Tween fromComplete =
        tweens.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 0.1f);
    // Killing a tween that is already completing must not end it twice, so OnKill is still
    // expected once.
    fromComplete
        .OnComplete([&] {
            ++otherCompleted;
            fromComplete.Kill();
        })
        .OnKill([&] { ++otherKilled; });

    tw.Step(2);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completed, 0) << "a killed tween never calls back";
    EXPECT_EQ(killed, 1);
    // Three ticks of 1/60 s move the value 3/60 of the way to 10, which is 0.5.
    EXPECT_NEAR(value, 0.5f, 1e-3) << "stopped where it was at the third tick";
    EXPECT_EQ(otherCompleted, 1);
    EXPECT_EQ(otherKilled, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, CompletingOrRestartingItselfFromACallbackWaitsForTheStepToEnd) {
    int completed = 0, updates = 0;
    eng::Tween t = Value(10, 1);
    // Complete is called from inside the tween's own update. It is held back until that step is
    // over, then runs one more step on the end value, which calls OnUpdate again; the nested
    // Complete there must not start another round.
    t.OnUpdate([&] {
         ++updates;
         t.Complete();
     }).OnComplete([&] { ++completed; });
    int restarts = 0;
    float bounce = 0;
    eng::Tween r = tweens.To<float>([&] { return bounce; }, [&](float v) { bounce = v; }, 1, 0.5f);
    r.OnComplete([&] { ++restarts; });
    r.OnUpdate([&] {
        // The counter doubles as a guard, so the restart is asked for once. At 14 frames bounce is
        // 14/30, about 0.467, the first value above 0.45.
        if (bounce > 0.45f && restarts == 0) {
            ++restarts;
            r.Restart();
        }
    });
    tw.StepFrames(1);
    EXPECT_FLOAT_EQ(value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(updates, 2) << "its own step, then the one that completes it";
    // Stops on the very frame that asked for the restart, so the check below sees the value
    // straight after it. The limit of 60 keeps a failure from looping forever.
    for (int i = 0; i < 60 && restarts == 0; ++i)
        tw.StepFrames(1);
    EXPECT_EQ(restarts, 1);
    EXPECT_FLOAT_EQ(bounce, 0) << "restarted right after the step that asked";
    tw.Step(0.5);
    // The second count comes from OnComplete, after the full 0.5 s that follow the restart.
    EXPECT_EQ(restarts, 2);
    EXPECT_FLOAT_EQ(bounce, 1);
}

TEST_F(TweenFixture, CallbacksMayCreateAndKillOthersAndOrderIsCreationOrder) {
    std::vector<std::string> order;
    // Both handles are declared before the first tween because its OnComplete captures them by
    // reference, and later is only assigned afterwards.
    eng::Tween later;
    eng::Tween chained;
    float a = 0, b = 0;
    tweens.To<float>([&] { return a; }, [&](float v) { a = v; }, 1, 0.5f)
        .OnUpdate([&] { order.push_back("a"); })
        .OnComplete([&] {
            later.Kill();
            chained = tweens.To<float>([&] { return b; }, [&](float v) { b = v; }, 1, 1);
        });
    later = Value(1, 5).OnUpdate([&] { order.push_back("later"); });
    tw.StepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "later"}));

    order.clear();
    tw.StepFrames(29);  // "a" completes on its 30th tick and kills "later" before it moves again
    // On that tick OnUpdate adds "a" before OnComplete kills the other tween, so nothing may
    // follow it in the list. This rests on tweens being stepped in the order they were created.
    EXPECT_EQ(order.back(), "a");
    EXPECT_FALSE(later.IsActive());
    EXPECT_TRUE(chained.IsActive());
    EXPECT_FLOAT_EQ(b, 0) << "a tween made during a tick first moves on the next";
    tw.StepFrames(1);
    EXPECT_GT(b, 0);
}

// --- value kinds, numbers and transforms

TEST_F(TweenFixture, ColourBlinksBackAndForthAndEndsWhereItBegan) {
    // The danger sign: transparent black to white, four passes back and forth, 2 s in all.
    eng::Color colour{0, 0, 0, 0};
    int completed = 0;
    long long completedAt = -1;
    tweens
        .To<eng::Color>([&] { return colour; }, [&](eng::Color c) { colour = c; },
                        eng::Color{1, 1, 1, 1}, 0.5f)
        .SetLoops(4, LoopType::Yoyo)
        .OnComplete([&] {
            ++completed;
            completedAt = Frame();
        });
    tw.Step(0.25);
    EXPECT_NEAR(colour.r, 0.5f, 1e-3);
    EXPECT_NEAR(colour.a, 0.5f, 1e-3);
    // The second pass runs from 0.5 s to 1 s, so 0.75 s is half way down again. The channels move
    // together, and checking different ones covers more than one of them.
    tw.Step(0.5);  // 0.75 s: on the way back
    EXPECT_NEAR(colour.g, 0.5f, 1e-3);
    tw.Step(1.25);
    EXPECT_EQ(colour, (eng::Color{0, 0, 0, 0}));
    EXPECT_EQ(completed, 1);
    // Four passes of 0.5 s are 2 s, or 120 frames: no frame may be lost or gained where one pass
    // turns into the next.
    EXPECT_EQ(completedAt, 120);
}

TEST_F(TweenFixture, RelativeEndIsAnOffsetFromTheStart) {
    eng::Vector2 v{1, 1};
    tweens.To<eng::Vector2>([&] { return v; }, [&](eng::Vector2 x) { v = x; }, {0, 25}, 1)
        .SetRelative();
    // The start is read on the first tick, so the offset {0, 25} is added to {3, 5}. Added to the
    // value at creation it would end at {1, 26}.
    v = {3, 5};
    tw.Step(1);
    EXPECT_EQ(v, (eng::Vector2{3, 30}));
}

TEST_F(TweenFixture, NumberCountersAndDelayedCalls) {
    std::vector<int> counted;
    tweens.Int(0, 100, 1, [&](int v) { counted.push_back(v); });
    float f = -1;
    tweens.Float(2, 4, 0.5f, [&](float v) { f = v; });
    int calls = 0;
    eng::Tween call = tweens.DelayedCall(0.5f, [&] { ++calls; });
    tw.Step(0.25);
    EXPECT_NEAR(f, 3, 1e-3);
    EXPECT_EQ(calls, 0);
    tw.Step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());
    EXPECT_FLOAT_EQ(f, 4);
    // The setter runs once on each of the 60 ticks of its second and not during the remaining 0.25
    // s.
    ASSERT_EQ(counted.size(), 60u);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    EXPECT_EQ(counted.back(), 100);
}

TEST_F(TweenFixture, TransformBuildersMoveScaleAndRotateTheirObject) {
    eng::GameObject& parent = tw.World().CreateGameObject("parent");
    parent.transform().localPosition = {10, 0, 0};
    eng::GameObject& go = tw.World().CreateGameObject("child", &parent.transform());
    eng::Transform& t = go.transform();

    // The target is in world space. With the parent at x = 10, reaching 12 means a local x of 2,
    // which the checks below compare separately.
    eng::TransformTweens::Move(t, {12, 4, 0}, 1);
    eng::TransformTweens::Scale(t, 2, 1);
    eng::TransformTweens::RotateZ(t, 90, 1);
    tw.Step(1);
    EXPECT_FLOAT_EQ(t.Position().x, 12);
    EXPECT_FLOAT_EQ(t.Position().y, 4);
    EXPECT_FLOAT_EQ(t.localPosition.x, 2) << "a world move goes through the parent";
    EXPECT_EQ(t.localScale, (eng::Vector3{2, 2, 2}));
    EXPECT_FLOAT_EQ(t.localRotation, 90);

    // Single-axis moves leave the other axis to its own tween.
    eng::TransformTweens::LocalMoveX(t, 0, 0.5f);
    // Two tweens now write the same position in overlapping time. Each may change just its own
    // axis, or the last one to run would undo the other.
    eng::TransformTweens::MoveY(t, -6, 0.5f);
    tw.Step(0.5);
    EXPECT_FLOAT_EQ(t.localPosition.x, 0);
    EXPECT_FLOAT_EQ(t.Position().y, -6);
}

TEST_F(TweenFixture, PopupScaleOvershootsOnRealTimeWhilePaused) {
    eng::Transform& body = tw.World().CreateGameObject("body").transform();
    body.localScale = eng::Vector3::Zero();
    bool animating = true;
    eng::TransformTweens::Scale(body, eng::Vector3::One(), 0.5f)
        .SetEase(Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([&] { animating = false; });
    tw.Time().SetTimeScale(0);
    float peak = 0;
    // Steps frame by frame because the overshoot shows only on the way; after one long step the
    // scale would already be back at 1. Thirty frames are the tween's 0.5 s.
    for (int i = 0; i < 30; ++i) {
        tw.StepFrames(1);
        peak = std::max(peak, body.localScale.x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_EQ(body.localScale, eng::Vector3::One());
    EXPECT_FALSE(animating);
}

}  // namespace
