// SpiritBombFize: the ice bomb — its glowing ball effect is cleared when it explodes.
#pragma once

#include "game/combat/projectiles/SpiritBomb.h"

class SpiritBombFize : public SpiritBomb {
public:
    eng::Ref<eng::ParticleSystem> ballParticle;  // may be null

    void AfterBombExplode(CharacterParticleController* particleScript) override;
    void PlayHitParticle(CharacterParticleController* particleScript) override;
};
