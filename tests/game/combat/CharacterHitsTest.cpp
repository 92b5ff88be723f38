// The receiving side of a fighter: the contact filter, damage with blocks and critical hits,
// reactions, knock-back, stuns, recovery and death.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "game/combat/CharacterControls.h"
#include "game/combat/FighterTestKit.h"
#include "platform/log/Log.h"

namespace combat_test {
namespace {

using S = StaticStrings;

class CharacterHitsTest : public FighterFixture {
protected:
    TestFighter* p = nullptr;
    TestFighter* e = nullptr;

    void Stage(FighterNumbers player = {}, FighterNumbers enemy = {}) {
        std::tie(p, e) = SpawnBoth(player, enemy);
    }
    // Touches `victim` with a trigger of `tag` from the other side (or its own with `ownSide`).
    void Touch(TestFighter& victim, std::string_view tag, bool ownSide = false) {
        const bool fromPlayer = victim.IsPlayer() == ownSide;
        victim.OnTriggerEnter2D(Probe(tag, fromPlayer ? S::playerLayer : S::enemyLayer));
    }
    void Block(TestFighter& f) {
        f.CharacterDefend();
        ASSERT_TRUE(StepUntil([&] { return f.isDefending; }, 1));
    }
    static bool HitSoundPlayed(TestFighter& f) {
        for (SoundName s : f.Audio().Played()) {
            if (s == SoundName::Hit1 || s == SoundName::Hit2 || s == SoundName::Hit3)
                return true;
        }
        return false;
    }
};

TEST_F(CharacterHitsTest, ContactFilterTakesOnlyTheOtherSidesHitsWhileHittable) {
    struct Case {
        const char* what;
        std::string_view tag;
        bool ownSide;
        std::function<void(TestFighter&)> prepare;
        bool hurts;
    };
    const auto none = [](TestFighter&) {};
    const auto landingCombo = [](TestFighter& f) { f.isOpponentAbleToReturn = false; };
    const Case cases[] = {
        {"basic hit", CharacterControls::kAttackTag, false, none, true},
        {"own side's hit area", CharacterControls::kAttackTag, true, none, false},
        {"while using a skill", CharacterControls::kAttackTag, false,
         [](TestFighter& f) { f.isUsingSkill = true; }, false},
        {"beam while using a skill", CharacterControls::kKamekamehaTag, false,
         [](TestFighter& f) { f.isUsingSkill = true; }, false},
        {"while dead", CharacterControls::kKamekamehaTag, false,
         [](TestFighter& f) { f.isDead = true; }, false},
        {"basic hit while its own combo lands", CharacterControls::kAttackTag, false, landingCombo,
         false},
        {"beam while its own combo lands", CharacterControls::kKamekamehaTag, false, landingCombo,
         true},
        {"circle power while its own combo lands", CharacterControls::kCirclePowerTag, false,
         landingCombo, true},
        {"a fighter's body", "Player", false, none, false},
        {"anything else", "Untagged", false, none, false},
    };
    for (const bool victimIsPlayer : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (victimIsPlayer ? " on the player" : " on the enemy"));
            ResetStage();
            Stage();
            TestFighter& victim = victimIsPlayer ? *p : *e;
            TestFighter& attacker = victimIsPlayer ? *e : *p;
            attacker.kamehaDamage = 70;
            c.prepare(victim);
            Touch(victim, c.tag, c.ownSide);
            EXPECT_EQ(victim.currentCharacterHealth < 1000, c.hurts);
            if (c.hurts && c.tag == CharacterControls::kAttackTag) {
                // The bookkeeping of each side: the opponent counts the combo, the player lets
                // the opponent know its hit connected.
                EXPECT_EQ(hud.Count("SetComboText"), victimIsPlayer ? 0 : 1);
                EXPECT_EQ(attacker.basicHitsConnected, victimIsPlayer ? 1 : 0);
            }
        }
    }
}

// A blocked basic hit costs at least 1; a blocked beam or circle power may cost nothing. A block
// gains 1 mana and shows no reaction.
TEST_F(CharacterHitsTest, BlockedHitsPassHalfWithAFloorOnlyForBasicHits) {
    struct Case {
        std::string_view tag;
        int damage;
        int cost;
    };
    const Case cases[] = {
        {CharacterControls::kAttackTag, 1, 1},      {CharacterControls::kAttackTag, 9, 4},
        {CharacterControls::kKamekamehaTag, 1, 0},  {CharacterControls::kKamekamehaTag, 9, 4},
        {CharacterControls::kCirclePowerTag, 1, 0}, {CharacterControls::kCirclePowerTag, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.damage));
        ResetStage();
        Stage();
        p->damagePerhit.assign(5, c.damage);
        p->kamehaDamage = c.damage;
        p->skillDamage[2] = c.damage;
        p->characterCritRate = 100;  // a roll would make it critical
        Block(*e);
        const int mana = e->currentCharacterMana;
        Touch(*e, c.tag);
        EXPECT_EQ(1000 - e->currentCharacterHealth, c.cost);
        EXPECT_EQ(e->currentCharacterMana, mana + S::manaGainWhenDefending);
        EXPECT_EQ(e->currentAnimation, "Defend");
        EXPECT_TRUE(e->isDefending);
        EXPECT_EQ(e->Audio().CountPlayed(SoundName::Block), 1);
        EXPECT_TRUE(e->CharacterParticle()->defend->IsPlaying());
        EXPECT_TRUE(p->isOpponentAbleToReturn);
    }
}

TEST_F(CharacterHitsTest, BlockCountsOnlyOnceTheDefendAnimationHasCompleted) {
    Stage();
    e->CharacterDefend();
    tw->StepFrames(2);
    ASSERT_FALSE(e->isDefending);
    Touch(*e, CharacterControls::kAttackTag);
    EXPECT_EQ(e->currentCharacterHealth, 1000 - p->CharacterDamage());
    EXPECT_EQ(e->currentAnimation, "Hit2");

    ResetStage();
    Stage();
    Block(*e);
    Touch(*e, CharacterControls::kAttackTag);
    EXPECT_EQ(e->currentCharacterHealth, 1000 - p->CharacterDamage() / 2);
}

TEST_F(CharacterHitsTest, CriticalRollDealsHalfAgainAtOrBelowTheRate) {
    struct Case {
        int damage, critRate, draw, dealt;
    };
    const Case cases[] = {
        {25, 20, 0, 37},  {25, 20, 20, 37},  {25, 20, 21, 25}, {1, 99, 50, 1},
        {25, 99, 99, 37}, {25, 100, 99, 37}, {25, -1, 0, 25},
    };
    Stage();
    for (const Case& c : cases) {
        p->currentCharacterHealth = 1000;
        ForceNextDraw(c.draw);
        p->TakeDamage(c.damage, c.critRate);
        EXPECT_EQ(1000 - p->currentCharacterHealth, c.dealt)
            << c.damage << " at rate " << c.critRate << ", draw " << c.draw;
    }

    // Over one of each draw, a rate of 20 is critical 21 times in 100.
    int crits = 0;
    for (int draw = 0; draw < 100; ++draw) {
        p->currentCharacterHealth = 1000;
        ForceNextDraw(draw);
        p->TakeDamage(10, 20);
        crits += p->currentCharacterHealth == 1000 - 15 ? 1 : 0;
    }
    EXPECT_EQ(crits, 21);
}

// Only an unblocked basic hit outside a flash rolls for a critical hit.
TEST_F(CharacterHitsTest, OnlyPlainBasicHitsRoll) {
    struct Case {
        const char* what;
        std::string_view tag;
        bool flash;
        int dealt;
        Particle particle;
    };
    const Case cases[] = {
        {"basic hit", CharacterControls::kAttackTag, false, 37, Particle::Hit},
        {"flash strike", CharacterControls::kAttackTag, true, 25, Particle::PhysicHit},
        {"beam", CharacterControls::kKamekamehaTag, false, 25, Particle::KameHit},
        {"circle power", CharacterControls::kCirclePowerTag, false, 25, Particle::ElectricHit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetStage();
        Stage();
        p->damagePerhit.assign(5, 25);
        p->kamehaDamage = 25;
        p->skillDamage[2] = 25;
        p->characterCritRate = 50;
        p->isUsingFlash = c.flash;
        ForceNextDraw(0);
        Touch(*e, c.tag);
        EXPECT_EQ(1000 - e->currentCharacterHealth, c.dealt);
        EXPECT_TRUE((*e->CharacterParticle()->Effect(c.particle))->IsPlaying());
    }
}

// A landing combo: each hit makes the victim reel (reactions cycle Hit2, Hit3, Hit1), the
// attacker cannot be struck back by basic hits until it is idle, the last hit throws the victim
// back, and the victim recovers one frame after the attacker is idle.
TEST_F(CharacterHitsTest, LandingComboReelsTheVictimAndShieldsTheAttackerUntilIdle) {
    Stage();
    PlaceAt(*p, 0);
    PlaceAt(*e, 2.5f);
    tw->StepFrames(1);
    const int enemyMana = e->currentCharacterMana;

    p->CharacterAttack();
    ASSERT_TRUE(StepUntil([&] { return e->reactions.size() == 1; }, 1));
    EXPECT_FALSE(p->isOpponentAbleToReturn);
    EXPECT_FALSE(e->isFirstHit);
    EXPECT_TRUE(e->IsRoutineRunning(e->beingHitRoutine));
    // The victim's basic hits do not register on the attacker now.
    Touch(*p, CharacterControls::kAttackTag);
    EXPECT_EQ(p->currentCharacterHealth, 1000);

    for (std::size_t hits = 2; hits <= 5; ++hits) {
        p->CharacterAttack();
        ASSERT_TRUE(StepUntil([&] { return e->reactions.size() == hits; }, 1)) << hits;
    }
    EXPECT_EQ(e->reactions, (std::vector<std::string>{"Hit2", "Hit3", "Hit1", "Hit2", "PushBack"}));
    EXPECT_EQ(e->currentCharacterHealth, 1000 - 600);
    EXPECT_EQ(e->currentCharacterMana, enemyMana + 5 * S::manaGainWhenBeingHit);
    EXPECT_EQ(hud.Count("SetComboText"), 5);
    EXPECT_TRUE(e->isPushingBack);
    EXPECT_FALSE(e->isPushBackBySkill);
    EXPECT_TRUE(e->characterGhostScript->IsOn());
    EXPECT_FALSE(p->isAbleToMoveWhileAttacking);
    const std::vector<SoundName> heard = e->Audio().Played();
    EXPECT_EQ(heard, (std::vector<SoundName>{SoundName::Hit1, SoundName::Hit2, SoundName::Hit3,
                                             SoundName::Hit1, SoundName::HitFinal1}));

    ASSERT_TRUE(StepUntil([&] { return !e->isPushingBack; }, 1));
    EXPECT_FLOAT_EQ(X(*e), 2.5f + S::pushBackDistance);
    EXPECT_FALSE(e->characterGhostScript->IsOn());
    ASSERT_TRUE(StepUntil([&] { return p->currentAnimation == "Idle"; }, 1));
    EXPECT_TRUE(p->isOpponentAbleToReturn);
    EXPECT_NE(e->currentAnimation, "Idle");
    tw->StepFrames(1);
    EXPECT_EQ(e->currentAnimation, "Idle");
    EXPECT_TRUE(e->isFirstHit && e->isAbleToAttack && e->isAbleToMove);
}

// Facing right 10 units from the left wall, a finishing blow throws the fighter 15 units
// forward, through its attacker, instead of into the wall.
TEST_F(CharacterHitsTest, FinishingBlowWithTheBackToTheWallThrowsForward) {
    Stage();
    PlaceAt(*p, S::minBoundary + 10);
    PlaceAt(*e, S::minBoundary + 13);
    tw->StepFrames(1);
    ASSERT_TRUE(p->isFaceRight);
    e->currentAttack = e->AttackAnim();
    Touch(*p, CharacterControls::kAttackTag);
    EXPECT_TRUE(p->isPushingBack);
    EXPECT_EQ(p->currentAnimation, "PushBack");
    EXPECT_EQ(p->Audio().Played().back(), SoundName::HitFinal1);
    ASSERT_TRUE(StepUntil([&] { return !p->isPushingBack; }, 1));
    EXPECT_FLOAT_EQ(X(*p), S::minBoundary + 25);

    // An ordinary finishing blow ends through the escape, once the attacker is idle.
    tw->Step(1);
    EXPECT_NE(p->currentAnimation, "Idle");
    e->ResetToIdleAnimation();
    tw->StepFrames(2);
    EXPECT_EQ(p->currentAnimation, "Idle");
}

TEST_F(CharacterHitsTest, KnockBackSlidesAwayUnlessTheWallIsTooClose) {
    struct Case {
        GamePlayMode mode;
        float from;
        bool faceRight;
        float to;
    };
    const Case cases[] = {
        {GamePlayMode::Versus, -19, true, -4},
        {GamePlayMode::Versus, 0, true, -15},
        {GamePlayMode::Versus, 19, false, 4},
        {GamePlayMode::Versus, 13.5f, false, 28.5f},
        {GamePlayMode::Survival, -10, true, 5},
        {GamePlayMode::Survival, -7, true, -22},
        {GamePlayMode::Survival, 8.5f, false, -6.5f},
        // Exactly reaching the wall is allowed on the left, not on the right.
        {GamePlayMode::Versus, -14, true, -29},
        {GamePlayMode::Versus, 14, false, -1},
    };
    Stage();
    for (const Case& c : cases) {
        GameManager::gameMode = c.mode;
        PlaceAt(*p, c.from);
        PlaceAt(*e, c.faceRight ? 60.0f : -60.0f);
        tw->StepFrames(1);
        ASSERT_EQ(p->isFaceRight, c.faceRight);
        p->StartPushBack();
        ASSERT_TRUE(StepUntil([&] { return !p->isPushingBack; }, 1));
        EXPECT_FLOAT_EQ(X(*p), c.to) << c.from;
    }
}

// A beam throws back after 0.4 s, or at once when the caster's beam says so; a skill knock-back
// returns to idle 0.5 s after the slide, and only once the attacker allows it.
TEST_F(CharacterHitsTest, BeamThrowsBackAtOnceOrAfterItsDelayThenRecovers) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "at once" : "delayed");
        ResetStage();
        Stage();
        p->kamehaDamage = 100;
        p->isKamePushBack = atOnce;
        Touch(*e, CharacterControls::kKamekamehaTag);
        EXPECT_EQ(e->currentCharacterHealth, 900);
        EXPECT_TRUE(e->isPushBackBySkill);
        EXPECT_EQ(e->isPushingBack, atOnce);
        EXPECT_EQ(e->IsInvoking(CharacterControls::kStartPushBackTimer), !atOnce);
        EXPECT_EQ(e->Audio().CountPlayed(SoundName::KameHit), 1);
        EXPECT_EQ(hud.Count("SetComboText"), 1);
        if (!atOnce) {
            EXPECT_EQ(e->currentAnimation, "Hit2");
            tw->Step(0.35);
            EXPECT_FALSE(e->isPushingBack);
            tw->Step(0.1);
            EXPECT_TRUE(e->isPushingBack);
        }
        EXPECT_EQ(e->Audio().CountPlayed(SoundName::SkillPush), 1);
        ASSERT_TRUE(StepUntil([&] { return !e->isPushingBack; }, 1));
        EXPECT_TRUE(e->IsInvoking(CharacterControls::kResetAfterPushTimer));
        p->isOpponentAbleToReturn = false;
        tw->Step(0.6);
        EXPECT_EQ(e->currentAnimation, "PushBack");  // the attacker did not allow it
        p->isOpponentAbleToReturn = true;
        e->ResetToIdleAfterBeingPush();
        EXPECT_EQ(e->currentAnimation, "Idle");
    }
}

TEST_F(CharacterHitsTest, CirclePowerThrowsBackAtOnceAndResetsTheCastersCircle) {
    for (const bool victimIsPlayer : {false, true}) {
        SCOPED_TRACE(victimIsPlayer ? "on the player" : "on the enemy");
        ResetStage();
        Stage();
        TestFighter& victim = victimIsPlayer ? *p : *e;
        TestFighter& caster = victimIsPlayer ? *e : *p;
        eng::CircleCollider2D& circle = *caster.circlePowerHitbox;
        circle.gameObject().SetActive(true);
        circle.radius = 6;
        Touch(victim, CharacterControls::kCirclePowerTag);
        EXPECT_EQ(victim.currentCharacterHealth, 1000 - caster.skillDamage[2]);
        EXPECT_TRUE(victim.isPushingBack);
        EXPECT_TRUE(victim.isPushBackBySkill);
        EXPECT_FALSE(circle.gameObject().ActiveSelf());
        EXPECT_EQ(circle.radius, CharacterControls::kCircleRestRadius);
        EXPECT_EQ(victim.Audio().CountPlayed(SoundName::KameHit), victimIsPlayer ? 1 : 0);
    }
}

// Each energy shot stuns for 0.5 s from the latest one; the return waits for the attacker.
TEST_F(CharacterHitsTest, ShotStunRestartsWithEveryShot) {
    Stage();
    e->BeingHitBySpiritCanon();
    EXPECT_EQ(e->currentAnimation, "Hit2");
    EXPECT_FALSE(e->isAbleToAttack || e->isAbleToMove);
    tw->Step(0.3);
    e->BeingHitBySpiritCanon();
    EXPECT_EQ(e->currentAnimation, "Hit3");
    tw->Step(0.45);
    EXPECT_EQ(e->currentAnimation, "Hit3");
    tw->Step(0.1);
    EXPECT_EQ(e->currentAnimation, "Idle");

    p->isOpponentAbleToReturn = false;
    e->BeingHitBySpiritCanon();
    tw->Step(0.6);
    EXPECT_EQ(e->currentAnimation, "Hit1");
}

// Death: timers and routines stop, every ability goes, "Die" plays in slow motion under a
// close-up, and its end hands the match to the HUD. The survivor can no longer die.
TEST_F(CharacterHitsTest, DeathStopsEverythingAndEndsTheMatchAfterItsAnimation) {
    struct Case {
        bool victimIsPlayer;
        std::string_view tag;
        bool hitSound;
        SoundName deadSound;
    };
    const Case cases[] = {
        {false, CharacterControls::kAttackTag, true, SoundName::EnemyDead},
        {true, CharacterControls::kAttackTag, false, SoundName::PlayerDead},
        {true, CharacterControls::kKamekamehaTag, true, SoundName::PlayerDead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) +
                     (c.victimIsPlayer ? " kills the player" : " kills the enemy"));
        ResetStage();
        Stage();
        TestFighter& victim = c.victimIsPlayer ? *p : *e;
        TestFighter& killer = c.victimIsPlayer ? *e : *p;
        killer.damagePerhit.assign(5, 30);
        killer.kamehaDamage = 30;
        // A first hit leaves the victim reeling, with its escape routine running.
        Touch(victim, CharacterControls::kAttackTag);
        const eng::RoutineHandle escape = victim.beingHitRoutine;
        ASSERT_TRUE(victim.IsRoutineRunning(escape));
        victim.Audio().calls.clear();
        killer.isOpponentAbleToReturn = true;
        victim.currentCharacterHealth = 20;
        victim.Invoke(std::string(CharacterControls::kResetToIdleTimer), 0.2f, [] {});

        Touch(victim, c.tag);
        EXPECT_TRUE(victim.isDead);
        EXPECT_EQ(victim.currentAnimation, "Die");
        EXPECT_FALSE(victim.IsInvoking(CharacterControls::kResetToIdleTimer));
        EXPECT_FALSE(victim.IsRoutineRunning(escape));
        EXPECT_FALSE(victim.beingHitRoutine);
        EXPECT_FALSE(victim.isAbleToMove || victim.isAbleToAttack || victim.isAbleToDefense);
        EXPECT_EQ(victim.Audio().CountPlayed(c.deadSound), 1);
        EXPECT_EQ(HitSoundPlayed(victim), c.hitSound);
        EXPECT_FLOAT_EQ(World().GetTime().TimeScale(), CharacterControls::kDeathTimeScale);
        EXPECT_TRUE(camera->IsInSkillView());
        EXPECT_EQ(hud.Count("StopDecreaseTime"), 1);
        EXPECT_EQ(hud.Count("StopGameMusic"), 1);

        // Dead stays dead; at most one fighter of a match dies.
        victim.ResetToIdleAnimation();
        EXPECT_EQ(victim.currentAnimation, "Die");
        killer.TakeDamage(5000);
        EXPECT_FALSE(killer.isDead);

        ASSERT_TRUE(StepUntil([&] { return hud.Count("CheckEndGame") == 1; }, 3));
        EXPECT_FLOAT_EQ(World().GetTime().TimeScale(), 1);
        EXPECT_EQ(hud.endGameFighter, &victim.transform());
        EXPECT_EQ(hud.endGameIsRight, victim.isFaceRight);
    }
}

TEST_F(CharacterHitsTest, TrainingFightersRefillInsteadOfDying) {
    GameManager::gameMode = GamePlayMode::Trainning;
    Stage();
    for (TestFighter* f : {p, e}) {
        f->TakeDamage(5000);
        EXPECT_FALSE(f->isDead);
        EXPECT_EQ(f->currentCharacterHealth, f->characterHealth);
        EXPECT_EQ(hud.health.back(), std::make_pair(f->IsPlayer(), f->characterHealth));
    }
}

// A beaten survival opponent pauses the clock; after its death animation the stage-end effect
// plays, and 1.5 s later it leaves, the player waits facing the next entry, and the next
// opponent is called from the side away from the player.
TEST_F(CharacterHitsTest, SurvivalOpponentDeathCallsTheNextOpponent) {
    struct Case {
        float playerX;
        bool isRight;
    };
    const Case cases[] = {{-5, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        ResetStage();
        GameManager::gameMode = GamePlayMode::Survival;
        Stage();
        PlaceAt(*p, c.playerX);
        PlaceAt(*e, c.playerX + 3);
        tw->StepFrames(1);
        e->currentCharacterHealth = 10;
        p->kamehaDamage = 50;
        Touch(*e, CharacterControls::kKamekamehaTag);
        ASSERT_TRUE(e->isDead);
        EXPECT_EQ(hud.Count("PauseDecreaseTime"), 1);
        EXPECT_EQ(hud.Count("StopDecreaseTime"), 0);
        EXPECT_FLOAT_EQ(World().GetTime().TimeScale(), 1);

        ASSERT_TRUE(StepUntil([&] { return hud.Count("PlaySurvivalStageEndEffect") == 1; }, 2));
        const eng::Ref<TestFighter> enemy(e);
        eng::LogCapture log;  // the stage's records are not in the scratch assets
        tw->Step(CharacterControls::kDieSurvivalDelay - 0.1);
        EXPECT_TRUE(enemy);
        EXPECT_EQ(hud.Count("NewEnemyAppear"), 0);
        tw->Step(0.15);
        EXPECT_FALSE(enemy);
        EXPECT_EQ(hud.Count("NewEnemyAppear"), 1);
        EXPECT_EQ(hud.newEnemyIsRight, c.isRight);
        EXPECT_EQ(p->isFaceRight, c.isRight);
        EXPECT_EQ(p->currentAnimation, "Idle");
        EXPECT_TRUE(p->isAbleToMove);
        EXPECT_FALSE(p->isAbleToAttack || p->isAbleToDefense || p->isAbleToBuffMana ||
                     p->isAbleToSurf || p->isAbleToUseSkill || p->isReadyToSuperSayan);
    }
}

}  // namespace
}  // namespace combat_test
