/*
 * Stops the trail first, then runs the shared Burst ending.
 */
#include "game/combat/projectiles/SuperBallAsuka.h"

void SuperBallAsuka::AfterHit() {
    if (eng::ParticleSystem* trail = sakuraBallParticle.Get())
        trail->Stop(true);
    Burst();
}
