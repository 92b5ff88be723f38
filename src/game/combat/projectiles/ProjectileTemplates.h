// ProjectileTemplates: the object templates the skills create — sprite, "Bullet" trigger, body,
// the projectile's component and its effects — and their assignment to a fighter.
#pragma once

#include "platform/engine/World.h"

class CharacterControls;

namespace projectile {

// Sprite ids the renderer draws (in a 1×1 world-unit box scaled by the object's scale).
inline constexpr const char* kSpiritCanonSprite = "Bullet/SpiritCanon";
inline constexpr const char* kThunderSprite = "Bullet/Thunder";
inline constexpr const char* kGrenadeSprite = "Bullet/Grenade";
inline constexpr const char* kSuperBallSprite = "Bullet/SuperBall";
inline constexpr const char* kRasenganSprite = "Bullet/Rasengan";
inline constexpr const char* kSakuraBallSprite = "Bullet/SakuraBall";
inline constexpr const char* kCyrasBallSprite = "Bullet/CyrasBall";
inline constexpr const char* kSpiritBombSprite = "Bullet/SpiritBomb";
inline constexpr const char* kNatoBombSprite = "Bullet/NatoBomb";
inline constexpr const char* kFizeBallSprite = "Bullet/FizeBall";
inline constexpr const char* kFireBallSprite = "Bullet/FireBall";

// One template per projectile field of CharacterControls.
eng::Prefab SpiritCanonTemplate();
eng::Prefab ThunderBulletTemplate();
eng::Prefab GrenadeBulletTemplate();
eng::Prefab SuperBallTemplate();
eng::Prefab SuperRasenganTemplate();
eng::Prefab SakuraBombTemplate();
eng::Prefab SuperBallCyrasTemplate();
eng::Prefab SpiritBombTemplate();
eng::Prefab SpiritBombNatoTemplate();
eng::Prefab SpiritRasenganTemplate();
eng::Prefab FizeBallTemplate();
eng::Prefab SpiritBombSakeTemplate();

// Fills every projectile template field of `fighter`.
void AssignTemplates(CharacterControls& fighter);

}  // namespace projectile
