// Match test kit: the player's and the opponent's real controls on the fighter rig, with their
// records set through GameManager, and forced rolls for the opponent's decisions.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "FighterTestKit.h"
#include "game/combat/EnemyAI.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/EnemyStats.h"
#include "game/combat/MovementTrigger.h"
#include "game/combat/PlayerControls.h"
#include "game/combat/PlayerStats.h"
#include "platform/input/InputAxes.h"

namespace combat_test {

// A trigger the tests can touch directly.
class TouchableMovementTrigger : public MovementTrigger {
public:
    using MovementTrigger::OnTriggerEnter2D;
};

// Sets the global stream so that the next Roll()s give `wanted` (nullopt: any value there).
inline void ForceRolls(const std::vector<std::optional<int>>& wanted) {
    eng::RandomGenerator walk(99);
    for (int attempt = 0; attempt < 2'000'000; ++attempt) {
        const std::uint64_t state = walk.State();
        eng::RandomGenerator probe;
        probe.SetState(state);
        bool ok = true;
        for (const std::optional<int>& w : wanted) {
            const int r = probe.Range(1, 101);
            if (w && *w != r) {
                ok = false;
                break;
            }
        }
        if (ok) {
            eng::Random::SetState(state);
            return;
        }
        walk.NextU32();
    }
    ADD_FAILURE() << "no stream position gives the wanted rolls";
}

// Exact positions, printed in full when they differ.
inline ::testing::AssertionResult Same(eng::Vector3 a, eng::Vector3 b) {
    if (a == b)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}
inline ::testing::AssertionResult Same(eng::Vector2 a, eng::Vector2 b) {
    return Same(eng::Vector3{a.x, a.y, 0}, eng::Vector3{b.x, b.y, 0});
}

class MatchFixture : public FighterFixture {
protected:
    PlayerStats playerStats;
    EnemyStats enemyStats;
    EnemyAI enemyAI;
    std::shared_ptr<CharacterInformation> playerHero;

    void SetUp() override {
        FighterFixture::SetUp();
        playerHero = TestHero();
        playerStats.normalHealth = 500;
        playerStats.normalAttackDamage = 600;
        playerStats.normalMana = 200;
        playerStats.normalCritRate = -1;
        playerStats.normalSkillDamage = {50, 100, 150};
        playerStats.superSayanHealth = 800;
        playerStats.superSayanAttackDamage = 900;
        playerStats.superSayanMana = 300;
        playerStats.superSayanCritRate = -1;
        playerStats.superSayanSkillDamage = {60, 120, 180};
        enemyStats.character = TestHero();
        enemyStats.skinName = "normal";
        enemyStats.health = 1000;
        enemyStats.attackDamage = 600;
        enemyStats.mana = 200;
        enemyStats.critRate = -1;
        enemyStats.skillDamage = {50, 100, 150};
        enemyAI.decisionTimeAfterAttack = 1.0f;
        enemyAI.decisionTimeAfterBeingAttacked = 0.5f;
        Publish();
    }

    // The records as they stand go to GameManager (read when a fighter wakes).
    void Publish() {
        GameManager::playerCharacter = playerHero;
        GameManager::playerStats = std::make_shared<PlayerStats>(playerStats);
        GameManager::enemyStats = std::make_shared<EnemyStats>(enemyStats);
        GameManager::enemyAI = std::make_shared<EnemyAI>(enemyAI);
    }

    static FighterTemplate Template(bool isPlayer) {
        FighterTemplate options;
        options.isPlayer = isPlayer;
        options.attackSlots = {"R-fist-hit"};
        options.addAudio = [](eng::GameObject& go) { go.AddComponent<RecordingAudio>(); };
        return options;
    }

    PlayerControls& SpawnPlayer() {
        Publish();
        PlayerControls* made = nullptr;
        World().Instantiate(
            [&](eng::GameObject& go) { made = &BuildFighter<PlayerControls>(go, Template(true)); },
            "Player");
        return *made;
    }

    // `beforeWake` runs on the built opponent inside its template (a spawner's placement).
    EnemyControls& SpawnEnemy(const std::function<void(EnemyControls&)>& beforeWake = {}) {
        Publish();
        EnemyControls* made = nullptr;
        World().Instantiate(
            [&](eng::GameObject& go) {
                made = &BuildFighter<EnemyControls>(go, Template(false));
                eng::GameObject& target =
                    World().CreateGameObject("MovementTrigger", &go.transform());
                target.AddComponent<eng::BoxCollider2D>();
                target.AddComponent<TouchableMovementTrigger>();
                if (beforeWake)
                    beforeWake(*made);
            },
            "Enemy");
        return *made;
    }

    // Both, past their first frame, idle and able to act (as the HUD leaves them at the start);
    // the opponent makes no decision until a test starts it.
    std::pair<PlayerControls*, EnemyControls*> SpawnMatch() {
        PlayerControls& p = SpawnPlayer();
        EnemyControls& e = SpawnEnemy();
        tw->StepFrames(1);
        p.ResetToIdleAnimation();
        e.ResetToIdleAnimation();
        return {&p, &e};
    }

    static RecordingAudio& AudioOf(CharacterControls& f) {
        return *f.gameObject().GetComponent<RecordingAudio>();
    }
    void SetAxis(float value) {
        eng::Axes(World()).SetAxis(PlayerControls::kHorizontalAxis, value);
    }
};

}  // namespace combat_test
