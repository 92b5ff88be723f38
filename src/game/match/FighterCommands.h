// FighterCommands: what the in-match panel asks of the two fighters — the player's button
// operations, letting the player walk, the opponent's start signal and who is dead.
#pragma once

namespace eng {
class Transform;
}

// The panel talks to the fighters only through this, so tests can record the calls. Live() is
// the real one; tests hand the panel a fake (GameUIController::SetFighterCommands).
class FighterCommands {
public:
    virtual ~FighterCommands() = default;

    // The fighters of the running scene, looked up in GameManager (playerController as a
    // PlayerControls, enemyController as an EnemyControls) at every call, so a fighter that
    // replaced another is reached and a missing one makes the call a no-op (dead reads false).
    static FighterCommands& Live();

    virtual void PlayerAttackButton() = 0;
    // `index` 0..2.
    virtual void PlayerUseSkillButton(int index) = 0;
    virtual void PlayerSurfButton() = 0;
    virtual void PlayerSuperSayan() = 0;
    virtual void PlayerStartDefend() = 0;
    virtual void PlayerCancelDefend() = 0;
    virtual void PlayerStartBuffMana() = 0;
    virtual void PlayerCancelBuffMana() = 0;
    virtual void SetPlayerAbleToMove(bool value) = 0;
    virtual void EnemyStartAttack() = 0;
    virtual bool IsPlayerDead() const = 0;
    virtual bool IsEnemyDead() const = 0;
    // Current over full health of the player, 0 without a player.
    virtual float PlayerHealthFraction() const = 0;
    // The player's fighter brings itself back (half of its full health; the clock goes on).
    virtual void PlayerRevive() = 0;
    // The player's transform (null without a player) and facing, for its KO sequence.
    virtual eng::Transform* PlayerTransform() const = 0;
    virtual bool IsPlayerFacingRight() const = 0;

protected:
    FighterCommands() = default;
    FighterCommands(const FighterCommands&) = default;
    FighterCommands& operator=(const FighterCommands&) = default;
};
