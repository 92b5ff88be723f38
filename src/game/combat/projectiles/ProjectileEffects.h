// ProjectileEffects: what a shot or a bomb does to the fighter it reaches, shared by both
// projectile families.
#pragma once

#include <optional>

#include "game/combat/Particle.h"

class CharacterControls;

namespace projectile {

// A blocked skill hit: the Block sound and the Defend particle on `target`, the defender's mana,
// then truncate(blockDamageRemain × damage).
void BlockedHit(CharacterControls& target, int damage);

// A skill knock-back on a living `target` (a dead one is left alone): its escape and pending
// return to idle stopped, a large shake, `particle` on it if given, every ability off, then the
// slide back.
void ThrowBack(CharacterControls& target, std::optional<Particle> particle = std::nullopt);

}  // namespace projectile
