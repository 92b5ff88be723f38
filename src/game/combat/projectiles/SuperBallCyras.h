// SuperBallCyras: one of the two balls of the twin-ball skill. The main ball hits like any
// energy ball; the other does no damage and vanishes once it has passed its target.
#pragma once

#include "game/combat/projectiles/SuperBall.h"

class SuperBallCyras : public SuperBall {
public:
    bool isMain = false;

    void FakeUpdate() override;
};
