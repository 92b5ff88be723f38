// GamePlayEffectController: the fight scene's stage effects (the meteor shower), started and
// stopped by the scene's own events.
#pragma once

#include "game/ui/Singleton.h"
#include "platform/engine/Ref.h"
#include "platform/particles/ParticleSystem.h"

// One per fight scene (Singleton: a second copy destroys itself). `meteoParticle` may be null:
// both calls then do nothing.
class GamePlayEffectController : public Singleton<GamePlayEffectController> {
public:
    eng::Ref<eng::ParticleSystem> meteoParticle;

    void StartMeteo();
    // Stops emission and clears the meteors already shown.
    void StopMeteo();
};
