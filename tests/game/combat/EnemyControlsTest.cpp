// The computer opponent: its decision order and roll comparisons, the skill choice, retreats,
// charging, blocking, the survival walk-in, and long runs where it must never stand stuck.

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MatchTestKit.h"

namespace combat_test {
namespace {

using S = StaticStrings;

// What a single decision led to, as read back from the opponent's visible state.
enum class Outcome { Approach, Dash, Skill, Retreat, Charge, Nothing };

const char* Name(Outcome o) {
    switch (o) {
        case Outcome::Approach:
            return "approach";
        case Outcome::Dash:
            return "dash";
        case Outcome::Skill:
            return "skill";
        case Outcome::Retreat:
            return "retreat";
        case Outcome::Charge:
            return "charge";
        case Outcome::Nothing:
            return "nothing";
    }
    return "?";
}

class EnemyControlsTest : public MatchFixture {
protected:
    // Recognises a skill by the first of its animations alone and returns its zero-based index, or
    // -1 when none of the three matches.
    static int SkillInUse(const EnemyControls& e) {
        for (int i = 0; i < 3; ++i) {
            if (e.currentAnimation == e.skills[static_cast<std::size_t>(i)].skillAnim[0])
                return i;
        }
        return -1;
    }
    // The first match wins, so the order carries meaning: enemyStartAttack is looked at last, and
    // a skill or dash that also has it set is not reported as a plain approach.
    static Outcome OutcomeOf(const EnemyControls& e) {
        if (SkillInUse(e) >= 0)
            return Outcome::Skill;
        if (e.isSurfing)
            return Outcome::Dash;
        if (e.isMoveBack)
            return Outcome::Retreat;
        // The animation name is checked too because a charge starts before isBuffingMana turns
        // true; another test has to step frames until it does.
        if (e.isBuffingMana || e.currentAnimation.starts_with("BuffMana"))
            return Outcome::Charge;
        if (e.enemyStartAttack)
            return Outcome::Approach;
        return Outcome::Nothing;
    }
    // Standing idle with nothing planned, while both live and it is neither blocking nor frozen.
    static bool Stuck(const EnemyControls& e, const CharacterControls& p) {
        return !e.isDead && !p.isDead && !e.HasPlanPending() && e.currentAnimation == "Idle" &&
               e.currentEnemyState != EnemyState::Defend && e.CharacterAnimation()->TimeScale != 0;
    }
};

TEST_F(EnemyControlsTest, CreationTakesTheNumbersAndTheBehaviour) {
    // Set before SpawnMatch, since the opponent takes these numbers when it is created. The two
    // values differ so that swapped fields would show.
    enemyAI.nearPosChance = 42;
    enemyAI.defendSkillChance = 7;
    auto [p, e] = SpawnMatch();
    EXPECT_EQ(e->characterHealth, 1000);
    EXPECT_EQ(e->currentCharacterMana, 100);
    EXPECT_EQ(e->nearDistanceChance, 42);
    EXPECT_EQ(e->defendSkillChance, 7);
    EXPECT_EQ(e->initSkin, "normal");
    EXPECT_EQ(e->gameObject().layer, S::enemyLayer);
    EXPECT_EQ(e->currentEnemyState, EnemyState::Idle);
    EXPECT_FALSE(e->IsInvoking(EnemyControls::kDecisionTimer));  // until the fight starts
}

// Each row sets the chances, the gap, the mana and the dice, then asks for one decision and reads
// back the outcome.
TEST_F(EnemyControlsTest, DecisionFollowsItsOrderAndComparisons) {
    struct Case {
        const char* what;
        float near, useSkill, goBack, surf;
        // Split evenly around the centre: a gap of 10 puts the player at -5 and the opponent at 5.
        float gap;
        bool playerBlocks;
        int mana;
        // Listed in drawing order: the near roll, then the dash roll when going near or the skill
        // roll when staying far, then the retreat roll. An empty entry leaves that roll's value
        // open.
        std::vector<std::optional<int>> rolls;
        Outcome expected;
        // The tutorial step handed to the HUD; -1 in the rows that are not about the tutorial.
        int instruction = -1;
    };
    const auto any = std::nullopt;
    // Rows sit on both sides of each limit. Near, skill and dash succeed when the chance equals
    // the roll, so 40 against 40 passes and 39 fails. Retreat needs a chance above its roll: 41
    // beats 40, but 40 against 40 loses. A dash works with 20 mana and not with 19, and 190 mana
    // brings a skill even at chance 0.
    const Case cases[] = {
        {"near chance equal to the roll",
         40,
         0,
         0,
         0,
         10,
         false,
         100,
         {40, any},
         Outcome::Approach},
        {"near chance below the roll", 39, 0, 0, 0, 10, false, 20, {40, any, any}, Outcome::Charge},
        {"close gap goes near", 0, 100, 100, 100, 5, false, 100, {any, any}, Outcome::Dash},
        {"blocking player goes near", 0, 100, 0, 0, 10, true, 190, {any, any}, Outcome::Approach},
        {"enough mana forces a skill", 0, 0, 0, 0, 10, false, 190, {any, any, any}, Outcome::Skill},
        {"skill chance equal to the roll",
         0,
         50,
         0,
         0,
         10,
         false,
         100,
         {any, 50, any},
         Outcome::Skill},
        {"skill chance below the roll",
         0,
         49,
         0,
         0,
         10,
         false,
         100,
         {any, 50, any},
         Outcome::Charge},
        {"no skill below the first cost",
         0,
         100,
         41,
         0,
         10,
         false,
         29,
         {any, any, 40},
         Outcome::Retreat},
        {"retreat is strict", 0, 0, 40, 0, 10, false, 20, {any, any, 40}, Outcome::Charge},
        {"retreat chance 1 never wins", 0, 0, 1, 0, 10, false, 20, {any, any, 1}, Outcome::Charge},
        {"dash chance equal to the roll", 100, 0, 0, 50, 10, false, 20, {any, 50}, Outcome::Dash},
        {"dash needs its mana", 100, 0, 0, 100, 10, false, 19, {any, any}, Outcome::Approach},
        {"dash chance below the roll", 100, 0, 0, 49, 10, false, 100, {any, 50}, Outcome::Approach},
        {"walking instruction only approaches",
         0,
         100,
         100,
         100,
         10,
         false,
         190,
         {},
         Outcome::Approach,
         2},
    };
    for (const Case& c : cases) {
        ResetStage();
        // Set between the reset and the spawn, so the opponent is created with the step already in
        // place.
        hud.instruction = c.instruction;
        auto [p, e] = SpawnMatch();
        PlaceAt(*p, -c.gap / 2);
        PlaceAt(*e, c.gap / 2);
        tw->StepFrames(1);
        // Written straight to the opponent, which has already taken its starting numbers from
        // enemyAI.
        e->nearDistanceChance = c.near;
        e->useSkillChance = c.useSkill;
        e->goBackBehindChance = c.goBack;
        e->surfChance = c.surf;
        e->currentCharacterMana = c.mana;
        // The flag is set by hand, so no guard animation has to play before the decision sees a
        // blocking player.
        p->isDefending = c.playerBlocks;
        // The walking instruction row lists no rolls, so none are forced for it.
        if (!c.rolls.empty())
            ForceRolls(c.rolls);
        e->EnemyDistanceDecision();
        const Outcome got = OutcomeOf(*e);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << Name(got);
        // Approach, dash and skill must put the opponent in the Attack state, while retreat and
        // charge leave it Idle. The block test shows why this matters: an attacking opponent does
        // not block.
        const bool attacking = c.expected == Outcome::Approach || c.expected == Outcome::Dash ||
                               c.expected == Outcome::Skill;
        EXPECT_EQ(e->currentEnemyState, attacking ? EnemyState::Attack : EnemyState::Idle)
            << c.what;
    }
}

TEST_F(EnemyControlsTest, SkillChoiceFollowsTheAffordableCount) {
    struct Case {
        int mana;
        int roll;
        int skill;
    };
    // The roll splits differently by how many skills the mana can pay. With 150, rolls up to 70
    // take skill 1 and higher ones skill 0. With 200, rolls up to 5 take skill 0, 6 to 15 skill 1
    // and the rest skill 2. With 100 only skill 0 is left.
    const Case cases[] = {
        {150, 1, 1}, {150, 70, 1}, {150, 71, 0}, {150, 100, 0}, {200, 5, 0},
        {200, 6, 1}, {200, 15, 1}, {200, 16, 2}, {200, 100, 2}, {100, 50, 0},
    };
    for (const Case& c : cases) {
        ResetStage();
        auto [p, e] = SpawnMatch();
        e->currentCharacterMana = c.mana;
        ForceRolls({c.roll});
        e->EnemyUseSkill();
        EXPECT_EQ(SkillInUse(*e), c.skill) << c.mana << " mana, roll " << c.roll;
        // The cost must be taken exactly once, at the moment the skill starts.
        EXPECT_EQ(e->currentCharacterMana,
                  c.mana - e->skills[static_cast<std::size_t>(c.skill)].skillMana);
        // The second and third skills freeze the player.
        EXPECT_EQ(p->CharacterAnimation()->TimeScale == 0, c.skill >= 1) << c.mana << c.roll;
    }
}

TEST_F(EnemyControlsTest, RetreatEndsAtItsTargetOrAtTheWallAndStartsCharging) {
    struct Case {
        float enemyX, playerX;
        float minEnd, maxEnd;
    };
    // With the opponent at 0 the end may lie up to 10.5, half a unit past the farthest target, to
    // allow for the last step. At 25 the nearest target would be 32, beyond the wall, so both
    // limits equal the boundary and the stop must be exact. The third row mirrors this on the
    // left.
    const Case cases[] = {
        {0, -10, 7, 10.5f},                        // target 7..10 to the right
        {25, 15, S::maxBoundary, S::maxBoundary},  // the wall comes first
        {-25, -15, S::minBoundary, S::minBoundary},
    };
    for (const Case& c : cases) {
        ResetStage();
        auto [p, e] = SpawnMatch();
        PlaceAt(*p, c.playerX);
        PlaceAt(*e, c.enemyX);
        tw->StepFrames(1);
        // Too little for any skill, so the decision can get as far as the retreat roll.
        e->currentCharacterMana = 20;
        e->goBackBehindChance = 100;
        // The third roll is the one for retreat, and 50 lies below the chance of 100.
        ForceRolls({std::nullopt, std::nullopt, 50});
        e->EnemyDistanceDecision();
        ASSERT_TRUE(e->isMoveBack) << c.enemyX;
        ASSERT_TRUE(StepUntil([&] { return !e->isMoveBack; }, 2)) << c.enemyX;
        EXPECT_GE(X(*e), c.minEnd) << c.enemyX;
        EXPECT_LE(X(*e), c.maxEnd) << c.enemyX;
        EXPECT_EQ(OutcomeOf(*e), Outcome::Charge) << c.enemyX;
        // The charge that follows a retreat must bring its repeated stop check with it, or it
        // could end only by filling up.
        EXPECT_TRUE(e->IsInvoking(EnemyControls::kStopBuffManaTimer)) << c.enemyX;
    }
}

TEST_F(EnemyControlsTest, ChargeEndsInACounterWhenFullOrWhenAStopCheckSucceeds) {
    auto [p, e] = SpawnMatch();
    // Starts 50 short of the full 200, so the charge really runs before it ends.
    e->currentCharacterMana = 150;
    e->CharacterBuffMana();
    ASSERT_TRUE(StepUntil([&] { return e->currentCharacterMana == 200; }, 3));
    EXPECT_EQ(e->currentAnimation, "Idle");
    EXPECT_TRUE(e->IsInvoking(EnemyControls::kDecisionTimer));
    // A leftover stop check could interrupt whatever the opponent does after the charge.
    EXPECT_FALSE(e->IsInvoking(EnemyControls::kStopBuffManaTimer));

    // The check needs its chance and 30 % of the maximum.
    for (int mana : {59, 60}) {
        ResetStage();
        auto [p2, e2] = SpawnMatch();
        e2->escapeFromBuffManaChance = 100;
        e2->currentCharacterMana = 0;
        e2->CharacterBuffMana();
        // The charge has to be under way before the mana is set by hand, because the stop check is
        // about leaving a running charge.
        ASSERT_TRUE(StepUntil([&] { return e2->isBuffingMana; }, 1));
        e2->CancelInvoke(CharacterControls::kIncreaseManaTimer);  // hold the mana still
        e2->currentCharacterMana = mana;
        e2->EnemyStopBuffMana();
        EXPECT_EQ(e2->IsInvoking(EnemyControls::kDecisionTimer), mana == 60) << mana;
    }
}

// A charge refused at full mana used to leave the opponent standing with nothing to do.
TEST_F(EnemyControlsTest, ChargeAtFullManaDecidesAgainInsteadOfStandingStill) {
    auto [p, e] = SpawnMatch();
    e->currentCharacterMana = 200;
    e->CharacterBuffMana();
    // No frame is stepped in between, so both the idle pose and the new decision must come from
    // the call itself.
    EXPECT_EQ(e->currentAnimation, "Idle");
    EXPECT_TRUE(e->IsInvoking(EnemyControls::kDecisionTimer));
}

TEST_F(EnemyControlsTest, WaitingSchedulesNothingInTrainingOrWhileTheAIIsWithheld) {
    {
        hud.enemyAI = false;
        auto [p, e] = SpawnMatch();
        // Cleared first, so finding it true afterwards proves that the call ran and only the
        // scheduling was held back.
        e->isAbleToMove = false;
        e->EnemyStartAttack();
        EXPECT_TRUE(e->isAbleToMove);  // it did return to idle
        EXPECT_FALSE(e->IsInvoking(EnemyControls::kDecisionTimer));
    }
    ResetStage();
    GameManager::gameMode = GamePlayMode::Trainning;
    auto [p, e] = SpawnMatch();
    // Together with the gap of 2 set below, this would make a normal opponent block an attack, so
    // staying Idle shows that training mode prevents it.
    e->defendChance = 100;
    e->EnemyStartAttack();
    EXPECT_FALSE(e->IsInvoking(EnemyControls::kDecisionTimer));
    PlaceAt(*p, X(*e) - 2);
    e->EnemyDefend(true);
    EXPECT_EQ(e->currentEnemyState, EnemyState::Idle);
}

TEST_F(EnemyControlsTest, BlocksOnlyWhenIdleNearAndLucky) {
    struct Case {
        const char* what;
        bool normal;
        float gap;
        EnemyState state;
        float chance;
        int roll;
        bool blocks;
    };
    // A basic attack is blocked up to a gap of 3.5 and ignored at 3.6, while a skill is answered
    // even from 20 away. A chance equal to the roll succeeds: 40 against 40 blocks, 39 against 40
    // does not.
    const Case cases[] = {
        {"near attack, chance equal", true, 3.5f, EnemyState::Idle, 40, 40, true},
        {"near attack, chance below", true, 3, EnemyState::Idle, 39, 40, false},
        {"far attack", true, 3.6f, EnemyState::Idle, 100, 1, false},
        {"far skill", false, 20, EnemyState::Idle, 100, 1, true},
        {"while attacking", true, 2, EnemyState::Attack, 100, 1, false},
    };
    for (const Case& c : cases) {
        ResetStage();
        auto [p, e] = SpawnMatch();
        PlaceAt(*p, 0);
        PlaceAt(*e, c.gap);
        // Schedules a decision, so the last check can see a block cancel it and a refusal leave it
        // running. The state is overwritten only after this call.
        e->EnemyStartAttack();
        e->currentEnemyState = c.state;
        e->defendChance = c.chance;
        ForceRolls({c.roll});
        e->EnemyDefend(c.normal);
        EXPECT_EQ(e->currentEnemyState == EnemyState::Defend, c.blocks) << c.what;
        EXPECT_EQ(e->currentAnimation == "Defend", c.blocks) << c.what;
        EXPECT_EQ(e->IsInvoking(EnemyControls::kDecisionTimer), !c.blocks) << c.what;
    }
    // Released from a freeze, it blocks by its skill chance; DefendToIdle lowers the guard.
    ResetStage();
    auto [p, e] = SpawnMatch();
    e->defendSkillChance = 100;
    // The route taken when a skill has hold of the opponent; it uses defendSkillChance instead of
    // defendChance.
    e->EnemySkillDefend();
    EXPECT_EQ(e->currentEnemyState, EnemyState::Defend);
    // Lowering the guard has to schedule a new decision, since the block cancelled or replaced the
    // earlier plan.
    e->DefendToIdle();
    EXPECT_EQ(e->currentEnemyState, EnemyState::Idle);
    EXPECT_TRUE(e->IsInvoking(EnemyControls::kDecisionTimer));
}

// A frozen fighter starts nothing, even when something has given its abilities back meanwhile.
TEST_F(EnemyControlsTest, AFrozenFighterStartsNothing) {
    auto [p, e] = SpawnMatch();
    // Both can pay for every skill, so a refused skill cannot be explained by missing mana.
    p->currentCharacterMana = e->currentCharacterMana = 200;
    p->DisableOpponent(*e);
    e->ResetToIdleAnimation();  // a stray return to idle: every ability on again
    // The actions are called directly, past any timer, because each one has to refuse by itself
    // while the fighter is frozen.
    e->EnemyDistanceDecision();
    e->CharacterSurf();
    e->CharacterUseSkill(1);
    e->CharacterAttack();
    e->CharacterBuffMana();
    e->EnemyDefend(true);
    SetAxis(0);
    tw->StepFrames(30);
    EXPECT_EQ(e->currentAnimation, "Idle");
    EXPECT_FALSE(e->isSurfing);
    EXPECT_EQ(e->currentCharacterMana, 200);
    // Skill 1 freezes its target, so a player still at normal speed shows that the skill never
    // took effect.
    EXPECT_EQ(p->CharacterAnimation()->TimeScale, 1) << "the frozen one froze its freezer";

    // The roles swap here: the opponent is released and put back to idle before it freezes the
    // player, whose button handlers are then tried in the same way.
    e->FromFreezeToIdle();
    e->ResetToIdleAnimation();
    e->DisableOpponent(*p);
    p->ResetToIdleAnimation();
    p->PlayerUseSkillButton(1);
    p->PlayerSuperSayan();
    p->PlayerAttackButton();
    p->PlayerSurfButton();
    p->PlayerStartDefend();
    p->PlayerStartBuffMana();
    SetAxis(1);
    // Read while the stick is already pushed; the exact comparison later allows no movement at all
    // in 30 frames.
    const float x = X(*p);
    tw->StepFrames(30);
    EXPECT_EQ(p->currentAnimation, "Idle");
    EXPECT_EQ(X(*p), x);
    EXPECT_EQ(p->currentCharacterMana, 200);
    EXPECT_EQ(e->CharacterAnimation()->TimeScale, 1);
}

// The freeze is undone however the freezer's action ends, release event or not; and a hit the
// frozen fighter was reeling from no longer wakes it while frozen.
TEST_F(EnemyControlsTest, EveryWayOutOfTheFreezersActionReleasesTheFrozen) {
    struct Case {
        const char* what;
        // Ends the freezer's action in one particular way, given whichever fighter is doing the
        // freezing.
        std::function<void(CharacterControls&)> end;
    };
    const Case cases[] = {
        {"returns to idle", [](CharacterControls& f) { f.ResetToIdleAnimation(); }},
        {"is hit", [](CharacterControls& f) { f.BeingHitState(); }},
        {"dies",
         [](CharacterControls& f) {
             // CheckDie acts on the health it finds, so the health must be zero first.
             f.currentCharacterHealth = 0;
             f.CheckDie();
         }},
    };
    for (bool playerFreezes : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (playerFreezes ? " (player)" : ""));
            ResetStage();
            auto [p, e] = SpawnMatch();
            // The cast gives both branches a common type, so the reference binds to the fighter
            // itself. The player and the opponent each take a turn as freezer.
            CharacterControls& freezer = playerFreezes ? static_cast<CharacterControls&>(*p) : *e;
            CharacterControls& frozen = playerFreezes ? static_cast<CharacterControls&>(*e) : *p;
            freezer.DisableOpponent(frozen);
            ASSERT_TRUE(frozen.IsFrozen());
            c.end(freezer);
            // Checked with no frame in between: the release has to happen within the ending call,
            // not through a later event.
            EXPECT_FALSE(frozen.IsFrozen());
            EXPECT_EQ(frozen.CharacterAnimation()->TimeScale, 1);
        }
    }

    ResetStage();
    auto [p, e] = SpawnMatch();
    PlaceAt(*p, -1.5f);
    PlaceAt(*e, 1.5f);
    e->EnemyStartAttack();
    tw->StepFrames(1);
    p->PlayerAttackButton();
    ASSERT_TRUE(StepUntil([&] { return e->currentAnimation.starts_with("Hit"); }, 1));
    // This must come before the freeze, because returning the freezer to idle also releases
    // whoever it holds.
    p->ResetToIdleAnimation();
    p->DisableOpponent(*e);
    // The counterattack test allows the same 3 seconds for a decision to appear, so a hit reaction
    // that still ran to its end would show up here.
    tw->Step(3);
    EXPECT_TRUE(e->IsFrozen());
    EXPECT_EQ(e->currentAnimation, "Idle");
    EXPECT_FALSE(e->HasPlanPending()) << "it decided while frozen";
}

TEST_F(EnemyControlsTest, ComboGoesOnOnlyWhileItsHitsConnectBlockedOrNot) {
    playerStats.normalHealth = 100'000;
    for (bool playerNear : {true, false}) {
        ResetStage();
        // Enough health for the player to outlast the whole combo, set again after the reset and
        // before the spawn that uses it.
        playerStats.normalHealth = 100'000;
        auto [p, e] = SpawnMatch();
        // The gap is either 3, within reach, or 21.5, where the first blow has to miss.
        PlaceAt(*p, playerNear ? -1.5f : -20);
        PlaceAt(*e, 1.5f);
        p->PlayerStartDefend();
        tw->Step(0.3);  // the guard is up
        ASSERT_TRUE(p->isDefending);
        // Puts the opponent straight into its attack, skipping the decision and the walk, so only
        // the combo itself is tested.
        e->currentEnemyState = EnemyState::Attack;
        e->enemyStartAttack = true;
        e->CharacterAttack();
        if (playerNear) {
            // Every blocked hit still connects, so the whole combo runs.
            ASSERT_TRUE(StepUntil([&] { return e->currentAttack == e->AttackAnim(); }, 3));
            EXPECT_EQ(p->currentAnimation, "Defend");
        } else {
            ASSERT_TRUE(
                StepUntil([&] { return e->IsInvoking(EnemyControls::kAttackEndTimer); }, 1));
            // After a miss the counter is still at the first stage, so no second blow was started.
            EXPECT_EQ(e->currentAttack, 0);
        }
        // Either way it waits a moment, then decides again.
        ASSERT_TRUE(StepUntil([&] { return e->IsInvoking(EnemyControls::kDecisionTimer); }, 2));
        EXPECT_FALSE(e->enemyStartAttack);
        EXPECT_EQ(e->currentAnimation, "Idle");
    }
}

TEST_F(EnemyControlsTest, HitOpponentCountersAfterItsEscape) {
    enemyAI.counterAttackChance = 100;
    auto [p, e] = SpawnMatch();
    PlaceAt(*p, -1.5f);
    PlaceAt(*e, 1.5f);
    e->EnemyStartAttack();
    tw->StepFrames(1);
    p->PlayerAttackButton();
    ASSERT_TRUE(StepUntil([&] { return e->currentAnimation.starts_with("Hit"); }, 1));
    // EnemyStartAttack had scheduled a decision; being hit must cancel it, or the opponent would
    // act in the middle of its reaction.
    EXPECT_FALSE(e->IsInvoking(EnemyControls::kDecisionTimer));
    EXPECT_EQ(e->currentEnemyState, EnemyState::Idle);
    // The decision returns only once the reaction is over, with the counter chance of 100 making
    // it certain.
    ASSERT_TRUE(StepUntil([&] { return e->IsInvoking(EnemyControls::kDecisionTimer); }, 3));
}

// Tutorial step 1 completes on a basic hit the opponent survives; paused, it does not counter.
TEST_F(EnemyControlsTest, TutorialHitStepCompletesAndAPausedTutorialHoldsTheCounter) {
    for (bool paused : {false, true}) {
        ResetStage();
        // Step 1 is the one that asks for a basic hit. Pausing through hud.tutorial must stop both
        // the completion notice and the counter.
        hud.instruction = 1;
        hud.tutorial = paused;
        auto [p, e] = SpawnMatch();
        PlaceAt(*p, -1.5f);
        PlaceAt(*e, 1.5f);
        e->EnemyStartAttack();
        tw->StepFrames(1);
        p->PlayerAttackButton();
        ASSERT_TRUE(StepUntil([&] { return e->currentAnimation.starts_with("Hit"); }, 1));
        EXPECT_EQ(hud.Count("InstructionComplete"), paused ? 0 : 1);
        ASSERT_TRUE(StepUntil([&] { return e->currentAnimation == "Idle"; }, 3));
        // The timer is read two frames after the idle pose returns, so a counter scheduled just
        // after it is still noticed.
        tw->StepFrames(2);
        EXPECT_EQ(e->IsInvoking(EnemyControls::kDecisionTimer), !paused) << paused;
    }
}

TEST_F(EnemyControlsTest, SurvivalOpponentWalksInAndIsReadyWithinItsRange) {
    GameManager::gameMode = GamePlayMode::Survival;
    hud.stage = 2;
    for (bool fromLeft : {true, false}) {
        // The stopping distance has a random part, so several seeds are tried from each side.
        for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
            ResetStage();
            GameManager::gameMode = GamePlayMode::Survival;
            hud.stage = 2;
            eng::Random::InitState(seed);
            PlayerControls& p = SpawnPlayer();
            tw->StepFrames(1);
            PlaceAt(p, 0);
            // The callback places the opponent 50 units out, turned towards the centre, and marks
            // it not ready, which is what starts the walk-in.
            EnemyControls& e = SpawnEnemy([&](EnemyControls& made) {
                eng::Transform& t = made.transform();
                t.localScale = {fromLeft ? S::xScale : -S::xScale, S::yScale, t.localScale.z};
                t.SetPosition({fromLeft ? -50.0f : 50.0f, S::yPosition, 0});
                made.isReadyToFight = false;
            });
            ASSERT_TRUE(StepUntil([&] { return e.isReadyToFight; }, 3)) << seed;
            // The distance covered in one step, by which the walk can pass its stopping point
            // before the check notices.
            const float step = S::movementSpeed * static_cast<float>(TestWorld::kStep);
            const float depth = fromLeft ? -X(e) : X(e);
            EXPECT_LE(depth, 22.0f) << seed;
            // Stopping points lie between 18 and 22 from the player at 0. One chosen at 18 may be
            // overshot, so the lower limit gives way by one step.
            EXPECT_GT(depth, 18.0f - step) << seed;
            // The countdown must resume exactly once per arrival.
            EXPECT_EQ(hud.Count("ContinueDecreaseTime"), 1);
            EXPECT_TRUE(e.IsInvoking(EnemyControls::kDecisionTimer));
            EXPECT_FALSE(e.enemyWalkTowardPlayer);
            EXPECT_TRUE(p.isAbleToAttack);
        }
    }
}

TEST_F(EnemyControlsTest, OpponentNeverStandsStuckOverALongRun) {
    struct Config {
        const char* what;
        float chance;
        int mana;
    };
    // 150 mana cannot pay the third skill, so a far opponent charges to full and must go on.
    for (const Config c : {Config{"never", 0, 150}, Config{"always", 100, 200},
                           Config{"sometimes", 50, 200}, Config{"sometimes low", 50, 150}}) {
        ResetStage();
        enemyStats.mana = c.mana;
        // Neither side may die: Stuck reports false once a fighter is dead, which would hide a
        // standstill for the rest of the run.
        enemyStats.health = 1'000'000;
        playerStats.normalHealth = 1'000'000;
        // All eight chances get the same value, so 0 and 100 drive the opponent through its
        // extreme choices and 50 mixes them.
        for (float* chance :
             {&enemyAI.counterAttackChance, &enemyAI.nearPosChance, &enemyAI.surfChance,
              &enemyAI.useSkillChance, &enemyAI.goBackBehindChance,
              &enemyAI.escapeFromBuffManaChance, &enemyAI.defendChance, &enemyAI.defendSkillChance})
            *chance = c.chance;
        auto [p, e] = SpawnMatch();
        e->EnemyStartAttack();
        double stuck = 0, worst = 0;
        // 90 seconds at 60 frames a second.
        for (int frame = 0; frame < 90 * 60; ++frame) {
            // Stands in for the skill events that release a frozen player.
            if (p->CharacterAnimation()->TimeScale == 0 && !e->isUsingSkill && SkillInUse(*e) < 0)
                e->CharacterBackFromCirclePower();
            // One attack every 4 seconds, so hits and blocks also interrupt the opponent's plans.
            if (frame % 240 == 0)
                p->PlayerAttackButton();
            tw->StepFrames(1);
            // Measures one unbroken standstill: any frame in which the opponent is busy or has a
            // plan sets it back to zero, and worst keeps the longest. Short pauses therefore do
            // not add up to a failure.
            stuck = Stuck(*e, *p) ? stuck + TestWorld::kStep : 0;
            worst = std::max(worst, stuck);
        }
        EXPECT_LT(worst, 0.5) << c.what;
    }
}

// A player driven only through its buttons and the joystick fights the opponent for 30 s.
TEST_F(EnemyControlsTest, ThirtySecondsOfFightingGetNothingStuck) {
    enemyStats.health = 6000;
    playerStats.normalHealth = 6000;
    // Starts from default values so that nothing set earlier carries over into the mix below.
    enemyAI = EnemyAI{};
    enemyAI.decisionTimeAfterAttack = 0.8f;
    enemyAI.decisionTimeAfterBeingAttacked = 0.4f;
    enemyAI.counterAttackChance = 50;
    enemyAI.nearPosChance = 50;
    enemyAI.surfChance = 30;
    enemyAI.useSkillChance = 30;
    enemyAI.goBackBehindChance = 30;
    enemyAI.escapeFromBuffManaChance = 50;
    enemyAI.defendChance = 40;
    enemyAI.defendSkillChance = 40;
    // A fixed seed keeps the opponent's rolls repeatable from run to run.
    eng::Random::InitState(2024);
    auto [p, e] = SpawnMatch();
    e->EnemyStartAttack();

    double enemyStuck = 0, worstEnemy = 0, playerWaiting = 0, worstPlayer = 0, guard = 0,
           worstGuard = 0;
    bool defending = false, charging = false;
    for (int frame = 0; frame < 30 * 60; ++frame) {
        if (p->CharacterAnimation()->TimeScale == 0 && !e->isUsingSkill && SkillInUse(*e) < 0)
            e->CharacterBackFromCirclePower();
        const float gap = std::abs(X(*p) - X(*e));
        const float toward = X(*e) > X(*p) ? 1.0f : -1.0f;
        const int phase = frame % 600;  // a 10 s routine
        // Walks in during the first 400 frames while the gap is over 3, backs away from frame 560,
        // and otherwise stands still. At phase 100 with a gap of 8 it moves towards the opponent;
        // at 450 the stick is centred.
        SetAxis(phase < 400 && gap > 3.0f ? toward : phase >= 560 ? -toward : 0.0f);
        // Attacks five times a second. Its range reaches slightly past the walking limit of 3, so
        // blows also come while still closing in.
        if (phase < 400 && gap <= 3.5f && frame % 12 == 0)
            p->PlayerAttackButton();
        // The guard is held for 50 frames, and the charge further down for 60 beginning at 480.
        // They do not overlap, and each flag makes sure a release follows only a press.
        if (phase == 420) {
            p->PlayerStartDefend();
            defending = true;
        }
        if (phase == 470 && defending) {
            p->PlayerCancelDefend();
            defending = false;
        }
        if (phase == 480) {
            p->PlayerStartBuffMana();
            charging = true;
        }
        if (phase == 540 && charging) {
            p->PlayerCancelBuffMana();
            charging = false;
        }
        if (phase == 300)
            p->PlayerSurfButton();
        tw->StepFrames(1);

        enemyStuck = Stuck(*e, *p) ? enemyStuck + TestWorld::kStep : 0;
        worstEnemy = std::max(worstEnemy, enemyStuck);
        const bool playerCanAct = p->isAbleToAttack || p->isAbleToMove || p->isAbleToDefense;
        // Counts only time in which the player can neither attack, move nor defend. Reactions and
        // freezes cause this legitimately, which is why the limit is 4 seconds and not the
        // opponent's half second.
        playerWaiting = playerCanAct || p->isDead ? 0 : playerWaiting + TestWorld::kStep;
        worstPlayer = std::max(worstPlayer, playerWaiting);
        // Catches a guard that is never lowered, which Stuck leaves out on purpose because it
        // ignores the Defend state.
        guard = e->currentEnemyState == EnemyState::Defend ? guard + TestWorld::kStep : 0;
        worstGuard = std::max(worstGuard, guard);
    }
    EXPECT_LT(worstEnemy, 0.5);
    EXPECT_LT(worstPlayer, 4.0);
    EXPECT_LT(worstGuard, 5.0);
    EXPECT_LT(e->currentCharacterHealth, 6000);  // the fight did happen, both ways
    EXPECT_LT(p->currentCharacterHealth, 6000);
}

}  // namespace
}  // namespace combat_test
