/*
 * Checks how tweens end when what they depend on goes away: a destroyed target object, a scene
 * replaced by another, or the whole world. The tests start tweens, let some frames pass, remove
 * the object, scene or world, and then look at the active state, the values reached and the
 * callback counts. A tween ended this way runs neither its completion nor its kill callback.
 * Tweens that belong to a surviving object or are marked persistent carry on.
 */
#include <gtest/gtest.h>

#include <memory>

#include "TweenFixture.h"
#include "platform/tween/TransformTweens.h"

namespace {

struct Calls {
    int update = 0, complete = 0, kill = 0;
    // The callbacks capture this, so the Calls object must stay in place for as long as the tween
    // may call it.
    void Watch(eng::Tween& t) {
        t.OnUpdate([this] { ++update; }).OnComplete([this] { ++complete; }).OnKill([this] {
            ++kill;
        });
    }
};

TEST_F(TweenFixture, ATweenWhoseTargetIsDestroyedEndsSilently) {
    eng::GameObject& go = tw.World().CreateGameObject("fighter");
    eng::Tween move = eng::TransformTweens::Move(go.transform(), {10, 0, 0}, 1);
    Calls calls;
    calls.Watch(move);
    // A plain value tween may name an owner too.
    eng::Tween owned = Value(5, 1).SetTarget(&go);
    tw.Step(0.5);
    ASSERT_GT(calls.update, 0);
    // Taken just before the destruction, so that an equal count later proves no further update
    // ran.
    const int updates = calls.update;

    tw.World().Destroy(go);
    tw.Step(1);
    EXPECT_EQ(calls.update, updates) << "not even the frame of the Destroy call";
    EXPECT_EQ(calls.complete, 0);
    EXPECT_EQ(calls.kill, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(owned.IsActive());
    // The setter touches only the fixture's float, yet SetTarget ties the tween to the object, so
    // it stopped halfway at 5 * 0.5 = 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenFixture, ASequenceSkipsAChildWhoseTargetIsGoneAndGoesOn) {
    eng::GameObject& gone = tw.World().CreateGameObject("gone");
    eng::GameObject& kept = tw.World().CreateGameObject("kept");
    bool handedBack = false;
    // The sequence's own target is the kept object, so losing the other one ends just the child
    // that moves it. The remaining child still reaches 5 and the sequence completes.
    eng::Sequence seq = tweens.CreateSequence()
                            .SetTarget(&kept)
                            .Insert(0, eng::TransformTweens::MoveX(gone.transform(), 5, 1))
                            .Insert(0, eng::TransformTweens::MoveX(kept.transform(), 5, 1))
                            .OnComplete([&] { handedBack = true; });
    tw.Step(0.5);
    tw.World().Destroy(gone);
    tw.Step(1);
    EXPECT_TRUE(handedBack);
    EXPECT_FLOAT_EQ(kept.transform().Position().x, 5);
    EXPECT_FALSE(seq.IsActive());
}

struct UnloadFixture : TweenFixture {
    void SetUp() override {
        tw.World().RegisterScene("HomeScene", [](eng::World& w) { w.CreateGameObject("home"); });
        tw.World().RegisterScene("GameScene", [](eng::World& w) { w.CreateGameObject("stage"); });
        tw.World().LoadScene("HomeScene");
        // One frame is run after asking for the load, so that the scene's objects exist when a
        // test starts.
        tw.StepFrames(1);
    }
};

TEST_F(UnloadFixture, LoadingASceneCancelsTheTweensOfTheOldOne) {
    eng::GameObject* home = tw.World().Find("home");
    ASSERT_NE(home, nullptr);
    eng::GameObject& loading = tw.World().CreateGameObject("loading");
    // The object survives the scene change, and tweens that target it survive along with it.
    tw.World().DontDestroyOnLoad(loading);

    Calls local;
    eng::Tween ofScene = eng::TransformTweens::MoveX(home->transform(), 10, 5);
    local.Watch(ofScene);
    // With neither a target nor SetPersistent, this number goes with the old scene; keptNumber
    // below differs just by being marked persistent and stays.
    eng::Tween loose = tweens.Float(0, 1, 5, {});
    eng::Tween ofPersistent = eng::TransformTweens::MoveX(loading.transform(), 10, 5);
    eng::Tween keptNumber = tweens.Float(0, 1, 5, {}).SetPersistent();
    // The loading bar's sequence has no target of its own: it belongs to the bar's object.
    float bar = 0;
    eng::Sequence fill =
        tweens.CreateSequence()
            .Append(tweens.To<float>([&] { return bar; }, [&](float v) { bar = v; }, 1, 3)
                        .SetTarget(&loading))
            .InsertCallback(2.5f, [] {});
    tw.Step(0.5);

    tw.World().LoadScene("GameScene");
    tw.StepFrames(1);
    ASSERT_EQ(tw.World().ActiveScene().Name(), "GameScene");
    EXPECT_FALSE(ofScene.IsActive());
    EXPECT_FALSE(loose.IsActive());
    EXPECT_EQ(local.kill, 0) << "cancelled by the scene change without a word";
    EXPECT_EQ(local.complete, 0);
    EXPECT_TRUE(ofPersistent.IsActive());
    EXPECT_TRUE(keptNumber.IsActive());
    EXPECT_TRUE(fill.IsActive());

    // The 30 frames before the load, 1 for the load and 180 here make 211. The 3 s bar tween needs
    // 180 and is done, while the 5 s move needs 300 and stands at about 7.03.
    tw.Step(3);
    EXPECT_FLOAT_EQ(bar, 1);
    EXPECT_NEAR(loading.transform().Position().x, 10.0f * 211 / 300, 1e-3)
        << "kept moving through the load (211 frames of 5 s)";
}

TEST(TweenServiceLifetime, HandlesOutliveTheWorldHarmlessly) {
    // Both handles are declared outside the block so that they outlive the world and its tween
    // service.
    eng::Tween handle;
    eng::Sequence seq;
    {
        TestWorld tw;
        eng::GameObject& go = tw.World().CreateGameObject("thing");
        handle = eng::TransformTweens::Move(go.transform(), {1, 1, 0}, 10).OnKill([] {
            ADD_FAILURE() << "no callback while the world is torn down";
        });
        seq = eng::Tweens(tw.World()).CreateSequence().AppendInterval(5);
        // After 0.5 s neither the 10 s tween nor the 5 s interval is done, so both are still
        // active when the world is destroyed.
        tw.Step(0.5);
    }
    EXPECT_FALSE(handle.IsActive());
    // Calls on handles whose world is gone must do nothing, and Duration then reads 0, not the 5 s
    // the sequence had.
    handle.Kill(true);
    handle.Restart();
    seq.Append(handle);
    seq.Complete();
    EXPECT_FLOAT_EQ(seq.Duration(), 0);
}

}  // namespace
