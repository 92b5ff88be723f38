/*
 * Turns two fighters' states into text lines, one per change, and folds them into a running hash.
 * It also tracks the longest time in which both were alive and nothing changed.
 */
#include "MatchLog.h"

#include <algorithm>

#include <fmt/compile.h>
#include <fmt/format.h>

#include "game/combat/CharacterControls.h"

MatchLog::Fighter MatchLog::Fighter::Of(const CharacterControls& fighter) {
    const eng::Vector3 at = fighter.transform().Position();
    return {fighter.currentAnimation,
            at.x,
            at.y,
            fighter.currentCharacterHealth,
            fighter.currentCharacterMana,
            !fighter.IsDead()};
}

bool MatchLog::Watch(int frame, char side, const std::optional<Fighter>& now,
                     std::optional<Fighter>& seen) {
    if (now == seen)
        return false;
    seen = now;
    // Compiled formats: the same text, without parsing the format at every change.
    if (!now) {
        Record(fmt::format(FMT_COMPILE("{} {} gone\n"), frame, side));
    } else {
        Record(fmt::format(FMT_COMPILE("{} {} {} {:.4f} {:.4f} hp {} mp {}\n"), frame, side,
                           now->animation, now->x, now->y, now->health, now->mana));
    }
    return true;
}

void MatchLog::Tick(int frame, double seconds, const std::optional<Fighter>& player,
                    const std::optional<Fighter>& enemy) {
    bool changed = Watch(frame, 'P', player, player_);
    // Watch stands left of the ||, so the enemy is recorded even when the player has changed too.
    changed = Watch(frame, 'E', enemy, enemy_) || changed;
    const bool bothAlive = player && enemy && player->alive && enemy->alive;
    if (changed || !bothAlive) {
        stillSince_ = seconds;
        return;
    }
    // With the last change at 10 s, a tick at 14.5 s counts as a stall of 4.5.
    longestStall_ = std::max(longestStall_, seconds - stillSince_);
}

void MatchLog::Record(const std::string& line) {
    // Unsigned, so bytes above 127 are not sign-extended into the hash's upper bits.
    for (unsigned char ch : line) {
        hash_ ^= ch;
        hash_ *= 1099511628211ull;
    }
}
