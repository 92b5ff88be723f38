/*
 * Shows an unblocked hit as an electric spark, or nothing when no particle controller is given.
 */
#include "game/combat/projectiles/SpiritBombNato.h"

#include "game/combat/CharacterParticleController.h"

void SpiritBombNato::PlayHitParticle(CharacterParticleController* particleScript) {
    if (particleScript)
        particleScript->PlayParticle(Particle::ElectricHit);
}
