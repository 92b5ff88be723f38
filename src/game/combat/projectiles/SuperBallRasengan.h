// SuperBallRasengan: the spinning ball — a sakura-style ball that freezes what it hits.
#pragma once

#include "game/combat/projectiles/SuperBallAsuka.h"

class SuperBallRasengan : public SuperBallAsuka {
protected:
    Particle HitParticle() const override { return Particle::IceHit; }
};
