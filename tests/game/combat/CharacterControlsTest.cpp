// The fighter core: states and their handlers, the combo, charging, the dash, facing, the super
// form and the freeze.
#include "game/combat/CharacterControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/combat/FighterTestKit.h"
#include "platform/log/Log.h"

namespace combat_test {
namespace {

using S = StaticStrings;

class CharacterControlsTest : public FighterFixture {
protected:
    // Checks the eight flags a state can switch off together. isAbleToSuperSayan is a separate
    // flag and is not part of this.
    static bool AllAbilitiesOff(const CharacterControls& f) {
        return !f.isAbleToMove && !f.isAbleToAttack && !f.isAbleToDefense && !f.isAbleToBuffMana &&
               !f.isAbleToSurf && !f.isAbleToUseSkill && !f.isAbleToMoveWhileAttacking &&
               !f.isReadyToSuperSayan;
    }
    // Besides the ability flags this wants the combo back at its start, so that the next press
    // plays the first swing. It does not look at isAbleToMoveWhileAttacking, nor at
    // isAbleToSuperSayan, which stays off after a transformation.
    static bool IdleRestored(const CharacterControls& f) {
        return f.currentAnimation == "Idle" && f.isAbleToMove && f.isAbleToAttack &&
               f.isAbleToDefense && f.isAbleToBuffMana && f.isAbleToSurf && f.isAbleToUseSkill &&
               f.isReadyToSuperSayan && f.isFirstAtack && !f.isUsingSkill && f.currentAttack == 0;
    }
};

TEST_F(CharacterControlsTest, ComboDamageSplitsEvenlyWithTheRemainderOnTheLastHit) {
    struct Case {
        int damage;
        int hits;
        std::vector<int> expected;
    };
    // The share is an integer division: 602 / 5 is 120 with 2 left over, so the last hit takes
    // 122; 7 / 3 is 2 with 1 left over, which gives 2, 2, 3. The sum is always the full damage.
    const Case cases[] = {
        {602, 5, {120, 120, 120, 120, 122}},
        {600, 5, {120, 120, 120, 120, 120}},
        {7, 3, {2, 2, 3}},
        {4, 1, {4}},
    };
    TestFighter& p = Spawn(true);
    for (const Case& c : cases) {
        // The number of hits is the length of this list; which animation it names does not matter
        // here.
        p.attackAnim.assign(static_cast<std::size_t>(c.hits), "Attack1");
        p.characterDamage = c.damage;
        p.InitAttackPerhit();
        EXPECT_EQ(p.damagePerhit, c.expected) << c.damage << " over " << c.hits;
    }
}

// The five-hit combo: a press in the 0.4 s pause after an unfinished hit continues it; a press
// after the fifth hit does nothing until the fighter is idle 0.3 s later.
TEST_F(CharacterControlsTest, ComboContinuesInItsPauseAndIgnoresPressesAfterTheLastHit) {
    auto [p, e] = SpawnBoth();
    PlaceAt(*p, -20);
    PlaceAt(*e, 20);

    p->CharacterAttack();
    EXPECT_EQ(p->currentAnimation, "Attack1");
    // A swing leaves two abilities on: another press, to queue the next hit, and moving while
    // attacking.
    EXPECT_TRUE(p->isAbleToAttack && p->isAbleToMoveWhileAttacking);
    EXPECT_FALSE(p->isAbleToMove || p->isAbleToDefense || p->isAbleToBuffMana || p->isAbleToSurf ||
                 p->isAbleToUseSkill || p->isReadyToSuperSayan);
    // isFreezingByAttack marks the pause after a hit with none queued, during which the timer for
    // the return to idle is running.
    ASSERT_TRUE(StepUntil([&] { return p->isFreezingByAttack; }));
    EXPECT_TRUE(p->IsInvoking(CharacterControls::kResetToIdleTimer));

    // Still inside the 0.4 s pause, so the press continues the combo.
    tw->Step(0.3);
    EXPECT_TRUE(p->isFreezingByAttack);
    p->CharacterAttack();
    EXPECT_EQ(p->currentAttack, 1);
    EXPECT_EQ(p->currentAnimation, "Attack2");
    EXPECT_FALSE(p->isFreezingByAttack);
    // The pause's return to idle must not cut the second hit short.
    EXPECT_FALSE(p->IsInvoking(CharacterControls::kResetToIdleTimer));

    // Presses during hits 2 to 4 queue the next hit.
    for (int next = 2; next <= 4; ++next) {
        // The press comes two frames into the running hit, and the next one starts when that hit
        // ends. currentAttack counts from 0, so index 4 is Attack5.
        tw->StepFrames(2);
        p->CharacterAttack();
        ASSERT_TRUE(StepUntil([&] { return p->currentAttack == next; })) << next;
        EXPECT_EQ(p->currentAnimation, "Attack" + std::to_string(next + 1));
    }

    // Attacking is switched off when the fifth hit ends, which makes this the moment the 0.3 s are
    // measured from.
    ASSERT_TRUE(StepUntil([&] { return !p->isAbleToAttack; }));
    const double finished = World().GetTime().GameTime();
    p->CharacterAttack();
    EXPECT_EQ(p->currentAttack, 4);
    EXPECT_EQ(p->currentAnimation, "Attack5");
    // Stops short of the 0.3 s, to show that the last pose is held and the ignored press changed
    // nothing.
    tw->Step(0.25);
    EXPECT_EQ(p->currentAnimation, "Attack5");
    ASSERT_TRUE(StepUntil([&] { return p->currentAnimation == "Idle"; }, 0.2));
    // Time moves in whole frames, so the return may come up to a frame late; one and a half frames
    // are allowed.
    EXPECT_NEAR(World().GetTime().GameTime() - finished, S::attackFullDelayed, 1.5 / 60);
    EXPECT_TRUE(IdleRestored(*p));

    // Left alone in its pause, a combo ends after 0.4 s and the next press starts afresh.
    p->CharacterAttack();
    ASSERT_TRUE(StepUntil([&] { return p->isFreezingByAttack; }));
    tw->Step(S::attackDelayed + 0.05);
    EXPECT_TRUE(IdleRestored(*p));
    p->CharacterAttack();
    EXPECT_EQ(p->currentAnimation, "Attack1");

    // The three swing sounds go round across combos and do not start afresh with each one. The
    // five hits play 1, 2, 3, 1, 2, so the single hit of the second combo plays 3 and that of the
    // third plays 1 again.
    const std::vector<SoundName> swings{SoundName::Attack1, SoundName::Attack2, SoundName::Attack3,
                                        SoundName::Attack1, SoundName::Attack2, SoundName::Attack3,
                                        SoundName::Attack1};
    EXPECT_EQ(p->Audio().Played(), swings);
}

// Every skill state enters by name through StartSkillUse: pays its mana, plays its slot's
// animation, routes its events to its routine and returns to idle through its own handler.
TEST_F(CharacterControlsTest, EverySkillStatePaysPlaysRoutesItsEventsAndEnds) {
    // How a skill gets back to idle. Beam also puts the beam's hit area back, Circle does so for
    // the circle's radius, and Flash has a dash-in before its strike.
    enum class End { Idle, Beam, Flash, Circle };
    struct Case {
        std::string_view state;
        int slot;
        const char* routine;  // the strike's, for the flash skills
        End end;
        int kamehaSlot;  // -1: kamehaDamage untouched
        // Whether isKamePushBack is already set on entering the state; the first beam in the table
        // is the one row where it is.
        bool pushesAtOnce;
    };
    const Case cases[] = {
        {S::spiritCannonAnimation, 0, "SpiritCanon", End::Idle, -1, false},
        {S::kamekamehaAnimation, 1, "Kamekameha", End::Beam, 1, false},
        {S::heatdomAnimation, 2, "Kamekameha", End::Beam, 2, false},
        {S::badmanThunderAnimation, 1, "SpecialBeam", End::Beam, 1, true},
        {S::greenLanternAnimation, 1, "SpecialBeam", End::Beam, 1, false},
        {S::thunderBulletAnimation, 1, "ThunderBullet", End::Idle, -1, false},
        {S::specialBeamAnimation, 2, "SpecialBeam", End::Beam, 2, false},
        {S::grenadeAnimation, 1, "Grenade", End::Idle, -1, false},
        {S::spiritBombCyrasAnimation, 2, "SpiritBombCyras", End::Idle, -1, false},
        {S::spiritRasenganAnimation, 2, "SpiritRasengan", End::Idle, -1, false},
        {S::superBallAnimation, 1, "SuperBall", End::Idle, -1, false},
        {S::superRasenganAnimation, 1, "SuperRasengan", End::Idle, -1, false},
        {S::superBallCyrasAnimation, 1, "SuperBallCyras", End::Idle, -1, false},
        {S::spiritBombAnimation, 2, "SpiritBomb", End::Idle, -1, false},
        {S::spiritBombSakeAnimation, 2, "SpiritBombSake", End::Idle, -1, false},
        {S::flashAnimation, 2, "FlashAttack", End::Flash, -1, false},
        {S::deadpoolFlashAnimation, 2, "FlashAttack", End::Flash, -1, false},
        {S::circlePowerAnimation, 2, "CirclePower", End::Circle, -1, false},
        {S::gomuJ4FlashAnimation, 2, "GomuJ4FlashAttack", End::Beam, 2, false},
        {S::kamehaAsukaAnimation, 2, "SpecialBeam", End::Beam, 2, false},
        {S::deadpoolKameha, 1, "SpecialBeam", End::Beam, 1, false},
        {S::superBallAsukaAnimation, 1, "SuperBallAsuka", End::Idle, -1, false},
        {S::spiritBombFizeAnimation, 2, "SpiritBombFize", End::Idle, -1, false},
        {S::luffyKamehaAnimation, 1, "LuffyKameha", End::Beam, 1, false},
    };
    std::set<std::string_view> covered;
    for (const Case& c : cases)
        covered.insert(c.state);
    // Guards the table itself: a state added to a slot's skills without a row here fails the test.
    for (int slot = 0; slot < 3; ++slot) {
        for (std::string_view state : CharacterSkill::SkillsOfSlot(slot))
            EXPECT_TRUE(covered.contains(state)) << state << " has no row";
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state));
        // Each row gets a fresh stage, so no hit area, mana or event carries over from the skill
        // before.
        ResetStage();
        auto hero = TestHero();
        // The cost differs by slot, 40, 50 or 60, so paying for the wrong slot shows in the mana
        // that is left of 150.
        const int cost = 40 + 10 * c.slot;
        (c.slot == 0   ? hero->skillOneAnim
         : c.slot == 1 ? hero->skillTwoAnim
                       : hero->skillThreeAnim) = Skill(c.state, cost);
        TestFighter& p = Spawn(true, {}, hero);
        Spawn(false);
        tw->StepFrames(1);
        p.currentCharacterMana = 150;
        p.skillDamage = {11, 22, 33};
        // A marker that matches none of the three skill damages, so a state that must not touch
        // the field can be told from one that sets it.
        p.kamehaDamage = -7;
        eng::BoxCollider2D& beam = *p.kamekamehaHitbox;
        eng::CircleCollider2D& circle = *p.circlePowerHitbox;
        const eng::Vector2 restSize = beam.size;
        const eng::Vector3 restAt = beam.transform().Position();

        p.StartSkillUse(c.slot);
        EXPECT_EQ(p.currentCharacterMana, 150 - cost);
        // The skill in slot 0 does not count as using a skill, although it switches the abilities
        // off like the others.
        EXPECT_EQ(p.isUsingSkill, c.slot >= 1);
        EXPECT_TRUE(AllAbilitiesOff(p));
        const std::vector<std::string> anims = SkillAnimations(c.state);
        EXPECT_EQ(p.currentAnimation, anims[0]);
        EXPECT_EQ(p.kamehaDamage, c.kamehaSlot < 0 ? -7 : p.skillDamage[c.kamehaSlot]);
        EXPECT_EQ(p.isKamePushBack, c.pushesAtOnce);

        // What the skill routines will do to the hit areas, to see the handlers put them back.
        if (c.end == End::Beam) {
            // The end of a beam restores it from these two fields, so they get the resting values
            // before the beam is stretched and moved away.
            p.kameOriginPosition = restAt;
            p.kameOriginSize = restSize;
            beam.gameObject().SetActive(true);
            beam.size = {9, 9};
            beam.transform().SetPosition(restAt + eng::Vector3{4, 0, 0});
        }
        if (c.end == End::Circle) {
            circle.gameObject().SetActive(true);
            circle.radius = 5;
        }

        // This one state needs both treatments: it dashes in like the flash skills and ends like a
        // beam, so its row says Beam and it is added here by name.
        const bool flash = c.end == End::Flash || c.state == S::gomuJ4FlashAnimation;
        if (flash) {
            ASSERT_TRUE(StepUntil([&] { return !p.events.empty(); }, 1));
            EXPECT_EQ(p.events.front(), "FlashMove:cast");
            // The dash-in holds until the dash reaches its target.
            tw->Step(kSkillDuration + 0.1);
            EXPECT_EQ(p.currentAnimation, anims[0]);
            EXPECT_EQ(p.isUsingSkill, true);
            // Gives the dash a target two units ahead and starts it by hand. Arriving there raises
            // flashIndex to 1 and plays the strike, the second of the state's animations.
            p.flashSurfPosition = {X(p) + 2, p.transform().Position().y};
            p.isSurfingWithFlash = true;
            ASSERT_TRUE(StepUntil([&] { return p.flashIndex == 1; }, 1));
            EXPECT_EQ(p.currentAnimation, anims[1]);
        }
        const std::string expected = std::string(c.routine) + ":cast";
        ASSERT_TRUE(StepUntil(
            [&] { return std::find(p.events.begin(), p.events.end(), expected) != p.events.end(); },
            1));
        ASSERT_TRUE(StepUntil([&] { return p.currentAnimation == "Idle"; }, 1));
        EXPECT_TRUE(IdleRestored(p));
        // kameToIdle counts the runs of the beam's end handler, so a handler attached twice, or to
        // the wrong skill, shows as a wrong number.
        EXPECT_EQ(p.kameToIdle, c.end == End::Beam ? 1 : 0);
        if (c.end == End::Beam) {
            EXPECT_FALSE(beam.gameObject().ActiveSelf());
            EXPECT_EQ(beam.size, restSize);
            EXPECT_EQ(beam.transform().Position(), restAt);
        }
        if (c.end == End::Circle) {
            EXPECT_FALSE(circle.gameObject().ActiveSelf());
            EXPECT_EQ(circle.radius, CharacterControls::kCircleRestRadius);
        }
    }
}

// Entering the state that already plays neither restarts it nor re-attaches its handlers, but
// its entry actions still run.
TEST_F(CharacterControlsTest, ReenteringThePlayingStateKeepsItButRunsEntryActions) {
    auto [p, e] = SpawnBoth();
    p->currentCharacterMana = 200;
    p->StartSkillUse(1);
    tw->StepFrames(3);
    eng::TrackEntry* entry = p->CharacterAnimation()->State().GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    // Kept to compare after the second entry: a restarted animation would be back near zero.
    const float played = entry->TrackTime();

    // Changed between the two entries, so the new value in kamehaDamage proves that the entry
    // action ran again.
    p->skillDamage[1] = 999;
    p->SetCharacterState(S::kamekamehaAnimation);
    EXPECT_EQ(p->kamehaDamage, 999);
    EXPECT_EQ(p->CharacterAnimation()->State().GetCurrent(0), entry);
    EXPECT_FLOAT_EQ(entry->TrackTime(), played);

    ASSERT_TRUE(StepUntil([&] { return p->currentAnimation == "Idle"; }, 1));
    // Handlers attached a second time would have made this 2 and put the cast event in the list
    // twice.
    EXPECT_EQ(p->kameToIdle, 1);
    EXPECT_EQ(std::count(p->events.begin(), p->events.end(), "Kamekameha:cast"), 1);

    // Walking every frame keeps one MoveForward entry playing.
    p->isAbleToMove = true;
    p->movementState = 1;
    tw->StepFrames(1);
    eng::TrackEntry* walk = p->CharacterAnimation()->State().GetCurrent(0);
    ASSERT_EQ(p->currentAnimation, "MoveForward");
    tw->StepFrames(10);
    EXPECT_EQ(p->CharacterAnimation()->State().GetCurrent(0), walk);
    // Ten frames have passed since the entry began to play; a walk restarted each frame would stay
    // near zero. The limit is one frame lower to leave room for rounding.
    EXPECT_GT(walk->TrackTime(), 9.0f / 60);
}

// Charging from 40 of 100: the first tick at once gives 43, the twentieth reaches 100 and
// returns the fighter to idle; from 41 the twentieth would pass 100 and is capped there.
TEST_F(CharacterControlsTest, ChargeTicksThreeAtOnceAndEveryTickUntilFullThenIdles) {
    for (const int start : {40, 41}) {
        SCOPED_TRACE(start);
        ResetStage();
        FighterNumbers numbers;
        numbers.mana = 100;
        auto [p, e] = SpawnBoth(numbers);
        p->currentCharacterMana = start;
        // Drops the values reported when the fighters started, so the list compared below holds
        // the ticks alone.
        hud.mana.clear();

        p->CharacterBuffMana();
        EXPECT_EQ(p->currentAnimation, "BuffMana1");
        // The first animation is the lead-in. isBuffingMana turns on with the second, looping one,
        // and the first tick comes at that same moment.
        EXPECT_FALSE(p->isBuffingMana);
        ASSERT_TRUE(StepUntil([&] { return p->isBuffingMana; }, 1));
        const double looping = World().GetTime().GameTime();
        EXPECT_EQ(p->currentAnimation, "BuffMana2");
        EXPECT_EQ(p->currentCharacterMana, start + 3);
        ASSERT_FALSE(p->Audio().calls.empty());
        EXPECT_EQ(p->Audio().calls.back().sound, SoundName::BuffMana);
        EXPECT_TRUE(p->Audio().calls.back().loop);

        // Another charge press while the loop plays must not add a second ticker.
        p->CharacterBuffMana();
        ASSERT_TRUE(StepUntil([&] { return !p->isBuffingMana; }, 2));
        // One tick every 0.03 s after the first: 100 mana per second.
        EXPECT_NEAR(World().GetTime().GameTime() - looping, 19 * S::manaIncreaseSpeed, 1.5 / 60);
        EXPECT_EQ(p->Audio().CountPlayed(SoundName::BuffMana), 1);
        std::vector<int> expected;
        // From 40 the list runs 43, 46 and on to 100; from 41 the nineteenth value is 98 and the
        // twentieth is cut from 101 to 100.
        for (int tick = 1; tick <= 20; ++tick)
            expected.push_back(std::min(start + 3 * tick, 100));
        EXPECT_EQ(hud.ManaOf(true), expected);
        EXPECT_EQ(p->currentCharacterMana, 100);
        EXPECT_EQ(p->currentAnimation, "Idle");
        EXPECT_FALSE(p->IsInvoking(CharacterControls::kIncreaseManaTimer));
        EXPECT_TRUE(p->Audio().Stopped(SoundName::BuffMana));
        EXPECT_EQ(p->currentBuffManaAnimation, 0);
    }
}

// A dash started in the charge loop keeps the loop and its ticks running during and after it.
TEST_F(CharacterControlsTest, DashOutOfAChargeKeepsCharging) {
    auto [p, e] = SpawnBoth();
    PlaceAt(*p, -20);
    p->currentCharacterMana = 40;
    p->CharacterBuffMana();
    ASSERT_TRUE(StepUntil([&] { return p->isBuffingMana; }, 1));

    p->CharacterSurf();
    EXPECT_TRUE(p->isSurfing);
    EXPECT_EQ(p->currentAnimation, "BuffMana2");
    // The first tick has already raised 40 to 43 when the dash takes its price.
    EXPECT_EQ(p->currentCharacterMana, 43 - p->manaToSurf);
    EXPECT_TRUE(p->surfAnimation->ActiveSelf());
    // Charging stays allowed during this dash, unlike one started outside the loop.
    EXPECT_TRUE(p->isAbleToBuffMana);

    ASSERT_TRUE(StepUntil([&] { return !p->isSurfing; }, 1));
    EXPECT_FLOAT_EQ(X(*p), -20 + S::surfDistance);
    EXPECT_FALSE(p->surfAnimation->ActiveSelf());
    EXPECT_TRUE(p->isBuffingMana);
    EXPECT_EQ(p->currentAnimation, "BuffMana2");
    // Walking is the one ability still off, since the fighter goes on charging, so IdleRestored
    // would not fit here.
    EXPECT_FALSE(p->isAbleToMove);
    EXPECT_TRUE(p->isAbleToAttack && p->isAbleToDefense && p->isAbleToBuffMana && p->isAbleToSurf &&
                p->isAbleToUseSkill && p->isReadyToSuperSayan);
    const int before = p->currentCharacterMana;
    // Room for about three ticks at 0.03 s each.
    tw->Step(0.1);
    EXPECT_GT(p->currentCharacterMana, before);
}

TEST_F(CharacterControlsTest, DashStopsAtTheWallThenIdles) {
    struct Case {
        GamePlayMode mode;
        float from;
        bool faceRight;
        float to;
    };
    // A dash covers 17 units and is cut off at 29 in versus and at 23 in survival: from -20 it
    // would reach -37 and stops at -29, and from 10 it would reach 27 and stops at 23.
    const Case cases[] = {
        {GamePlayMode::Versus, 19, true, 29},  // 10 from the wall: stops there, not at 36
        {GamePlayMode::Versus, 0, true, 17},    {GamePlayMode::Versus, -20, false, -29},
        {GamePlayMode::Survival, 10, true, 23}, {GamePlayMode::Survival, -10, false, -23},
    };
    auto [p, e] = SpawnBoth();
    for (const Case& c : cases) {
        GameManager::gameMode = c.mode;
        PlaceAt(*p, c.from);
        // A fighter turns towards its opponent, so placing the enemy far out on one side sets the
        // direction of the dash. The frame that follows applies the turn.
        PlaceAt(*e, c.faceRight ? 60.0f : -60.0f);
        tw->StepFrames(1);
        ASSERT_EQ(p->isFaceRight, c.faceRight);
        p->CharacterSurf();
        EXPECT_FALSE(p->isAbleToAttack);
        ASSERT_TRUE(StepUntil([&] { return !p->isSurfing; }, 1));
        EXPECT_FLOAT_EQ(X(*p), c.to) << c.from;
        EXPECT_TRUE(IdleRestored(*p));
    }
}

TEST_F(CharacterControlsTest, WalkingClampsToTheArenaAndPicksTheWalkState) {
    auto [p, e] = SpawnBoth();
    PlaceAt(*p, 27);
    // Beyond the wall, so the player keeps facing right and a positive movementState stays a walk
    // forward.
    PlaceAt(*e, 40);
    p->isAbleToMove = true;
    p->movementState = 1;
    tw->Step(0.5);
    EXPECT_FLOAT_EQ(X(*p), S::maxBoundary);
    EXPECT_EQ(p->currentAnimation, "MoveForward");
    p->movementState = -0.5f;
    tw->StepFrames(1);
    EXPECT_EQ(p->currentAnimation, "MoveBackward");
    // One frame at half input: half the walking speed over a sixtieth of a second, away from the
    // wall.
    EXPECT_NEAR(X(*p), S::maxBoundary - 0.5f * S::movementSpeed / 60, 1e-3);
    p->movementState = 0;
    tw->StepFrames(1);
    EXPECT_EQ(p->currentAnimation, "Idle");

    // Walking in from outside, before the fight, is not held by the walls.
    p->isReadyToFight = false;
    p->movementState = 1;
    tw->Step(0.5);
    EXPECT_GT(X(*p), S::maxBoundary);
}

TEST_F(CharacterControlsTest, FightersFaceEachOtherAndBothFaceLeftAtEqualX) {
    struct Case {
        float player, enemy;
        bool playerRight, enemyRight;
    };
    // In the last row neither stands to the left of the other, and a fighter faces right just when
    // its opponent is at a greater x, so both face left.
    const Case cases[] = {{-5, 5, true, false}, {5, -5, false, true}, {3, 3, false, false}};
    auto [p, e] = SpawnBoth();
    for (const Case& c : cases) {
        PlaceAt(*p, c.player);
        PlaceAt(*e, c.enemy);
        tw->StepFrames(1);
        EXPECT_EQ(p->isFaceRight, c.playerRight) << c.player << " vs " << c.enemy;
        EXPECT_EQ(e->isFaceRight, c.enemyRight) << c.player << " vs " << c.enemy;
        // The facing is carried by the sign of the x scale, whose size stays the same. The block
        // effect follows with a scale of 1 or -1 of its own.
        EXPECT_EQ(p->transform().localScale.x, c.playerRight ? S::xScale : -S::xScale);
        // The block effect turns with the fighter.
        EXPECT_EQ(p->CharacterParticle()->defend->transform().localScale.x,
                  c.playerRight ? 1.0f : -1.0f);
    }
}

TEST_F(CharacterControlsTest, CreationPlacesBothSidesAndStartReportsAndFollows) {
    TestFighter& p = Spawn(true);
    TestFighter& e = Spawn(false);
    // No frame has been stepped yet, so everything up to the StepFrames below comes from creation
    // alone.
    EXPECT_EQ(GameManager::playerController.Get(), &p);
    EXPECT_EQ(GameManager::enemyController.Get(), &e);
    EXPECT_EQ(p.transform().Position(), (eng::Vector3{-S::xPosition, S::yPosition, 0}));
    EXPECT_EQ(e.transform().Position(), (eng::Vector3{S::xPosition, S::yPosition, 0}));
    EXPECT_TRUE(p.isFaceRight);
    EXPECT_FALSE(e.isFaceRight);
    EXPECT_FALSE(p.isAbleToMove);  // the HUD allows walking when the fight begins
    EXPECT_EQ(p.Opponent(), &e);
    EXPECT_EQ(e.Opponent(), &p);

    tw->StepFrames(1);
    EXPECT_EQ(p.currentAnimation, "Idle");
    ASSERT_TRUE(p.spiritCannonArm[0] && p.spiritCannonArm[1]);
    EXPECT_EQ(p.spiritCannonArm[0]->name, "L-hand2");
    EXPECT_EQ(p.spiritCannonArm[1]->name, "R-hand2");
    // One report per side, made when the fighters start.
    EXPECT_EQ(hud.ManaOf(true), std::vector<int>{100});
    EXPECT_EQ(hud.ManaOf(false), std::vector<int>{100});
    EXPECT_EQ(camera->cameraScript->TargetCount(), 2);

    // A later survival opponent keeps the place and facing its spawner gave it.
    GameManager::gameMode = GamePlayMode::Survival;
    // Together with survival mode this marks the opponent as a later one, which is not moved to
    // the usual starting place.
    hud.stage = 2;
    TestFighter* next = nullptr;
    FighterTemplate options;
    options.isPlayer = false;
    World().Instantiate(
        [&](eng::GameObject& go) {
            // The place is set before the fighter is built on the object, so that its set-up finds
            // it there.
            go.transform().localPosition = {-50, S::yPosition, 0};
            next = &BuildFighter<TestFighter>(go, options, false, TestHero(), FighterNumbers{},
                                              std::string("normal"));
        },
        "Next enemy");
    EXPECT_FLOAT_EQ(X(*next), -50);
    // It stands to the left of the player and so faces right, the opposite of the first enemy.
    EXPECT_TRUE(next->isFaceRight);
    EXPECT_EQ(GameManager::enemyController.Get(), next);
}

TEST_F(CharacterControlsTest, SuperFormKeepsTheHealthShareAndTakesTheSuperNumbers) {
    struct Case {
        int current, max, superMax, expected;
    };
    // The share of health is carried over: 50 of 100 becomes 125 of 250. 33 of 100 would be 82.5
    // and is rounded down to 82.
    const Case cases[] = {{50, 100, 250, 125}, {33, 100, 250, 82}, {100, 100, 250, 250}};
    TestFighter& p = Spawn(true);
    for (const Case& c : cases) {
        PlayerStats stats;
        stats.superSayanHealth = c.superMax;
        stats.superSayanAttackDamage = 1002;
        stats.superSayanMana = 300;
        stats.superSayanCritRate = 40;
        stats.superSayanSkillDamage = {7, 8, 9};
        p.characterHealth = c.max;
        p.currentCharacterHealth = c.current;
        p.characterMana = 200;
        p.currentCharacterMana = 120;
        p.ReInitStats(stats);
        EXPECT_EQ(p.currentCharacterHealth, c.expected) << c.current << "/" << c.max;
        EXPECT_EQ(p.characterHealth, c.superMax);
        // Taking the new damage also splits it anew: 1002 over five hits is 200 each, with the
        // remaining 2 on the last.
        EXPECT_EQ(p.damagePerhit, (std::vector<int>{200, 200, 200, 200, 202}));
        EXPECT_EQ(p.characterMana, 300);
        // Mana is not scaled as health is: the maximum goes from 200 to 300 while the 120 at hand
        // stay as they are.
        EXPECT_EQ(p.currentCharacterMana, 120);
        EXPECT_EQ(p.characterCritRate, 40);
        EXPECT_EQ(p.skillDamage, (std::array<int, 3>{7, 8, 9}));
    }
}

TEST_F(CharacterControlsTest, TransformationSwitchesSkinSkillsAndNumbersAtItsEvent) {
    auto stats = std::make_shared<PlayerStats>();
    stats->superSayanHealth = 2000;
    stats->superSayanMana = 400;
    stats->superSayanAttackDamage = 800;
    // Set before the transformation, which takes its new numbers from here when its event comes.
    GameManager::playerStats = stats;
    auto [p, e] = SpawnBoth();
    p->currentCharacterHealth = 500;

    p->CharacterSuperSayan();
    EXPECT_TRUE(p->isUsingSkill);
    EXPECT_FALSE(p->isAbleToSuperSayan);
    EXPECT_FALSE(p->isReadyToSuperSayan);
    EXPECT_EQ(p->currentAnimation, "SuperSayan");
    EXPECT_EQ(p->Audio().CountPlayed(SoundName::SuperSayan), 1);
    EXPECT_TRUE(camera->gameObject().GetComponent<eng::CameraShake>()->IsShaking());

    // This HUD call marks the event within the animation. The new skin, skills and numbers are in
    // place by then, although the animation has not ended.
    ASSERT_TRUE(StepUntil([&] { return hud.Count("StartSuperSayan") == 1; }, 1));
    EXPECT_EQ(p->CharacterAnimation()->GetSkeleton()->Skin()->name, "super");
    EXPECT_EQ(p->skills[1].skillName, S::badmanThunderAnimation);
    EXPECT_EQ(p->skills[2].skillName, S::circlePowerAnimation);  // no replacement: kept
    EXPECT_EQ(p->characterHealth, 2000);
    // The 500 set above was half of the old maximum, so it becomes half of 2000.
    EXPECT_EQ(p->currentCharacterHealth, 1000);
    EXPECT_EQ(p->characterMana, 400);
    EXPECT_FALSE(camera->gameObject().GetComponent<eng::CameraShake>()->IsShaking());
    // The event ends the camera shake but not the skill, which lasts until the animation is over.
    EXPECT_TRUE(p->isUsingSkill);

    ASSERT_TRUE(StepUntil([&] { return p->currentAnimation == "Idle"; }, 1));
    EXPECT_TRUE(IdleRestored(*p));
    // The return to idle gives back the other abilities but not this one, so the transformation is
    // not offered again.
    EXPECT_FALSE(p->isAbleToSuperSayan);
}

TEST_F(CharacterControlsTest, FreezeHoldsTheTargetUntilReleased) {
    auto [p, e] = SpawnBoth();
    // Puts the target into another state first, so the freeze has something to break off.
    e->CharacterDefend();
    p->DisableOpponent(*e);
    EXPECT_EQ(e->currentAnimation, "Idle");
    EXPECT_TRUE(AllAbilitiesOff(*e));
    EXPECT_EQ(e->CharacterAnimation()->TimeScale, 0);
    // With a time scale of 0 this entry stays current but does not advance; its track time is what
    // shows the freeze.
    eng::TrackEntry* idle = e->CharacterAnimation()->State().GetCurrent(0);
    const float held = idle->TrackTime();
    tw->Step(0.5);
    EXPECT_FLOAT_EQ(idle->TrackTime(), held);

    e->FromFreezeToIdle();
    EXPECT_EQ(e->CharacterAnimation()->TimeScale, 1);
    // Release takes two steps: the first lets the animation run again, and the second gives the
    // abilities back.
    EXPECT_TRUE(AllAbilitiesOff(*e));  // until its next return to idle
    e->FromFreezeToNormalIdle();
    EXPECT_TRUE(IdleRestored(*e));
}

// A record naming an animation the skeleton lacks must not leave the fighter stuck in that
// state: the completion still comes, one timer pass later.
TEST_F(CharacterControlsTest, MissingAnimationIsLoggedAndItsCompletionStillComes) {
    auto hero = TestHero();
    // The second of two swings is the missing one, so it is also the last hit, and its completion
    // must end the combo.
    hero->attackAnim = {"Attack1", "NoSuchSwing"};
    eng::LogCapture log;
    TestFighter& p = Spawn(true, {}, hero);
    Spawn(false);
    tw->StepFrames(1);
    p.CharacterAttack();
    tw->StepFrames(2);
    // Pressed during the first swing, so the missing one is queued and entered from the running
    // combo.
    p.CharacterAttack();
    ASSERT_TRUE(StepUntil([&] { return p.currentAttack == 1; }, 1));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "NoSuchSwing"));
    // The missing swing has no length to wait for, hence the short limit: its completion must come
    // almost at once.
    ASSERT_TRUE(StepUntil([&] { return !p.isAbleToAttack; }, 0.2));
    ASSERT_TRUE(StepUntil([&] { return p.currentAnimation == "Idle"; }, 0.5));
    EXPECT_TRUE(IdleRestored(p));

    // Nor may the animation it failed to replace go on deciding: a block being raised when a
    // missing reaction should show must not come up.
    auto reeling = TestHero();
    reeling->beingHitAnim = {"Hit1", "NoSuchReaction", "Hit3"};
    ResetStage();
    TestFighter& q = Spawn(true, {}, reeling);
    TestFighter& other = Spawn(false);
    tw->StepFrames(1);
    q.CharacterDefend();
    tw->StepFrames(1);
    // Calls the trigger directly with a collider that carries the attack tag and the enemy's
    // layer, so the hit does not depend on physics.
    q.OnTriggerEnter2D(Probe(CharacterControls::kAttackTag, S::enemyLayer));
    // Makes sure that this hit picked the reaction without an animation; with another one the rest
    // would prove nothing.
    ASSERT_EQ(q.currentBeingHit, 1);
    // Long enough for the interrupted block to have come up if its animation were still deciding.
    tw->Step(0.5);
    EXPECT_FALSE(q.isDefending);
    // The fighter that was hit is let go when its opponent returns to idle, so the reset is called
    // on the other one.
    other.ResetToIdleAnimation();
    tw->StepFrames(2);
    EXPECT_TRUE(IdleRestored(q));
}

// A return to idle that cuts a dash or a slide short leaves neither its effect nor the trail on.
TEST_F(CharacterControlsTest, IdleCutsADashOrSlideShortWithoutLeftovers) {
    auto [p, e] = SpawnBoth();
    p->CharacterSurf();
    tw->StepFrames(2);
    // Proves that the dash is still under way, so the reset below really cuts it short.
    ASSERT_TRUE(p->isSurfing && p->surfAnimation->ActiveSelf());
    p->ResetToIdleAnimation();
    EXPECT_FALSE(p->surfAnimation->ActiveSelf());

    p->StartPushBack();
    tw->StepFrames(2);
    ASSERT_TRUE(p->isPushingBack && p->characterGhostScript->IsOn());
    p->ResetToIdleAnimation();
    EXPECT_FALSE(p->characterGhostScript->IsOn());
    const float x = X(*p);
    // A slide still running would go on moving the fighter in these frames.
    tw->StepFrames(2);
    EXPECT_FLOAT_EQ(X(*p), x);
}

}  // namespace
}  // namespace combat_test
