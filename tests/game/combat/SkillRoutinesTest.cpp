// The skill event routines on the real fighters: beams and circle power growing and put back,
// the flash dash-in target, and what each shooting skill creates, where, when and in which side.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "MatchTestKit.h"
#include "game/combat/projectiles/GrenadeBullet.h"
#include "game/combat/projectiles/SpiritBomb.h"
#include "game/combat/projectiles/SpiritBombFize.h"
#include "game/combat/projectiles/SpiritBombNato.h"
#include "game/combat/projectiles/SpiritBombSake.h"
#include "game/combat/projectiles/SpiritCanon.h"
#include "game/combat/projectiles/SuperBall.h"
#include "game/combat/projectiles/SuperBallAsuka.h"
#include "game/combat/projectiles/SuperBallCyras.h"
#include "game/combat/projectiles/SuperBallRasengan.h"
#include "game/combat/projectiles/ThunderBullet.h"

namespace combat_test {
namespace {

using S = StaticStrings;
using CC = CharacterControls;
using Routine = void (CharacterControls::*)(eng::TrackEntry&, const eng::AnimationEvent&);

// Exact run-time type, so a subclass does not pass as its base. That matters because
// Live<SuperBall>() also returns SuperBallRasengan, SuperBallAsuka and SuperBallCyras objects.
// Base must have a virtual function, or typeid would give the static type instead.
template <class T, class Base>
bool IsExactly(Base& object) {
    return typeid(object) == typeid(T);
}

// Fixture shared by the tests below. Order matters: a case calls ResetStage(), then sets the
// hero's skills, then calls Stage(), and only after that uses p and e or sends events with Fire().
class SkillRoutinesTest : public MatchFixture {
protected:
    // Both stay null until Stage() fills them, and every Stage() call replaces them. After a
    // ResetStage() they must not be used before the next Stage().
    PlayerControls* p = nullptr;
    EnemyControls* e = nullptr;

    void SetUp() override {
        MatchFixture::SetUp();
        // Set after the base SetUp, so nothing done there can override it.
        hud.enemyAI = false;  // the opponent only reacts
    }

    // Both fighters at their places, facing each other.
    void Stage(float playerX, float enemyX) {
        // Spawns the fighters from the current hero settings, so a test must choose skills before
        // calling Stage().
        std::tie(p, e) = SpawnMatch();
        PlaceAt(*p, playerX);
        PlaceAt(*e, enemyX);
        // One frame runs with the fighters at their new places before a test reads facing, bones
        // or collider positions.
        tw->StepFrames(1);
    }
    CharacterControls& Caster(bool isPlayer) const {
        // The two branches have unrelated pointer types, so one is cast to the base. The
        // conditional then yields a CharacterControls reference for both.
        return isPlayer ? static_cast<CharacterControls&>(*p) : *e;
    }
    CharacterControls& Other(bool isPlayer) const { return Caster(!isPlayer); }

    // Sends `event` to `routine` of `f`, as its animation would.
    static void Fire(CharacterControls& f, Routine routine, const std::string& event) {
        // The routines take the track entry by reference, so it must exist. The ASSERT leaves only
        // Fire(), not the calling test; there a failure also shows up as nothing having been
        // created.
        eng::TrackEntry* entry = f.CharacterAnimation()->State().GetCurrent(0);
        ASSERT_NE(entry, nullptr);
        eng::AnimationEvent ev;
        ev.name = event;
        (f.*routine)(*entry, ev);
    }

    // The live projectiles carrying a T, oldest first.
    template <class T>
    std::vector<T*> Live() {
        // Looks at root objects only, so a T on a child object is not found, and gives at most one
        // T per object. Objects already being destroyed are skipped although the scene still lists
        // them.
        std::vector<T*> out;
        for (eng::GameObject* o : World().ActiveScene().RootObjects()) {
            if (o->IsDestroying())
                continue;
            if (T* t = o->GetComponent<T>())
                out.push_back(t);
        }
        return out;
    }
    // The T projectiles that `act` creates.
    template <class T>
    std::vector<T*> MadeBy(const std::function<void()>& act) {
        // Compares the live objects before and after `act` by pointer. The result keeps the order
        // of Live(), which the twin ball test relies on to tell the first ball from the second.
        // Something both created and destroyed inside `act` is not reported.
        const std::vector<T*> before = Live<T>();
        act();
        std::vector<T*> made;
        for (T* t : Live<T>()) {
            if (std::find(before.begin(), before.end(), t) == before.end())
                made.push_back(t);
        }
        return made;
    }

    static eng::Vector2 Velocity(const eng::Component& c) {
        // Needs a Rigidbody2D on the same object; there is no null check.
        return c.gameObject().GetComponent<eng::Rigidbody2D>()->velocity;
    }
    static eng::Vector3 At(const eng::Component& c) { return c.transform().Position(); }
    // The sign that turns a forward offset or speed into world x: +1 facing right, -1 facing left.
    static float Facing(const CharacterControls& f) { return f.isFaceRight ? 1.0f : -1.0f; }
};

// Every routine ignores event names that are not its own (here the rig's generic "cast").
TEST_F(SkillRoutinesTest, RoutinesIgnoreEventsOfOtherNames) {
    const Routine routines[] = {
        &CC::SpiritCanon,    &CC::Kamekameha,     &CC::SpecialBeam,       &CC::LuffyKameha,
        &CC::ThunderBullet,  &CC::Grenade,        &CC::SuperBall,         &CC::SuperRasengan,
        &CC::SuperBallAsuka, &CC::SuperBallCyras, &CC::SpiritBomb,        &CC::SpiritBombCyras,
        &CC::SpiritRasengan, &CC::SpiritBombFize, &CC::SpiritBombSake,    &CC::CirclePower,
        &CC::FlashMove,      &CC::FlashAttack,    &CC::GomuJ4FlashAttack,
    };
    Stage(-10, 10);
    // Drops the sounds recorded while staging, so the emptiness check below covers only the
    // routines.
    AudioOf(*p).calls.clear();
    for (const Routine r : routines) {
        // Asking for Rigidbody2D rather than one projectile class catches any kind of shot,
        // whichever routine made it.
        const auto made = MadeBy<eng::Rigidbody2D>([&] { Fire(*p, r, "cast"); });
        EXPECT_TRUE(made.empty());
    }
    // Some routines act later than their event, as the triple fire ball does, so two frames pass
    // before the state is checked.
    tw->StepFrames(2);
    EXPECT_TRUE(AudioOf(*p).calls.empty());
    // From here on, the checks cover the state that the other tests see these routines change:
    // beam and circle switched on, flash and push-back flags set, a bomb being held.
    EXPECT_FALSE(p->kamekamehaHitbox->gameObject().ActiveSelf());
    EXPECT_FALSE(p->circlePowerHitbox->gameObject().ActiveSelf());
    EXPECT_FALSE(p->isUsingFlash || p->isSurfingWithFlash || p->isKamePushBack);
    EXPECT_EQ(p->currentAttack, 0);
    EXPECT_FALSE(p->tempSpiritBomb);
}

// A beam widens by its speed every 0.01 s — 200 units a second at speed 2, 450 at 4.5 — with its
// back edge held, and the state's completion puts the box back at rest.
TEST_F(SkillRoutinesTest, BeamGrowsForwardAtItsSpeedAndIsPutBackAtTheStatesCompletion) {
    // One beam skill. `slot` is the zero-based number given to StartSkillUse(): 1 plays
    // skillTwoAnim and 2 plays skillThreeAnim. `release` is the event that starts the growth.
    struct Case {
        std::string_view state;
        int slot;
        Routine routine;
        const char* release;
        float speed;
        bool pushesAtOnce;
    };
    // Kamekameha and SpecialBeam each serve several states, with a different release event for
    // each. "kameha_start" appears under two routines with different speeds, so the routine and
    // not the event name decides the speed.
    const Case cases[] = {
        {S::kamekamehaAnimation, 1, &CC::Kamekameha, "kameha_start", 2, false},
        {S::heatdomAnimation, 2, &CC::Kamekameha, "heatdom_start", 2, false},
        {S::specialBeamAnimation, 2, &CC::SpecialBeam, "Special_Beam_Canon_start", 4.5f, false},
        {S::greenLanternAnimation, 1, &CC::SpecialBeam, "lantern_start", 4.5f, false},
        {S::deadpoolKameha, 1, &CC::SpecialBeam, "kame_ball_end", 4.5f, false},
        {S::luffyKamehaAnimation, 1, &CC::LuffyKameha, "kameha_start", 4.5f, true},
    };
    for (const Case& c : cases) {
        for (const bool faceRight : {true, false}) {
            SCOPED_TRACE(std::string(c.state) + (faceRight ? " facing right" : " facing left"));
            // The skill has to be put into the hero between the reset and Stage(), because Stage()
            // spawns the fighter from it.
            ResetStage();
            (c.slot == 1 ? playerHero->skillTwoAnim : playerHero->skillThreeAnim) =
                Skill(c.state, 10);
            Stage(faceRight ? -10 : 10, faceRight ? 10 : -10);
            ASSERT_EQ(p->isFaceRight, faceRight);
            eng::BoxCollider2D& beam = *p->kamekamehaHitbox;
            // Rest size and position are read before the skill starts; they are the reference for
            // both the growth and the restoration.
            const eng::Vector2 restSize = beam.size;
            const eng::Vector3 restAt = beam.transform().Position();
            const float direction = Facing(*p);
            // The back edge lies half a width behind the centre. Facing right with centre 3 and
            // width 4 it is at 1; if the width grows by 200 to 204, the centre must move by 100 to
            // 103 to keep the edge at 1.
            const float restBack = restAt.x - direction * restSize.x / 2;

            p->StartSkillUse(c.slot);
            ASSERT_EQ(p->currentAnimation, std::string(c.state));
            // Slowed so that the beam can grow for a whole second before the state completes.
            p->CharacterAnimation()->State().GetCurrent(0)->TimeScale = 0.25f;
            // Sent by hand right after the start, so the 60 frames below measure growth from a
            // known moment.
            Fire(*p, c.routine, c.release);
            EXPECT_TRUE(beam.gameObject().ActiveSelf());
            EXPECT_EQ(p->isKamePushBack, c.pushesAtOnce);

            tw->StepFrames(60);
            const float grown = beam.size.x - restSize.x;
            // 60 frames are one second, or 100 growth ticks: 200 units at speed 2 and 450 at 4.5.
            // The tolerance of one tick allows for where the frames fall between ticks.
            EXPECT_NEAR(grown, 100 * c.speed, c.speed);
            EXPECT_FLOAT_EQ(beam.size.y, restSize.y);
            const eng::Vector3 centre = beam.transform().Position();
            // Recomputes the back edge from the grown box. Facing left, `direction` is -1, so the
            // same formula gives the right-hand edge.
            EXPECT_NEAR(centre.x - direction * beam.size.x / 2, restBack, 0.01f);
            EXPECT_GT(direction * (centre.x - restAt.x), 0);  // it reaches further forward

            ASSERT_TRUE(StepUntil([&] { return p->currentAnimation == "Idle"; }, 2));
            // Compared in the very frame that Idle appears, so the box may not be left grown even
            // for one frame.
            EXPECT_TRUE(Same(beam.size, restSize));
            EXPECT_TRUE(Same(beam.transform().Position(), restAt));
            EXPECT_FALSE(beam.gameObject().ActiveSelf());
            // Three frames are 0.05 s, or five ticks. A growth still running would add 10 units at
            // speed 2, or 22.5 at 4.5, and be noticed.
            tw->StepFrames(3);
            EXPECT_TRUE(Same(beam.size, restSize));  // and it grows no more
        }
    }
}

// The dash-in ends limitCharacterDistance in front of the target; from closer than that the
// caster does not move and strikes at once.
TEST_F(SkillRoutinesTest, FlashDashStopsInFrontOfTheTargetOrStrikesWhereItStands) {
    // `gap` is the distance to the target, on the side the caster faces; `expectedX` is where the
    // dash must end.
    struct Case {
        bool casterIsPlayer;
        bool faceRight;
        float gap;
        float expectedX;  // the caster stands at 0
    };
    const float far = 10;
    // A gap of exactly limitCharacterDistance is the boundary: stopping short of the target and
    // staying put both give 0. Facing left, the target is at -10, so the limit is added instead of
    // subtracted.
    const Case cases[] = {
        {true, true, 2, 0},
        {true, false, 2, 0},
        {true, true, S::limitCharacterDistance, 0},
        {true, true, far, far - S::limitCharacterDistance},
        {true, false, far, -far + S::limitCharacterDistance},
        {false, true, far, far - S::limitCharacterDistance},
        {false, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.casterIsPlayer ? "player" : "opponent") +
                     (c.faceRight ? " facing right, gap " : " facing left, gap ") +
                     std::to_string(c.gap));
        ResetStage();
        // The flash skill goes into a separate hero, which is then given to whichever side casts.
        // This has to happen before Stage() spawns the fighters.
        auto hero = TestHero();
        hero->skillThreeAnim = Skill(S::flashAnimation, 10);
        if (c.casterIsPlayer) {
            playerHero = hero;
        } else {
            enemyStats.character = hero;
        }
        const float otherX = c.faceRight ? c.gap : -c.gap;
        // Stage() takes the player's place first, so the arguments swap with the caster. An
        // opponent facing left with gap 2 gives Stage(-2, 0): the opponent at 0, the player at -2.
        Stage(c.casterIsPlayer ? 0 : otherX, c.casterIsPlayer ? otherX : 0);
        CharacterControls& caster = Caster(c.casterIsPlayer);
        ASSERT_EQ(caster.isFaceRight, c.faceRight);

        caster.StartSkillUse(2);
        ASSERT_EQ(caster.currentAnimation, "FlashIn");
        // The target is already fixed when the skill starts, before "flash-move" is sent. Its
        // height is the other fighter's, not the caster's.
        EXPECT_FLOAT_EQ(caster.flashSurfPosition.x, c.expectedX);
        EXPECT_FLOAT_EQ(caster.flashSurfPosition.y,
                        Other(c.casterIsPlayer).transform().Position().y);
        Fire(caster, &CC::FlashMove, "flash-move");
        EXPECT_TRUE(caster.isUsingFlash);
        EXPECT_TRUE(caster.isSurfingWithFlash);

        // An exact comparison is fine here, as the cases that stay put have a literal 0 in the
        // table.
        if (c.expectedX == 0) {
            // With no distance to cover, a single frame must be enough to reach the strike.
            tw->StepFrames(1);
            EXPECT_EQ(caster.currentAnimation, "FlashStrike");
            EXPECT_FLOAT_EQ(X(caster), 0);
        } else {
            ASSERT_TRUE(StepUntil([&] { return caster.currentAnimation == "FlashStrike"; }, 1));
            EXPECT_FLOAT_EQ(X(caster), c.expectedX);
        }
        EXPECT_FALSE(caster.isSurfingWithFlash);
        // Arrival ends the surfing part only: isUsingFlash stays set through the strike, while
        // flashIndex has moved on to 1.
        EXPECT_EQ(caster.flashIndex, 1);
        EXPECT_TRUE(caster.isUsingFlash);
    }
}

// Two casts in a row fire from the left arm, then from the right, each shot leaving exactly
// where that arm's bone is.
TEST_F(SkillRoutinesTest, EnergyShotAlternatesArmsFromCastToCast) {
    for (const bool faceRight : {true, false}) {
        SCOPED_TRACE(faceRight ? "facing right" : "facing left");
        ResetStage();
        Stage(faceRight ? -20 : 20, faceRight ? 20 : -20);
        // Both arm bones must have been found before their names and positions are read below.
        ASSERT_TRUE(p->spiritCannonArm[0] && p->spiritCannonArm[1]);
        EXPECT_EQ(p->spiritCannonArm[0]->name, CC::kLeftArmBone);
        EXPECT_EQ(p->spiritCannonArm[1]->name, CC::kRightArmBone);
        // If both arms were at the same point, the position check on each shot could not tell
        // which arm fired.
        EXPECT_FALSE(Same(p->spiritCannonArm[0]->transform().Position(),
                          p->spiritCannonArm[1]->transform().Position()));

        for (std::size_t cast = 0; cast < 2; ++cast) {
            SCOPED_TRACE(cast);
            p->StartSkillUse(0);
            EXPECT_EQ(p->currentAnimation, "SpiritCannon" + std::to_string(cast + 1));
            // Read after the cast animation has started and with no frame stepped before the shot,
            // so the bone is where the routine finds it.
            const eng::Vector3 arm = p->spiritCannonArm[cast]->transform().Position();
            const auto shots =
                MadeBy<SpiritCanon>([&] { Fire(*p, &CC::SpiritCanon, "spiritcanon_call"); });
            ASSERT_EQ(shots.size(), 1u);
            EXPECT_TRUE(Same(At(*shots[0]), arm));
            EXPECT_TRUE(Same(Velocity(*shots[0]), {Facing(*p) * S::spiritCannonSpeed, 0}));
            EXPECT_EQ(shots[0]->gameObject().layer, S::playerLayer);
            // The index names the arm for the next cast: 1 after the first cast, back to 0 after
            // the second. `cast` stays below 2, so the unsigned subtraction cannot wrap.
            EXPECT_EQ(p->spiritCannonIndex, static_cast<int>(1 - cast));
            // The next cast starts only from Idle, so the second shot belongs to a new cast and
            // not to the first.
            ASSERT_TRUE(StepUntil([&] { return p->currentAnimation == "Idle"; }, 1));
        }
    }
}

// "grenade_shoot" throws one grenade, "grenade_end" the last one: ahead of the caster, at a
// height within the limits, turned and flying the caster's way, in the caster's layer.
TEST_F(SkillRoutinesTest, GrenadeVolleyMarksOnlyItsEndGrenadeLast) {
    struct Case {
        bool casterIsPlayer;
        bool faceRight;
    };
    const Case cases[] = {{true, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.casterIsPlayer ? "player" : "opponent") +
                     (c.faceRight ? " facing right" : " facing left"));
        ResetStage();
        // The caster stands on the side that makes it face the wanted way: at -10 to face right,
        // at 10 to face left. The other fighter takes the mirrored place.
        const float casterX = c.faceRight ? -10 : 10;
        Stage(c.casterIsPlayer ? casterX : -casterX, c.casterIsPlayer ? -casterX : casterX);
        CharacterControls& caster = Caster(c.casterIsPlayer);
        ASSERT_EQ(caster.isFaceRight, c.faceRight);
        const float f = Facing(caster);
        const eng::Vector3 from = caster.transform().Position();

        // The opening event of the volley creates no grenade.
        EXPECT_TRUE(
            MadeBy<GrenadeBullet>([&] { Fire(caster, &CC::Grenade, "grenade_start"); }).empty());
        // Both grenades are thrown without stepping a frame, so they are still at their starting
        // points when checked.
        std::vector<GrenadeBullet*> volley;
        for (const char* event : {"grenade_shoot", "grenade_end"}) {
            const auto made = MadeBy<GrenadeBullet>([&] { Fire(caster, &CC::Grenade, event); });
            ASSERT_EQ(made.size(), 1u) << event;
            volley.push_back(made[0]);
        }
        for (GrenadeBullet* g : volley) {
            const eng::Vector3 at = At(*g);
            EXPECT_FLOAT_EQ(at.x, from.x + f * S::grenadeBulletOffset);
            // The height is only held to a range, both limits being relative to the caster, so the
            // two grenades need not share one height.
            EXPECT_GE(at.y, from.y + S::grenadeBulletDownLimit);
            EXPECT_LE(at.y, from.y + S::grenadeBulletUpLimit);
            // A negative x scale mirrors the grenade: (2, 2, 1) facing right, (-2, 2, 1) facing
            // left.
            EXPECT_TRUE(Same(g->transform().localScale, {2 * f, 2, 1}));
            EXPECT_TRUE(Same(Velocity(*g), {f * S::grenadeBulletSpeed, 0}));
            EXPECT_EQ(g->gameObject().layer, c.casterIsPlayer ? S::playerLayer : S::enemyLayer);
        }
        EXPECT_FALSE(volley[0]->lastBullet);
        EXPECT_TRUE(volley[1]->lastBullet);
        // One sound for each grenade; the "grenade_start" event adds none.
        EXPECT_EQ(AudioOf(caster).CountPlayed(SoundName::CannonShot), 2);
    }
}

// The triple fire ball: the first is formed at "spiritbomb_start" and only flies at
// "spiritbomb_shoot"; the second follows 0.3 s later and the third, marked last, 0.3 s after it.
TEST_F(SkillRoutinesTest, TripleFireBallFollowsAtThreeTenthsOfASecondAndMarksTheLast) {
    for (const bool faceRight : {true, false}) {
        SCOPED_TRACE(faceRight ? "facing right" : "facing left");
        ResetStage();
        Stage(faceRight ? -25 : 25, faceRight ? 25 : -25);
        const float f = Facing(*p);
        const eng::Vector3 from = p->transform().Position();
        // All three balls must start from this one point, worked out once from the caster's place
        // before anything is fired.
        const eng::Vector3 spawn{from.x + f * S::superBallSakeOffset, from.y + 3, from.z};
        const eng::Vector2 flying{f * S::superBallSakeSpeed, 0};

        const auto first =
            MadeBy<SpiritBombSake>([&] { Fire(*p, &CC::SpiritBombSake, "spiritbomb_start"); });
        ASSERT_EQ(first.size(), 1u);
        // The caster keeps hold of the formed ball between the two events.
        EXPECT_EQ(p->tempSpiritBomb.Get(), &first[0]->gameObject());
        EXPECT_TRUE(Same(At(*first[0]), spawn));
        EXPECT_EQ(first[0]->gameObject().layer, S::playerLayer);
        tw->StepFrames(3);
        EXPECT_TRUE(Same(At(*first[0]), spawn));  // formed, not thrown yet

        std::vector<SpiritBombSake*> balls = first;
        // Times count from "spiritbomb_shoot", so the first ball gets 0 although it was formed
        // earlier.
        std::vector<double> bornAt{0};
        Fire(*p, &CC::SpiritBombSake, "spiritbomb_shoot");
        EXPECT_TRUE(Same(Velocity(*first[0]), flying));
        // 42 frames are 0.7 s: room for two waits of 0.3 s, each up to a frame late. The loop ends
        // early once the third ball is there.
        for (int frame = 1; frame <= 42 && balls.size() < 3; ++frame) {
            // Stepping one frame at a time gives each ball's birth frame and catches it before it
            // has moved from its spawn point.
            const auto made = MadeBy<SpiritBombSake>([&] { tw->StepFrames(1); });
            ASSERT_LE(made.size(), 1u);
            if (made.empty())
                continue;
            balls.push_back(made[0]);
            bornAt.push_back(frame * TestWorld::kStep);
            EXPECT_TRUE(Same(At(*made[0]), spawn));
            EXPECT_TRUE(Same(Velocity(*made[0]), flying));
        }
        ASSERT_EQ(balls.size(), 3u);
        for (std::size_t i = 1; i < 3; ++i) {
            const double gap = bornAt[i] - bornAt[i - 1];
            // A wait can only end on a frame, so it may run up to one frame over 0.3 s but never
            // under. The 1e-6 absorbs rounding in the sums.
            EXPECT_GE(gap, 0.3 - 1e-6) << i;
            EXPECT_LE(gap, 0.3 + TestWorld::kStep + 1e-6) << i;
        }
        EXPECT_FALSE(balls[0]->lastBullet);
        EXPECT_FALSE(balls[1]->lastBullet);
        EXPECT_TRUE(balls[2]->lastBullet);
    }
}

// Every ball skill fires its own template ahead of the caster, started and flying its way; the
// twin balls go 5 and 1 up, the upper one the main ball.
TEST_F(SkillRoutinesTest, BallSkillsFireTheirOwnStartedBall) {
    // `isItsBall` checks the exact class, since the balls are collected through their common base
    // SuperBall.
    struct Case {
        Routine routine;
        const char* release;
        bool (*isItsBall)(SuperBall&);
    };
    const Case cases[] = {
        {&CC::SuperBall, "super_ball_start", &IsExactly<SuperBall, SuperBall>},
        {&CC::SuperRasengan, "super_ball_start", &IsExactly<SuperBallRasengan, SuperBall>},
        {&CC::SuperBallAsuka, "kameha_start", &IsExactly<SuperBallAsuka, SuperBall>},
        {&CC::SuperBallCyras, "kameha_start", &IsExactly<SuperBallCyras, SuperBall>},
    };
    for (const Case& c : cases) {
        for (const bool faceRight : {true, false}) {
            SCOPED_TRACE(std::string(c.release) + (faceRight ? " facing right" : " facing left"));
            ResetStage();
            Stage(faceRight ? -25 : 25, faceRight ? 25 : -25);
            const float f = Facing(*p);
            const eng::Vector3 from = p->transform().Position();
            const auto balls = MadeBy<SuperBall>([&] { Fire(*p, c.routine, c.release); });
            const bool twin = c.routine == &CC::SuperBallCyras;
            ASSERT_EQ(balls.size(), twin ? 2u : 1u);
            for (std::size_t i = 0; i < balls.size(); ++i) {
                SuperBall& ball = *balls[i];
                EXPECT_TRUE(c.isItsBall(ball));
                EXPECT_TRUE(ball.isStarted);
                EXPECT_EQ(ball.gameObject().layer, S::playerLayer);
                EXPECT_TRUE(Same(Velocity(ball), {f * S::superBallSpeed, 0}));
                // A single ball leaves 3 above the caster. For the twins this relies on MadeBy()
                // returning the older ball first: index 0 is 5 up, index 1 is 1 up.
                const float up = !twin ? 3.0f : i == 0 ? 5.0f : 1.0f;
                EXPECT_TRUE(Same(At(ball), {from.x + f * S::superBallOffset, from.y + up, from.z}));
                if (twin) {
                    EXPECT_EQ(static_cast<SuperBallCyras&>(ball).isMain, i == 0);
                }
            }
        }
    }
}

// A bomb is formed spiritBombOffset above its caster in its template's own layer, waits there
// until launched, and is then aimed by the caster's side: the player's at the opponent, the
// opponent's at the player. Only the energy bomb grows while it forms.
TEST_F(SkillRoutinesTest, BombIsFormedAboveTheCasterAndAimedByItsSide) {
    struct Case {
        const char* skill;
        Routine routine;
        bool (*isItsBomb)(SpiritBomb&);
        bool grows;
    };
    // Accepts whatever SpiritBomb the routine makes, for the skill whose class is not pinned down.
    // Having no captures, it converts to the function pointer in Case.
    const auto anyBomb = [](SpiritBomb&) { return true; };
    const Case cases[] = {
        {"SpiritBomb", &CC::SpiritBomb, &IsExactly<SpiritBomb, SpiritBomb>, true},
        {"SpiritBombCyras", &CC::SpiritBombCyras, &IsExactly<SpiritBombNato, SpiritBomb>, false},
        {"SpiritRasengan", &CC::SpiritRasengan, anyBomb, false},
        {"SpiritBombFize", &CC::SpiritBombFize, &IsExactly<SpiritBombFize, SpiritBomb>, false},
    };
    for (const Case& c : cases) {
        for (const bool casterIsPlayer : {true, false}) {
            SCOPED_TRACE(std::string(c.skill) +
                         (casterIsPlayer ? " by the player" : " by the opponent"));
            ResetStage();
            Stage(-8, 8);
            CharacterControls& caster = Caster(casterIsPlayer);
            CharacterControls& target = Other(casterIsPlayer);
            const eng::Vector3 from = caster.transform().Position();
            // Both healths are kept, so the end of the case can show that the target was hit and
            // the caster was not.
            const int targetHealth = target.currentCharacterHealth;
            const int casterHealth = caster.currentCharacterHealth;

            const auto made =
                MadeBy<SpiritBomb>([&] { Fire(caster, c.routine, "spiritbomb_start"); });
            ASSERT_EQ(made.size(), 1u);
            SpiritBomb& bomb = *made[0];
            EXPECT_TRUE(c.isItsBomb(bomb));
            EXPECT_EQ(caster.tempSpiritBomb.Get(), &bomb.gameObject());
            // z is a fixed 0 here, not the caster's z as with the balls.
            const eng::Vector3 formedAt{from.x, from.y + S::spiritBombOffset, 0};
            EXPECT_TRUE(Same(At(bomb), formedAt));
            // While it forms, the bomb is in neither fighter's layer, unlike the shots and balls,
            // which carry their caster's.
            EXPECT_NE(bomb.gameObject().layer, S::playerLayer);
            EXPECT_NE(bomb.gameObject().layer, S::enemyLayer);
            EXPECT_EQ(AudioOf(caster).CountPlayed(SoundName::BombPrepare), 1);
            const float formedScale = bomb.transform().localScale.x;

            tw->Step(0.3);
            EXPECT_TRUE(Same(At(bomb), formedAt));
            EXPECT_FALSE(bomb.started);
            const float scale = bomb.transform().localScale.x;
            if (c.grows) {
                // Growth goes on in fixed steps until the maximum is reached, so the last step may
                // pass it, but by less than one step. The 1e-3 covers float rounding.
                EXPECT_GE(scale, S::spiritBombMaxSize);
                EXPECT_LT(scale, S::spiritBombMaxSize + S::spiritBombIncreaseSizeAmount + 1e-3f);
                EXPECT_FLOAT_EQ(bomb.transform().localScale.y, scale);
            } else {
                EXPECT_EQ(scale, formedScale);
            }

            Fire(caster, c.routine, "spiritbomb_shoot");
            EXPECT_TRUE(bomb.started);
            // Here isEnemy tells whom the bomb is aimed at, not who threw it: true when the player
            // is the caster.
            EXPECT_EQ(bomb.isEnemy, casterIsPlayer);
            EXPECT_EQ(AudioOf(caster).CountPlayed(SoundName::BombThrow), 1);
            ASSERT_TRUE(StepUntil([&] { return target.currentCharacterHealth < targetHealth; }, 2));
            // The loss must equal the damage of skill slot 2 exactly, so a bomb that hit twice by
            // then would fail.
            EXPECT_EQ(targetHealth - target.currentCharacterHealth, caster.GetSkillDamage(2));
            EXPECT_EQ(caster.currentCharacterHealth, casterHealth);
        }
    }
}

// Circle power grows 0.15 every 0.01 s; its hit stops the growth and puts the circle back to
// radius 2 at once, so it hits once, and the next circle power grows from 2 again. "circl-end"
// puts it back too.
TEST_F(SkillRoutinesTest, CirclePowerHitsOnceAndTheNextOneGrowsFromRest) {
    Stage(-5, 5);
    eng::CircleCollider2D& circle = *p->circlePowerHitbox;
    const float rest = CC::kCircleRestRadius;
    const float step = 0.15f;
    const int health = e->currentCharacterHealth;

    // "circle-call" only prepares; the circle is switched on by "circle-start".
    Fire(*p, &CC::CirclePower, "circle-call");
    EXPECT_EQ(AudioOf(*p).CountPlayed(SoundName::KamePrepare), 1);
    Fire(*p, &CC::CirclePower, "circle-start");
    EXPECT_TRUE(circle.gameObject().ActiveSelf());
    EXPECT_EQ(circle.radius, rest);
    tw->StepFrames(6);
    // Six frames are 0.1 s, or ten ticks of 0.15, so the radius goes from 2 to about 3.5, give or
    // take one tick.
    EXPECT_NEAR(circle.radius, rest + 10 * step, step);

    ASSERT_TRUE(StepUntil([&] { return e->currentCharacterHealth < health; }, 1));
    EXPECT_EQ(health - e->currentCharacterHealth, p->skillDamage[2]);
    // Checked in the same frame in which the health dropped, so the reset may not wait for a later
    // event.
    EXPECT_EQ(circle.radius, rest);
    EXPECT_FALSE(circle.gameObject().ActiveSelf());
    // In 0.3 s a growth still running would add 30 ticks, or 4.5, and could hit again; radius and
    // health must both stay as they are.
    tw->Step(0.3);
    EXPECT_EQ(circle.radius, rest);
    EXPECT_EQ(health - e->currentCharacterHealth, p->skillDamage[2]);

    // Started again without "circl-end" in between: the hit alone must have left the circle ready
    // for another use.
    Fire(*p, &CC::CirclePower, "circle-start");
    EXPECT_EQ(circle.radius, rest);
    tw->StepFrames(6);
    EXPECT_NEAR(circle.radius, rest + 10 * step, step);
    Fire(*p, &CC::CirclePower, "circl-end");
    EXPECT_EQ(circle.radius, rest);
    EXPECT_FALSE(circle.gameObject().ActiveSelf());
    // Shows that the end event stopped the growth itself and did not merely reset the radius once.
    tw->StepFrames(6);
    EXPECT_EQ(circle.radius, rest);
}

}  // namespace
}  // namespace combat_test
