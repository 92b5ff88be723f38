/*
 * Forwards the match panel's requests to whichever fighters GameManager currently holds. One
 * stateless object serves the process; each call looks its fighter up again and keeps no pointer
 * between calls, so a fighter swapped in mid-match gets the next call. Button operations need the
 * concrete player or enemy type, while the shared queries work on the common CharacterControls
 * base.
 */
#include "game/match/FighterCommands.h"

#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/match/GameManager.h"

namespace {

// A null result covers both an empty slot and a fighter of another type, because dynamic_cast
// passes null through and fails to null.
PlayerControls* Player() {
    return dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
}

EnemyControls* Enemy() {
    return dynamic_cast<EnemyControls*>(GameManager::enemyController.Get());
}

class LiveFighters final : public FighterCommands {
public:
    void PlayerAttackButton() override {
        if (PlayerControls* p = Player())
            p->PlayerAttackButton();
    }
    void PlayerUseSkillButton(int index) override {
        if (PlayerControls* p = Player())
            p->PlayerUseSkillButton(index);
    }
    void PlayerSurfButton() override {
        if (PlayerControls* p = Player())
            p->PlayerSurfButton();
    }
    void PlayerSuperSayan() override {
        if (PlayerControls* p = Player())
            p->PlayerSuperSayan();
    }
    void PlayerStartDefend() override {
        if (PlayerControls* p = Player())
            p->PlayerStartDefend();
    }
    void PlayerCancelDefend() override {
        if (PlayerControls* p = Player())
            p->PlayerCancelDefend();
    }
    void PlayerStartBuffMana() override {
        if (PlayerControls* p = Player())
            p->PlayerStartBuffMana();
    }
    void PlayerCancelBuffMana() override {
        if (PlayerControls* p = Player())
            p->PlayerCancelBuffMana();
    }
    // Uses the base type, so it reaches whatever fighter is registered as the player, without a
    // cast.
    void SetPlayerAbleToMove(bool value) override {
        if (CharacterControls* p = GameManager::playerController.Get())
            p->SetIsAbleToMove(value);
    }
    void EnemyStartAttack() override {
        if (EnemyControls* e = Enemy())
            e->EnemyStartAttack();
    }
    bool IsPlayerDead() const override {
        const CharacterControls* p = GameManager::playerController.Get();
        return p && p->IsDead();
    }
    bool IsEnemyDead() const override {
        const CharacterControls* e = GameManager::enemyController.Get();
        return e && e->IsDead();
    }
    // 0 can also mean that no player is registered; IsPlayerDead is false in that case.
    float PlayerHealthFraction() const override {
        const CharacterControls* p = GameManager::playerController.Get();
        return p ? p->HealthPercentage() : 0.0f;
    }
    void PlayerRevive() override {
        if (PlayerControls* p = Player())
            p->Revive();
    }
    // Points into the fighter itself, so it is valid only as long as that fighter lives.
    eng::Transform* PlayerTransform() const override {
        CharacterControls* p = GameManager::playerController.Get();
        return p ? &p->transform() : nullptr;
    }
    bool IsPlayerFacingRight() const override {
        const CharacterControls* p = GameManager::playerController.Get();
        return p && p->IsFaceRight();
    }
};

}  // namespace

// Built on the first call and shared from then on; it has no fields to reset between matches.
FighterCommands& FighterCommands::Live() {
    static LiveFighters live;
    return live;
}
