/*
 * Stops the looping ball effect before the shared ending runs, which then calls PlayHitParticle
 * here and so plays IceHit instead of FireHit.
 */
#include "game/combat/projectiles/SpiritBombFize.h"

#include "game/combat/CharacterParticleController.h"

void SpiritBombFize::AfterBombExplode(CharacterParticleController* particleScript) {
    if (eng::ParticleSystem* ball = ballParticle.Get())
        ball->Stop(true);
    SpiritBomb::AfterBombExplode(particleScript);
}

void SpiritBombFize::PlayHitParticle(CharacterParticleController* particleScript) {
    if (particleScript)
        particleScript->PlayParticle(Particle::IceHit);
}
