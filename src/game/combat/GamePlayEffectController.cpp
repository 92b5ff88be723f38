/*
 * Plays and stops one particle system on request, skipping the call when the reference is empty.
 */
#include "game/combat/GamePlayEffectController.h"

void GamePlayEffectController::StartMeteo() {
    if (eng::ParticleSystem* ps = meteoParticle.Get())
        ps->Play();
}

void GamePlayEffectController::StopMeteo() {
    if (eng::ParticleSystem* ps = meteoParticle.Get())
        ps->Stop(true);
}
