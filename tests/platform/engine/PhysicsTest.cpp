/*
 * Places trigger colliders on the x axis, steps the world and checks which OnTriggerEnter2D calls
 * arrive. A Counter on each observed object stores the name of whatever touched it, so a test can
 * check both the partner and the number of contacts. Contacts are found during a step, so moving,
 * muting or reactivating a collider has no visible effect until the world is stepped again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

class Counter : public eng::Behaviour {
public:
    std::vector<std::string> touched;

protected:
    void OnTriggerEnter2D(eng::Collider2D& other) override {
        touched.push_back(other.gameObject().name);
    }
};

struct PhysicsFixture : ::testing::Test {
    TestWorld tw;
    // Boxes are 1 wide and circles have radius 0.5, so two objects made here on the same line
    // overlap when their centres are less than 1 apart.
    eng::GameObject& Make(const char* name, float x, bool circle = false) {
        auto& go = tw.World().CreateGameObject(name);
        go.transform().localPosition = {x, 0, 0};
        if (circle) {
            go.AddComponent<eng::CircleCollider2D>().radius = 0.5f;
        } else {
            go.AddComponent<eng::BoxCollider2D>().size = {1, 1};
        }
        go.AddComponent<Counter>();
        return go;
    }
};

TEST_F(PhysicsFixture, EnterIsReportedOnBothSidesOncePerContactStart) {
    auto& a = Make("a", 0);
    auto& b = Make("b", 0.5f, true);
    // Five frames of unbroken overlap must still give a single entry on each side.
    tw.StepFrames(5);
    EXPECT_EQ(a.GetComponent<Counter>()->touched, (std::vector<std::string>{"b"}));
    EXPECT_EQ(b.GetComponent<Counter>()->touched, (std::vector<std::string>{"a"}));

    b.transform().localPosition = {5, 0, 0};  // apart
    tw.StepFrames(1);
    b.transform().localPosition = {0.5f, 0, 0};  // and back: a new contact
    tw.StepFrames(1);
    EXPECT_EQ(a.GetComponent<Counter>()->touched.size(), 2u);
}

TEST_F(PhysicsFixture, InactiveDisabledOrIgnoredCollidersDoNotTouch) {
    struct Case {
        const char* name;
        std::function<void(eng::GameObject&)> mute;
    };
    const Case cases[] = {
        {"inactive object", [](eng::GameObject& g) { g.SetActive(false); }},
        {"disabled collider",
         [](eng::GameObject& g) { g.GetComponent<eng::Collider2D>()->enabled = false; }},
        {"ignored layers",
         [](eng::GameObject& g) {
             g.layer = 8;
             // This mutes b only because a is left on layer 0.
             g.GetWorld().Physics().IgnoreLayerCollision(8, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world per case keeps one mute from reaching the next; the ignored layer pair, for one,
        // is set on the world's physics and not on an object.
        TestWorld local;
        auto& a = local.World().CreateGameObject("a");
        a.AddComponent<eng::BoxCollider2D>();
        auto& counter = a.AddComponent<Counter>();
        auto& b = local.World().CreateGameObject("b");
        b.AddComponent<eng::BoxCollider2D>();
        c.mute(b);
        local.StepFrames(2);
        EXPECT_TRUE(counter.touched.empty());
    }
}

TEST_F(PhysicsFixture, ReactivatedColliderStartsANewContact) {
    auto& a = Make("a", 0);
    auto& b = Make("b", 0);
    tw.StepFrames(1);
    b.SetActive(false);
    tw.StepFrames(1);
    b.SetActive(true);
    tw.StepFrames(1);
    // One entry comes from the first frame and one from the frame after reactivation; the inactive
    // frame in between ended the first contact.
    EXPECT_EQ(a.GetComponent<Counter>()->touched.size(), 2u);
}

TEST_F(PhysicsFixture, BodiesMoveInGameTimeAndMeetWhatIsInTheirWay) {
    auto& shot = Make("shot", -3, true);
    auto& body = shot.AddComponent<eng::Rigidbody2D>();
    body.velocity = {6, 0};
    auto& target = Make("target", 0);
    // The shot goes from -3 to -3 + 6 * 0.25 = -1.5, still more than 1 away from the target.
    tw.Step(0.25);
    EXPECT_TRUE(target.GetComponent<Counter>()->touched.empty());
    tw.Time().SetTimeScale(0);
    // With time scale 0 a whole second passes without moving the body, so it is still at -1.5
    // afterwards.
    tw.Step(1);
    EXPECT_NEAR(shot.transform().Position().x, -1.5f, 1e-3);
    tw.Time().SetTimeScale(1);
    // The remaining 1.5 units bring the shot to 0, right onto the target.
    tw.Step(0.25);
    EXPECT_EQ(target.GetComponent<Counter>()->touched, (std::vector<std::string>{"shot"}));
}

TEST_F(PhysicsFixture, MirroredScaleFlipsTheColliderOffset) {
    auto& fighter = tw.World().CreateGameObject("fighter");
    auto& hit = fighter.AddComponent<eng::BoxCollider2D>();
    hit.offset = {1, 0};
    fighter.transform().localScale = {-1, 1, 1};
    EXPECT_FLOAT_EQ(hit.WorldCenter().x, -1);
}

TEST_F(PhysicsFixture, AProjectileDestroyedByItsFirstHitHitsNothingElse) {
    class Shot : public eng::Behaviour {
    public:
        int hits = 0;

    protected:
        void OnTriggerEnter2D(eng::Collider2D&) override {
            ++hits;
            // Destroy only marks the object until the end of the frame, so the physics step has to
            // skip a marked object for the second overlap to go unreported.
            GetWorld().Destroy(gameObject());
        }
    };
    auto& shot = tw.World().CreateGameObject("shot");
    shot.AddComponent<eng::BoxCollider2D>();
    auto& s = shot.AddComponent<Shot>();
    // The targets are 1.2 apart, so they do not touch each other and add entries of their own to
    // the sum below.
    Make("first", 0.6f);
    Make("second", -0.6f);
    eng::Ref<Shot> ref(&s);
    tw.StepFrames(1);
    EXPECT_FALSE(ref);
    // The sum leaves open which target is hit first; it only demands that exactly one of them was.
    EXPECT_EQ(tw.World().Find("first")->GetComponent<Counter>()->touched.size() +
                  tw.World().Find("second")->GetComponent<Counter>()->touched.size(),
              1u);
}

}  // namespace
