// The in-match panel over a real fight: the fighters built from the game's records report to it
// and its controls and stick drive the player's fighter.
#include <gtest/gtest.h>

#include "HudTestKit.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/match/FightScene.h"
#include "platform/random/Random.h"

namespace hud_test {
namespace {

// Opens the panel live, so its controls go to the real fighters rather than to the fixture's
// recorder, then builds the fight scene and waits out the intro. Each test therefore starts with
// the fight running and both controllers found.
class GameUIControllerFightTest : public HudFixture {
protected:
    void SetUp() override {
        // A fixed seed gives every run the same random draws.
        eng::Random::InitState(3);
        OpenHud(/*live=*/true);
        hud->isEnemyAbleToUseAI = false;  // an opponent standing still keeps the checks plain
        BuildFightScene(tw.World());
        StepToGameStart();
        player = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
        enemy = dynamic_cast<EnemyControls*>(GameManager::enemyController.Get());
        ASSERT_NE(player, nullptr);
        ASSERT_NE(enemy, nullptr);
    }

    PlayerControls* player = nullptr;
    EnemyControls* enemy = nullptr;
};

TEST_F(GameUIControllerFightTest, BarsFollowTheFightersReports) {
    EXPECT_FLOAT_EQ(DrawnFill("playerHealth"), player->HealthPercentage());
    EXPECT_EQ(ui.TextOf(kPanel, "playerManaNumber"), std::to_string(player->currentCharacterMana) +
                                                         " / " +
                                                         std::to_string(player->characterMana));

    // The field is written directly, so SetHealthBar is called to send the panel the new share; a
    // quarter of the maximum gives about 0.25.
    enemy->currentCharacterHealth = enemy->characterHealth / 4;
    enemy->SetHealthBar();
    EXPECT_NEAR(DrawnFill("enemyHealth"), enemy->HealthPercentage(), 1e-6f);
    EXPECT_NEAR(enemy->HealthPercentage(), 0.25f, 0.01f);
}

TEST_F(GameUIControllerFightTest, HoldingBlockAndChargeKeepsThePlayerAtItUntilReleased) {
    Pointers().PointerDown(1, Centre("defendButton"));
    tw.Step(0.5);
    EXPECT_TRUE(player->IsDefending());
    Pointers().PointerUp(1, Centre("defendButton"));
    tw.StepFrames(1);
    EXPECT_FALSE(player->IsDefending());

    tw.Step(0.4);
    // The charge is tried only with mana below the maximum; a full bar ends the test here.
    ASSERT_LT(player->currentCharacterMana, player->characterMana);
    Pointers().PointerDown(1, Centre("buffMana"));
    tw.Step(0.5);
    EXPECT_TRUE(player->IsBuffingMana());
    Pointers().PointerUp(1, Centre("buffMana"));
    tw.StepFrames(1);
    EXPECT_FALSE(player->IsBuffingMana());
}

TEST_F(GameUIControllerFightTest, TheAttackButtonStartsTheCombo) {
    EXPECT_TRUE(ui.Click(kPanel, "attackButton"));
    EXPECT_EQ(player->currentAnimation, "Attack1");
}

TEST_F(GameUIControllerFightTest, TheStickWalksThePlayer) {
    const float x = player->transform().localPosition.x;
    const eng::Vector2 base = Centre("joystick");
    Pointers().PointerDown(2, base);
    // The move ends 200 units left of the stick's centre, far enough to read as full left, exactly
    // -1.
    Pointers().PointerMove(2, base + eng::Vector2{-200, 0});
    EXPECT_EQ(Axis(), -1);
    tw.Step(0.3);
    EXPECT_LT(player->transform().localPosition.x, x - 1);
    // The axis must be back at 0 as soon as the pointer lifts, with no frame stepped in between.
    Pointers().PointerUp(2, base);
    EXPECT_EQ(Axis(), 0);
}

}  // namespace
}  // namespace hud_test
