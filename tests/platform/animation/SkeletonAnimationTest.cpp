/*
 * Drives animated skeletons through a simulated world and checks what game code would observe:
 * playback time, events, bone positions, child objects and trigger contacts. The usual path is to
 * attach the component, give it the tiny rig's data, initialise it, start an animation on track 0
 * and step the world, then compare the result with values worked out by hand from the rig's keys.
 * Initialising comes before the skeleton is used, and followers are spawned before a test looks up
 * a child such as "hand". The follower and hit-area tests repeat their checks with the object
 * mirrored through a negative x scale, using a fresh world for each facing.
 */
#include "platform/animation/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/animation/AnimationTestRig.h"
#include "platform/animation/SkeletonBoneFollower.h"
#include "platform/animation/SkeletonGraphic.h"
#include "platform/animation/SkeletonHitArea.h"
#include "support/TestWorld.h"

namespace eng {
namespace {

// Rig rotations are in degrees, while std::cos and std::sin take radians.
constexpr float kDeg = std::numbers::pi_v<float> / 180;

// Appends a name per trigger entry without merging repeats, so comparing the whole list also
// catches a contact that is reported twice.
class Touches : public Behaviour {
public:
    std::vector<std::string> names;

protected:
    void OnTriggerEnter2D(Collider2D& other) override { names.push_back(other.gameObject().name); }
};

struct SkeletonAnimationTest : ::testing::Test {
    TestWorld tw;
    // Parsed anew for each test, since the fixture is rebuilt, and shared by the components within
    // that test.
    std::shared_ptr<const SkeletonData> data = test::TinyRig();

    // A fighter-like object: the component set up as the game does it.
    SkeletonAnimation& MakeFighter(const char* name, Vector3 at, float facing) {
        // Facing is carried by the sign of the x scale, so -1 mirrors the fighter and whatever
        // hangs under it.
        GameObject& go = tw.World().CreateGameObject(name);
        go.transform().localPosition = at;
        go.transform().localScale = {facing, 1, 1};
        auto& anim = go.AddComponent<SkeletonAnimation>();
        anim.SetSkeletonData(data);
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function
        // returning void.
        EXPECT_TRUE(anim.Initialize(false));
        EXPECT_TRUE(anim.GetSkeleton()->SetSkin("normal"));
        anim.GetSkeleton()->SetSlotsToSetupPose();
        return anim;
    }
};

TEST_F(SkeletonAnimationTest, GameTimeTimesGlobalSpeedDrivesTheSkeleton) {
    SkeletonAnimation& anim = MakeFighter("fighter", {}, 1);
    std::vector<float> steps;
    TrackEntry* idle = anim.State().SetAnimation(0, "Idle", true);
    idle->Event = [&](TrackEntry& e, const AnimationEvent&) { steps.push_back(e.TrackTime()); };
    // Half a second lands on Idle's 90 degree peak and passes the "step" at 0.25 but not the one
    // at 0.75, hence one event.
    tw.Step(0.5);
    EXPECT_NEAR(idle->TrackTime(), 0.5f, 1e-4);
    EXPECT_NEAR(anim.GetSkeleton()->FindBone("arm")->local.rotation, 90, 0.1);
    EXPECT_EQ(steps.size(), 1u);

    // Frozen by the opponent's skill: the pose, events and completions all wait.
    anim.TimeScale = 0;
    const float frozen = anim.GetSkeleton()->FindBone("arm")->local.rotation;
    // Three seconds would be three whole loops if time leaked through, adding six events, so the
    // event count catches what an unchanged pose could hide.
    tw.Step(3);
    EXPECT_NEAR(idle->TrackTime(), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(anim.GetSkeleton()->FindBone("arm")->local.rotation, frozen);
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_FALSE(idle->IsComplete());

    anim.TimeScale = 1;
    // 0.5 + 0.55 = 1.05, which passes the second "step" at 0.75 and the end of the loop at 1 with
    // a little to spare for rounding.
    tw.Step(0.55);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_TRUE(idle->IsComplete());

    // A paused game stops fighters but not the hero shown in a menu.
    GameObject& menu = tw.World().CreateGameObject("menu hero");
    auto& graphic = menu.AddComponent<SkeletonGraphic>();
    graphic.SetSkeletonData(data);
    ASSERT_TRUE(graphic.Initialize(false));
    TrackEntry* shown = graphic.State().SetAnimation(0, "Idle", true);
    // Stops world time rather than one component's own TimeScale; the graphic is expected to
    // advance a full second regardless.
    tw.Time().SetTimeScale(0);
    const float before = idle->TrackTime();
    tw.Step(1);
    EXPECT_FLOAT_EQ(idle->TrackTime(), before);
    EXPECT_NEAR(shown->TrackTime(), 1, 1e-3);
}

TEST_F(SkeletonAnimationTest, EndFiresOnceWhenTheObjectIsDestroyed) {
    SkeletonAnimation& anim = MakeFighter("fighter", {}, 1);
    auto& sibling = anim.gameObject().AddComponent<Touches>();
    int ends = 0;
    // The handler starts another animation while the object is being torn down, to check that this
    // neither fails nor makes Idle's End run again.
    anim.State().SetAnimation(0, "Idle", true)->End = [&](TrackEntry&) {
        ++ends;
        sibling.names.push_back("ended");  // siblings are still alive during OnDestroy
        anim.State().SetAnimation(0, "Spin", false);
    };
    tw.StepFrames(2);
    tw.World().Destroy(anim.gameObject());
    // Destruction is deferred: nothing has ended right after the call, and End arrives during the
    // frames that follow.
    EXPECT_EQ(ends, 0);
    tw.StepFrames(2);
    EXPECT_EQ(ends, 1);
}

TEST_F(SkeletonAnimationTest, ReinitialisingEndsTheEntriesAndRebuildsForTheNewData) {
    SkeletonAnimation& anim = MakeFighter("fighter", {}, 1);
    // Spawned from the first rig on purpose, so that the "hand" follower has to survive the
    // skeleton being replaced.
    anim.SpawnBoneFollowers();
    int ends = 0;
    anim.State().SetAnimation(0, "Idle", true)->End = [&](TrackEntry&) { ++ends; };
    EXPECT_TRUE(anim.Initialize(false));  // same data: kept
    EXPECT_EQ(ends, 0);

    // Here the hand sits at x 4 directly under the root, against x 2 in the tiny rig, so the
    // position checked below shows which rig is being followed.
    auto other = SkeletonData::Parse(R"({"bones": [{"name": "root"}, {"name": "hand",
        "parent": "root", "x": 4}], "animations": [{"name": "Idle", "duration": 1}]})",
                                     "Other");
    anim.SetSkeletonData(other);
    // Passing true forces the rebuild, which ends the running entry within the call and leaves
    // track 0 empty.
    ASSERT_TRUE(anim.Initialize(true));
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(anim.GetSkeleton()->Bones().size(), 2u);
    EXPECT_EQ(anim.State().GetCurrent(0), nullptr);
    ASSERT_NE(anim.State().SetAnimation(0, "Idle", true), nullptr);
    tw.StepFrames(1);
    // The old "hand" follower now follows the new rig's hand.
    EXPECT_NEAR(anim.transform().Find("hand")->Position().x, 4, 1e-5);

    GameObject& bare = tw.World().CreateGameObject("bare");
    auto& none = bare.AddComponent<SkeletonAnimation>();
    LogCapture log;
    // Without data, initialising logs an error and returns false, yet the component stays
    // callable: spawning gives an empty list and SetAnimation gives null.
    EXPECT_FALSE(none.Initialize(false));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no skeleton data"));
    EXPECT_TRUE(none.SpawnBoneFollowers().empty());
    EXPECT_EQ(none.State().SetAnimation(0, "Idle", true), nullptr);
}

TEST_F(SkeletonAnimationTest, FollowersAreChildrenNamedAfterTheirBones) {
    // Built from a template like the fighter: components wake once it is complete.
    GameObject& fighter = tw.World().Instantiate(
        [this](GameObject& go) {
            go.layer = 9;
            go.AddComponent<SkeletonAnimation>().SetSkeletonData(data);
        },
        "fighter");
    auto* anim = fighter.GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(anim->IsValid());  // initialised on Awake
    const std::vector<GameObject*> created = anim->SpawnBoneFollowers();
    EXPECT_EQ(created.size(), 4u);
    Transform* hand = fighter.transform().Find("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->gameObject().layer, 9);
    // Body y 1 plus arm y 1 puts the arm at (0, 2), and the hand lies 2 along the unrotated arm,
    // giving (2, 2).
    EXPECT_NEAR(hand->Position().x, 2, 1e-5);
    EXPECT_NEAR(hand->Position().y, 2, 1e-5);
    // The bones already have followers, so a second call creates none and the child count stays at
    // four.
    EXPECT_TRUE(anim->SpawnBoneFollowers().empty());
    EXPECT_EQ(fighter.transform().ChildCount(), 4);

    // A follower named after a bone the rig lacks stays put, with one warning.
    GameObject& stray = tw.World().CreateGameObject("stray", &fighter.transform());
    stray.transform().localPosition = {7, 7, 0};
    LogCapture log;
    auto& follower = stray.AddComponent<SkeletonBoneFollower>();
    follower.boneName = "tail";
    tw.StepFrames(3);
    EXPECT_FALSE(follower.IsFollowing());
    EXPECT_FLOAT_EQ(stray.transform().localPosition.x, 7);
    // One entry after three frames shows that the warning is not repeated per frame.
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no bone 'tail'"));
}

TEST_F(SkeletonAnimationTest, BoneFollowerTracksARotatingBoneFacingEitherWay) {
    for (float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        TestWorld local;
        GameObject& go = local.World().CreateGameObject("fighter");
        go.transform().localPosition = {5, -6, 0};
        go.transform().localScale = {facing, 1, 1};
        auto& anim = go.AddComponent<SkeletonAnimation>();
        anim.SetSkeletonData(data);
        ASSERT_TRUE(anim.Initialize(false));
        anim.SpawnBoneFollowers();
        Transform* hand = go.transform().Find("hand");
        ASSERT_NE(hand, nullptr);
        // Something carried in the hand, one unit along the forearm.
        GameObject& muzzle = local.World().CreateGameObject("muzzle", hand);
        // Adds to the hand's own distance of 2, so the muzzle circles the arm's root at radius 3
        // and would expose a follower that copied position but not rotation.
        muzzle.transform().localPosition = {1, 0, 0};

        TrackEntry* spin = anim.State().SetAnimation(0, "Spin", true);
        for (int frame = 0; frame < 50; ++frame) {
            local.StepFrames(1);
            // Spin's quarter keys make a steady 360 degrees per second: at 0.25 s theta is 90,
            // which puts the hand at (5, -2) and the muzzle at (5, -1).
            const float theta = 360 * spin->AnimationTime();
            const float c = std::cos(theta * kDeg), s = std::sin(theta * kDeg);
            // arm at (0, 2) in skeleton space, hand 2 along it.
            EXPECT_NEAR(hand->Position().x, 5 + facing * 2 * c, 1e-3) << frame;
            EXPECT_NEAR(hand->Position().y, -6 + 2 + 2 * s, 1e-3) << frame;
            EXPECT_NEAR(muzzle.transform().Position().x, 5 + facing * 3 * c, 1e-3) << frame;
            EXPECT_NEAR(muzzle.transform().Position().y, -6 + 2 + 3 * s, 1e-3) << frame;
            // Mirroring reverses the turn, hence facing * theta. The remainder wraps the
            // difference to within 180 degrees, so 359.99 and 0 count as close.
            const float turn = std::remainder(hand->Rotation() - facing * theta, 360.0f);
            EXPECT_NEAR(turn, 0, 1e-2) << frame;
        }
    }
}

// The attack keys the fist's bounding box from 0.2 s to 0.3 s; the hand's follower carries the
// hit area, which must be live exactly then and land where the fist is, whichever way the
// fighter faces.
TEST_F(SkeletonAnimationTest, HitAreaIsOnOnlyDuringTheStrikingFramesAndTriggers) {
    for (float facing : {1.0f, -1.0f}) {
        SCOPED_TRACE(facing);
        TestWorld local;
        GameObject& go = local.World().CreateGameObject("fighter");
        go.transform().localScale = {facing, 1, 1};
        auto& anim = go.AddComponent<SkeletonAnimation>();
        anim.SetSkeletonData(data);
        ASSERT_TRUE(anim.Initialize(false));
        anim.SpawnBoneFollowers();
        ASSERT_NE(go.transform().Find("hand"), nullptr);
        GameObject& hand = go.transform().Find("hand")->gameObject();
        auto& area = hand.AddComponent<SkeletonHitArea>();
        area.slotName = "fist-hit";
        ASSERT_NE(area.Collider(), nullptr);
        // The slot has no attachment in the setup pose, so the collider starts disabled.
        EXPECT_FALSE(area.Collider()->enabled);

        // Mirrors x with the fighter so both facings meet the same layout. The explicit return
        // type keeps a reference; plain deduction would try to return a copy.
        auto make = [&](const char* name, Vector2 at) -> Touches& {
            GameObject& d = local.World().CreateGameObject(name);
            d.transform().localPosition = {facing * at.x, at.y, 0};
            d.AddComponent<BoxCollider2D>().size = {1, 1};
            return d.AddComponent<Touches>();
        };
        // Where the fist swings through while striking, and where it rests before the swing.
        Touches& target = make("target", {1, 4.5f});
        // Centred exactly where the box rests at time 0, hand x 2 plus offset 0.5, so a collider
        // live before the strike would be recorded here.
        Touches& bystander = make("bystander", {2.5f, 2});

        TrackEntry* attack = anim.State().SetAnimation(0, "Attack", false);
        for (int frame = 0; frame < 40; ++frame) {
            local.StepFrames(1);
            const float t = attack->AnimationTime();
            // The window includes 0.2 and excludes 0.3, because the key at 0.3 already clears the
            // attachment.
            EXPECT_EQ(area.Collider()->enabled, t >= 0.2f && t < 0.3f) << t;
            EXPECT_EQ(area.IsShown(), area.Collider()->enabled);
        }
        // A single entry: at 0.2 s the arm is at 72 degrees and the box centre near (1.17, 4.38),
        // already inside the target, and it stays in contact until it is hidden.
        EXPECT_EQ(target.names, (std::vector<std::string>{"hand"}));
        EXPECT_TRUE(bystander.names.empty());

        // At 0.25 s the arm points straight up: the 1 × 0.5 box stands 0.5 wide and 1 tall,
        // centred 2.5 above the arm's root at (0.5, 2).
        anim.TimeScale = 0;
        anim.State().SetAnimation(0, "Attack", false);
        // Advances the state directly, so the component's zero TimeScale doesn't hold it back;
        // Refresh then brings the pose and hit area up to date without a world step.
        anim.State().Update(0.25f);
        anim.Refresh();
        ASSERT_TRUE(area.Collider()->enabled);
        // The x of 0.5 comes from the body, which is halfway through its 0 to 1 slide at 0.25 s.
        EXPECT_NEAR(area.Collider()->WorldCenter().x, facing * 0.5f, 1e-4);
        EXPECT_NEAR(area.Collider()->WorldCenter().y, 4.5f, 1e-4);
        EXPECT_NEAR(area.Collider()->WorldSize().x, 0.5f, 1e-4);
        EXPECT_NEAR(area.Collider()->WorldSize().y, 1, 1e-4);
    }
}

}  // namespace
}  // namespace eng
