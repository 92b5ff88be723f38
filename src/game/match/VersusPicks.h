// VersusPicks: the versus panel's turn machine — the player's hero, then the opponent's, each a
// hero box or the random box, then both picked until a repick starts over.
#pragma once

#include <functional>
#include <optional>

#include "game/combat/Hero.h"

enum class VersusTurn : int { Player = 0, Enemy = 1, None = 2 };

// Random picks draw uniformly over the owned heroes in Hero order from eng::Random (Gomu when
// the roster owns none), so a random pick never gives a hero that is only on trial. Pure state:
// the panel shows it and calls GameManager with the picks. Main loop only.
class VersusPicks {
public:
    // Where a side's selection frame stands: a hero's box, or the random box (nullopt).
    using Frame = std::optional<Hero>;

    explicit VersusPicks(std::function<bool(Hero)> isOwned = {});

    // Both sides get a random owned hero, both frames stand on the random box, the player's
    // turn opens.
    void Init();
    // Selects `hero` for the side whose turn is open. False (nothing changes) when both are
    // picked or that side's frame is on the hero already.
    bool Select(Hero hero);
    // The random box for the open side, drawing a hero anew each time the frame moves there;
    // false (no draw) when the frame is there already or both are picked.
    bool SelectRandom();
    // The pick button: closes the open side's pick and opens the next turn. Returns the turn
    // that was closed (None: both were picked, a repick is to be asked).
    VersusTurn Pick();

    VersusTurn Turn() const { return turn_; }
    Hero PlayerHero() const { return playerHero_; }
    Hero EnemyHero() const { return enemyHero_; }
    Frame PlayerFrame() const { return playerFrame_; }
    Frame EnemyFrame() const { return enemyFrame_; }
    // The frame of the open side (the player's once both are picked).
    Frame TurnFrame() const { return turn_ == VersusTurn::Enemy ? enemyFrame_ : playerFrame_; }

    Hero RandomOwnedHero() const;

private:
    std::function<bool(Hero)> isOwned_;
    VersusTurn turn_ = VersusTurn::Player;
    Hero playerHero_ = Hero::Gomu;
    Hero enemyHero_ = Hero::Gomu;
    Frame playerFrame_;
    Frame enemyFrame_;
};
