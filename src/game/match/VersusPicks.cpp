/*
 * Holds two hero choices and a turn that goes from the player to the enemy and then closes until
 * Init runs again. Select and SelectRandom change the open side alone and write its frame and hero
 * together. An empty frame marks a random draw.
 */
#include "game/match/VersusPicks.h"

#include <vector>

#include "platform/random/Random.h"

VersusPicks::VersusPicks(std::function<bool(Hero)> isOwned) : isOwned_(std::move(isOwned)) {}

Hero VersusPicks::RandomOwnedHero() const {
    std::vector<Hero> owned;
    for (Hero hero : AllHeroes()) {
        if (isOwned_ ? isOwned_(hero) : hero == Hero::Gomu)
            owned.push_back(hero);
    }
    if (owned.empty())
        return Hero::Gomu;
    // Relies on Range leaving out its upper bound: with three owned heroes, index 3 would be past
    // the end.
    return owned[static_cast<std::size_t>(eng::Random::Range(0, static_cast<int>(owned.size())))];
}

void VersusPicks::Init() {
    playerHero_ = RandomOwnedHero();
    enemyHero_ = RandomOwnedHero();
    playerFrame_.reset();
    enemyFrame_.reset();
    turn_ = VersusTurn::Player;
}

bool VersusPicks::Select(Hero hero) {
    if (turn_ == VersusTurn::None)
        return false;
    Frame& frame = turn_ == VersusTurn::Player ? playerFrame_ : enemyFrame_;
    // An empty frame equals no hero, so a hero drawn at random can still be chosen by hand.
    if (frame == hero)
        return false;
    frame = hero;
    (turn_ == VersusTurn::Player ? playerHero_ : enemyHero_) = hero;
    return true;
}

bool VersusPicks::SelectRandom() {
    if (turn_ == VersusTurn::None)
        return false;
    Frame& frame = turn_ == VersusTurn::Player ? playerFrame_ : enemyFrame_;
    if (!frame)
        return false;
    frame.reset();
    (turn_ == VersusTurn::Player ? playerHero_ : enemyHero_) = RandomOwnedHero();
    return true;
}

VersusTurn VersusPicks::Pick() {
    const VersusTurn closed = turn_;
    if (turn_ == VersusTurn::Player)
        turn_ = VersusTurn::Enemy;
    else if (turn_ == VersusTurn::Enemy)
        turn_ = VersusTurn::None;
    return closed;
}
