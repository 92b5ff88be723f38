// SpiritBombNato: the thunder bomb — an energy bomb that shocks what it hits.
#pragma once

#include "game/combat/projectiles/SpiritBomb.h"

class SpiritBombNato : public SpiritBomb {
public:
    void PlayHitParticle(CharacterParticleController* particleScript) override;
};
