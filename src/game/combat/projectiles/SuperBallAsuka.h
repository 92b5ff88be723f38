// SuperBallAsuka: the sakura ball — an energy ball whose petal trail is cleared when it bursts.
#pragma once

#include "game/combat/projectiles/SuperBall.h"

class SuperBallAsuka : public SuperBall {
public:
    eng::Ref<eng::ParticleSystem> sakuraBallParticle;  // may be null

    void AfterHit() override;
};
