// The player's fighter: button gates and their mana edges, the mode boosts, walking by the
// joystick, the transformation, the revive and the tutorial steps.

#include <functional>
#include <string>
#include <vector>

#include "MatchTestKit.h"
#include "game/combat/StoryLevelBoost.h"

namespace combat_test {
namespace {

using S = StaticStrings;

// Drives the player's fighter against a real opponent through its button methods, the joystick
// axis and direct field writes, then checks mana, health, animation, sounds and HUD calls. Records
// and GameManager fields that waking reads are arranged first, then SpawnPlayer or SpawnMatch
// publishes the records and builds the fighters, and only then does a test change live fields.
// Tests that loop over cases call ResetStage at the top of each pass, so HUD counts and fighters
// from one case don't leak into the next. Mana gates are checked on both sides of their edge, one
// point below the cost and exactly at it.
class PlayerControlsTest : public MatchFixture {};

// Story data under the test's control. Clearing lowers the flag as well as counting the call, so a
// query made after the clear sees an unboosted level, while the count still tells a single clear
// from none or several.
class FakeStory : public StoryLevelBoost {
public:
    bool boosted = false;
    int index = 0;
    int cleared = 0;
    bool IsCurrentLevelBoosted() const override { return boosted; }
    int CurrentLevelIndex() const override { return index; }
    void ClearCurrentLevelBoost() override {
        ++cleared;
        boosted = false;
    }
};

// The expected numbers follow from the SetUp records: 600 damage split over five hits gives 120
// each, and a 200 mana bar starts half full at 100.
TEST_F(PlayerControlsTest, CreationTakesTheNumbersFromThePlayerStats) {
    auto [p, e] = SpawnMatch();
    EXPECT_EQ(p->characterHealth, 500);
    EXPECT_EQ(p->currentCharacterHealth, 500);
    EXPECT_EQ(p->characterMana, 200);
    EXPECT_EQ(p->currentCharacterMana, 100);
    EXPECT_EQ(p->damagePerhit, (std::vector<int>{120, 120, 120, 120, 120}));
    EXPECT_EQ(p->gameObject().layer, S::playerLayer);
    EXPECT_EQ(hud.Count("DisableSuperSayanButton"), 0);
}

TEST_F(PlayerControlsTest, AHeroWithoutASuperFormHidesTheTransformationButton) {
    // Has to precede SpawnPlayer, because the hero is handed to GameManager there and read as the
    // fighter wakes.
    playerHero->haveSuperSayan = false;
    PlayerControls& p = SpawnPlayer();
    tw->StepFrames(1);
    EXPECT_FALSE(p.isAbleToSuperSayan);
    EXPECT_EQ(hud.Count("DisableSuperSayanButton"), 1);
}

// The first skill costs 30. At 29 the press leaves mana and animation alone and plays one sound;
// at 30 it starts the skill, empties the bar to 0 and blocks further attacks.
TEST_F(PlayerControlsTest, SkillButtonNeedsTheSkillsManaAndOnlyPlaysASoundBelowIt) {
    struct Case {
        int mana;
        bool starts;
    };
    for (const Case c : {Case{29, false}, Case{30, true}}) {
        ResetStage();
        auto [p, e] = SpawnMatch();
        // Written after the spawn, since waking sets the mana to 100 and would overwrite an
        // earlier value.
        p->currentCharacterMana = c.mana;
        p->PlayerUseSkillButton(0);
        EXPECT_EQ(AudioOf(*p).CountPlayed(SoundName::NotEnoughMana), c.starts ? 0 : 1) << c.mana;
        EXPECT_EQ(p->currentCharacterMana, c.starts ? 0 : c.mana) << c.mana;
        EXPECT_EQ(p->currentAnimation, c.starts ? p->skills[0].skillAnim[0] : "Idle") << c.mana;
        EXPECT_EQ(p->isAbleToAttack, !c.starts) << c.mana;
    }
}

TEST_F(PlayerControlsTest, SecondAndThirdSkillsFreezeTheOpponentInTheSkillView) {
    auto [p, e] = SpawnMatch();
    p->currentCharacterMana = 200;
    // SpawnMatch leaves the opponent undecided, so its decisions are started here; otherwise the
    // timer check below would hold even if the freeze stopped nothing.
    e->EnemyStartAttack();
    p->PlayerUseSkillButton(1);
    // The second skill costs 120, more than the starting 100, which is why the bar was filled to
    // 200 first.
    EXPECT_EQ(p->currentCharacterMana, 80);
    EXPECT_EQ(e->CharacterAnimation()->TimeScale, 0);
    EXPECT_FALSE(e->IsInvoking(EnemyControls::kDecisionTimer));
    EXPECT_TRUE(camera->IsInSkillView());

    // The skill's release: the opponent moves again and may block (it never does at 0 %).
    p->CharacterBackFromFreeze();
    EXPECT_EQ(e->CharacterAnimation()->TimeScale, 1);
    EXPECT_EQ(e->currentEnemyState, EnemyState::Idle);
}

TEST_F(PlayerControlsTest, TransformationNeedsExactlyFullMana) {
    struct Case {
        int mana;
        bool starts;
    };
    // The full bar is 200, so 199 is refused with its mana untouched, while 200 is accepted and
    // spent down to 0.
    for (const Case c : {Case{199, false}, Case{200, true}}) {
        ResetStage();
        auto [p, e] = SpawnMatch();
        e->EnemyStartAttack();
        p->currentCharacterMana = c.mana;
        p->PlayerSuperSayan();
        EXPECT_EQ(AudioOf(*p).CountPlayed(SoundName::NotEnoughMana), c.starts ? 0 : 1) << c.mana;
        EXPECT_EQ(hud.Count("DisableSuperSayanButton"), c.starts ? 1 : 0) << c.mana;
        if (!c.starts) {
            EXPECT_EQ(p->currentCharacterMana, 199);
            EXPECT_EQ(p->currentAnimation, "Idle");
            // A refused press has no transformation to follow, so the remaining checks apply only
            // to the accepted case.
            continue;
        }
        EXPECT_EQ(p->currentCharacterMana, 0);
        EXPECT_EQ(p->currentAnimation, "SuperSayan");
        EXPECT_EQ(e->CharacterAnimation()->TimeScale, 0);
        // At the end of the animation the opponent is released and decides again.
        ASSERT_TRUE(StepUntil([&] { return p->currentAnimation == "Idle"; }, 2));
        EXPECT_EQ(e->CharacterAnimation()->TimeScale, 1);
        EXPECT_TRUE(e->IsInvoking(EnemyControls::kDecisionTimer));
        EXPECT_EQ(p->characterHealth, 800);  // the super form's numbers
        // Once transformed, the fighter can't transform again; the flag ends up as it does for a
        // hero without a super form.
        EXPECT_FALSE(p->isAbleToSuperSayan);
    }
}

TEST_F(PlayerControlsTest, ModeBoostsAreTakenOnceAndCleared) {
    for (GamePlayMode mode : {GamePlayMode::Survival, GamePlayMode::Versus}) {
        ResetStage();
        GameManager::gameMode = mode;
        if (mode == GamePlayMode::Survival) {
            GameManager::healthSurvivalModeBoost = 0.3f;
            GameManager::attackSurvivalModeBoost = 0.3f;
            GameManager::fullManaSurvivalModeBoost = true;
        } else {
            GameManager::healthVersusModeBoost = 0.3f;
            GameManager::attackVersusModeBoost = 0.3f;
            GameManager::fullManaVersusModeBoost = true;
        }
        PlayerControls& first = SpawnPlayer();
        // A boost of 0.3 adds 30 percent: 500 health becomes 650 and 600 damage becomes 780, which
        // is 156 for each of the five hits. The mana boost starts the bar at 200 instead of 100.
        EXPECT_EQ(first.characterHealth, 650);
        EXPECT_EQ(first.currentCharacterHealth, 650);
        EXPECT_EQ(first.characterDamage, 780);
        EXPECT_EQ(first.damagePerhit.back(), 156);
        EXPECT_EQ(first.currentCharacterMana, 200);
        // Adding the two modes' fields lets one check serve both passes: the boost just used must
        // be zeroed and the other mode's must be zero too.
        EXPECT_EQ(GameManager::healthSurvivalModeBoost + GameManager::healthVersusModeBoost, 0);
        EXPECT_EQ(GameManager::attackSurvivalModeBoost + GameManager::attackVersusModeBoost, 0);
        EXPECT_FALSE(GameManager::fullManaSurvivalModeBoost ||
                     GameManager::fullManaVersusModeBoost);

        World().Destroy(first.gameObject());
        tw->StepFrames(1);
        // SpawnPlayer publishes the fixture's unboosted record again, so base numbers here show
        // that the first fighter used up the boosts.
        PlayerControls& second = SpawnPlayer();
        EXPECT_EQ(second.characterHealth, 500);
        EXPECT_EQ(second.characterDamage, 600);
        EXPECT_EQ(second.currentCharacterMana, 100);
    }
}

TEST_F(PlayerControlsTest, OtherModesTakeNoBoost) {
    for (GamePlayMode mode :
         {GamePlayMode::Tutorial, GamePlayMode::FirstBattle, GamePlayMode::Trainning}) {
        ResetStage();
        GameManager::gameMode = mode;
        // A pending Versus boost that was wrongly taken would show as 650 health instead of 500.
        GameManager::healthVersusModeBoost = 0.3f;
        PlayerControls& p = SpawnPlayer();
        EXPECT_EQ(p.characterHealth, 500);
        EXPECT_EQ(GameManager::healthVersusModeBoost, 0.3f);  // left for its own mode
    }
}

TEST_F(PlayerControlsTest, StoryBoostFollowsTheLevelIndexAndIsCleared) {
    struct Case {
        bool boosted;
        int index;
        int health, damage, mana;
    };
    // The boost kind repeats every three levels in these cases: index 0 raises health, 1 raises
    // damage, 2 fills the mana. Index 4 leaves remainder 1, so it raises damage again, and the
    // last row shows the same index giving nothing when the level isn't boosted.
    const Case cases[] = {
        {true, 0, 650, 600, 100}, {true, 1, 500, 780, 100},  {true, 2, 500, 600, 200},
        {true, 4, 500, 780, 100}, {false, 4, 500, 600, 100},
    };
    for (const Case& c : cases) {
        ResetStage();
        GameManager::gameMode = GamePlayMode::Story;
        FakeStory story;
        story.boosted = c.boosted;
        story.index = c.index;
        StoryLevelBoost::Set(&story);
        PlayerControls& p = SpawnPlayer();
        // The registered pointer refers to a local of this loop pass, so it is withdrawn before
        // the object goes out of scope. The spawn has already read it by then.
        StoryLevelBoost::Set(nullptr);
        EXPECT_EQ(p.characterHealth, c.health) << c.index;
        EXPECT_EQ(p.characterDamage, c.damage) << c.index;
        EXPECT_EQ(p.currentCharacterMana, c.mana) << c.index;
        EXPECT_EQ(story.cleared, c.boosted ? 1 : 0) << c.index;
    }
    // Without story data the level counts as not boosted.
    ResetStage();
    GameManager::gameMode = GamePlayMode::Story;
    EXPECT_EQ(SpawnPlayer().characterHealth, 500);
}

TEST_F(PlayerControlsTest, ChargeRunsBelowFullAndItsReleaseAtFullChangesNothing) {
    auto [p, e] = SpawnMatch();
    // With a full bar the charge must not start, so the fighter stays idle.
    p->currentCharacterMana = 200;
    p->PlayerStartBuffMana();
    EXPECT_EQ(p->currentAnimation, "Idle");
    p->isAbleToMove = false;  // a mark that a return to idle would clear
    p->PlayerCancelBuffMana();
    EXPECT_FALSE(p->isAbleToMove);

    // Puts the movement mark back and returns the fighter to a known idle state before the second
    // half.
    p->ResetToIdleAnimation();
    p->currentCharacterMana = 100;
    p->PlayerStartBuffMana();
    // Charging doesn't begin on the press itself, so the test waits for the flag, then for mana to
    // climb past 110 from 100, before releasing.
    ASSERT_TRUE(StepUntil([&] { return p->isBuffingMana; }, 1));
    ASSERT_TRUE(StepUntil([&] { return p->currentCharacterMana > 110; }, 2));
    p->PlayerCancelBuffMana();
    EXPECT_EQ(p->currentAnimation, "Idle");
    EXPECT_FALSE(p->isBuffingMana);
}

// The dash costs 20: at 19 nothing starts and the mana stays, at 20 it starts and leaves 0.
TEST_F(PlayerControlsTest, DashNeedsItsMana) {
    for (int mana : {19, 20}) {
        ResetStage();
        auto [p, e] = SpawnMatch();
        p->currentCharacterMana = mana;
        p->PlayerSurfButton();
        EXPECT_EQ(p->isSurfing, mana == 20) << mana;
        EXPECT_EQ(p->currentCharacterMana, mana == 20 ? 0 : 19) << mana;
    }
}

TEST_F(PlayerControlsTest, EveryButtonIsRefusedWhenEitherFighterIsDead) {
    const std::vector<std::pair<const char*, std::function<void(PlayerControls&)>>> buttons = {
        {"attack", [](PlayerControls& p) { p.PlayerAttackButton(); }},
        {"skill", [](PlayerControls& p) { p.PlayerUseSkillButton(0); }},
        {"dash", [](PlayerControls& p) { p.PlayerSurfButton(); }},
        {"super", [](PlayerControls& p) { p.PlayerSuperSayan(); }},
        {"defend", [](PlayerControls& p) { p.PlayerStartDefend(); }},
        {"charge", [](PlayerControls& p) { p.PlayerStartBuffMana(); }},
    };
    for (bool playerDead : {false, true}) {
        for (const auto& [name, press] : buttons) {
            ResetStage();
            auto [p, e] = SpawnMatch();
            // Mana is chosen so that only the death can cause the refusal: the transformation
            // needs the full 200, while the charge needs a bar below full. The label is a C
            // string, so it is compared as std::string by content, not by pointer.
            p->currentCharacterMana = name == std::string("super") ? 200 : 100;
            (playerDead ? static_cast<CharacterControls*>(p) : e)->isDead = true;
            const int mana = p->currentCharacterMana;
            press(*p);
            EXPECT_EQ(p->currentAnimation, "Idle") << name << playerDead;
            EXPECT_EQ(p->currentCharacterMana, mana) << name << playerDead;
            // Not even the NotEnoughMana sound may play, so a refusal because of a death is
            // silent.
            EXPECT_TRUE(AudioOf(*p).Played().empty()) << name << playerDead;
        }
    }
}

TEST_F(PlayerControlsTest, JoystickWalksUntilTheOpponentDiesOutsideSurvival) {
    for (GamePlayMode mode : {GamePlayMode::Versus, GamePlayMode::Survival}) {
        ResetStage();
        GameManager::gameMode = mode;
        auto [p, e] = SpawnMatch();
        const float start = X(*p);
        SetAxis(1);
        tw->Step(0.5);
        EXPECT_GT(X(*p), start);
        EXPECT_EQ(p->currentAnimation, "MoveForward");
        SetAxis(-1);
        tw->StepFrames(2);
        EXPECT_EQ(p->currentAnimation, "MoveBackward");
        // The axis still holds -1, so a player who is allowed to walk keeps moving backward.
        // Survival expects a smaller X, Versus exactly the same one.
        e->isDead = true;
        const float at = X(*p);
        tw->Step(0.5);
        if (mode == GamePlayMode::Survival) {
            EXPECT_LT(X(*p), at);
        } else {
            EXPECT_EQ(X(*p), at);
        }
    }
}

TEST_F(PlayerControlsTest, FirstComboPressLetsANearOpponentBlockAndTheComboEndLowersIt) {
    // Set before the spawn, because Publish copies enemyAI into GameManager; a later change
    // wouldn't reach that copy.
    enemyAI.defendChance = 100;
    auto [p, e] = SpawnMatch();
    PlaceAt(*p, -1.5f);
    PlaceAt(*e, 1.5f);
    tw->StepFrames(1);
    p->PlayerAttackButton();
    EXPECT_EQ(e->currentEnemyState, EnemyState::Defend);
    EXPECT_EQ(e->currentAnimation, "Defend");

    // With its guard up, the player's combo pausing after a hit lowers it.
    ResetStage();
    auto [p2, e2] = SpawnMatch();
    PlaceAt(*p2, -1.5f);
    PlaceAt(*e2, 1.5f);
    // Set on the spawned opponent itself, as this part raises the guard through EnemySkillDefend
    // instead of waiting for a reaction to the press.
    e2->defendSkillChance = 100;
    e2->EnemySkillDefend();
    tw->Step(0.3);
    ASSERT_TRUE(e2->isDefending);
    p2->PlayerAttackButton();
    ASSERT_TRUE(StepUntil([&] { return e2->currentEnemyState == EnemyState::Idle; }, 1));
    EXPECT_LT(e2->currentCharacterHealth, 1000);  // the hit was blocked, not dodged
    EXPECT_EQ(e2->currentAnimation, "Idle");
    EXPECT_TRUE(e2->IsInvoking(EnemyControls::kDecisionTimer));

    // A far opponent does not block.
    ResetStage();
    enemyAI.defendChance = 100;
    auto [p3, e3] = SpawnMatch();
    // Neither fighter was placed, so they stand at their spawn distance instead of 3 units apart.
    // With the chance at 100, distance is what keeps the opponent from blocking.
    p3->PlayerAttackButton();
    EXPECT_EQ(e3->currentEnemyState, EnemyState::Idle);
}

TEST_F(PlayerControlsTest, ReviveGivesHalfHealthKeepsManaAndThrowsTheOpponentBack) {
    auto [p, e] = SpawnMatch();
    e->EnemyStartAttack();
    // 37 differs from an empty, half or full bar, so a revive that reset the mana would be
    // noticed.
    p->currentCharacterMana = 37;
    p->currentCharacterHealth = 0;
    p->CheckDie();
    ASSERT_TRUE(p->isDead);
    // The revive is called only after the death has run its course and the HUD has been asked to
    // check for the end of the match.
    ASSERT_TRUE(StepUntil([&] { return hud.Count("CheckEndGame") == 1; }, 3));
    p->Revive();
    EXPECT_FALSE(p->isDead);
    // Half of the 500 maximum.
    EXPECT_EQ(p->currentCharacterHealth, 250);
    EXPECT_EQ(p->currentCharacterMana, 37);
    EXPECT_EQ(hud.Count("CharacterRevive"), 1);
    EXPECT_TRUE(e->isPushingBack);
    EXPECT_FALSE(camera->IsInSkillView());
    tw->Step(PlayerControls::kReviveDuration + 0.1);
    EXPECT_TRUE(p->isAbleToAttack);
    EXPECT_FALSE(p->isKamePushBack);
    // The opponent lands and decides again.
    EXPECT_TRUE(StepUntil([&] { return e->IsInvoking(EnemyControls::kDecisionTimer); }, 3));
}

TEST_F(PlayerControlsTest, TutorialStepsCompleteOnlyOnTheirInstruction) {
    struct Case {
        int instruction;
        bool paused;
        bool completes;
    };
    // The dash step (2).
    for (const Case c : {Case{2, false, true}, Case{2, true, false}, Case{1, false, false}}) {
        ResetStage();
        hud.instruction = c.instruction;
        hud.tutorial = c.paused;
        auto [p, e] = SpawnMatch();
        p->PlayerSurfButton();
        EXPECT_EQ(hud.Count("InstructionComplete"), c.completes ? 1 : 0) << c.instruction;
    }
    // The block step (3): a blocked basic hit returns the player to idle.
    ResetStage();
    hud.instruction = 3;
    auto [p, e] = SpawnMatch();
    PlaceAt(*p, -1.5f);
    PlaceAt(*e, 1.5f);
    tw->StepFrames(1);
    p->PlayerStartDefend();
    tw->Step(0.3);  // the guard is up
    // The attack is ordered directly, so the blocked hit doesn't depend on the opponent's
    // decisions or rolls.
    e->CharacterAttack();
    ASSERT_TRUE(StepUntil([&] { return hud.Count("InstructionComplete") == 1; }, 1));
    EXPECT_EQ(p->currentAnimation, "Idle");
    EXPECT_TRUE(e->isHit);

    // The transformation step (4).
    ResetStage();
    hud.instruction = 4;
    auto [p4, e4] = SpawnMatch();
    p4->StartSayanTutorial();
    // The tutorial fills the bar from 100 to 200, without which the transformation press below
    // would be refused, and holds the player in place.
    EXPECT_EQ(p4->currentCharacterMana, 200);
    EXPECT_FALSE(p4->isAbleToMove);
    p4->PlayerSuperSayan();
    ASSERT_TRUE(StepUntil([&] { return hud.Count("InstructionComplete") == 1; }, 2));
}

TEST_F(PlayerControlsTest, MovementTriggerCompletesTheWalkingStepForThePlayerOnly) {
    auto [p, e] = SpawnMatch();
    // The cast reaches the test subclass, whose using-declaration makes OnTriggerEnter2D public so
    // that touches can be sent by hand.
    auto* trigger = dynamic_cast<TouchableMovementTrigger*>(e->movementTrigger.Get());
    ASSERT_NE(trigger, nullptr);
    EXPECT_FALSE(trigger->gameObject().ActiveInHierarchy());
    e->TurnOnMovementTutorial();
    ASSERT_TRUE(trigger->gameObject().ActiveInHierarchy());
    // An untagged collider must neither complete the step nor use up the trigger, which still has
    // to answer the player's touch afterwards.
    eng::BoxCollider2D& other = Probe("Untagged", 0);
    trigger->OnTriggerEnter2D(other);
    EXPECT_EQ(hud.Count("InstructionComplete"), 0);
    trigger->OnTriggerEnter2D(*p->gameObject().GetComponent<eng::BoxCollider2D>());
    EXPECT_EQ(hud.Count("InstructionComplete"), 1);
    // The player's touch also switches the trigger off.
    EXPECT_FALSE(trigger->gameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace combat_test
