/*
 * Turns a projectile's hit into calls on the struck fighter, for a blocked hit and for a
 * knock-back.
 */
#include "game/combat/projectiles/ProjectileEffects.h"

#include "game/audio/SoundName.h"
#include "game/combat/CharacterControls.h"
#include "game/combat/StaticStrings.h"

namespace projectile {

using S = StaticStrings;

void BlockedHit(CharacterControls& target, int damage) {
    target.PlaySound(SoundName::Block);
    target.PlayParticle(Particle::Defend);
    target.ManaGainWhenHit(S::manaGainWhenDefending);
    // The cast drops the fraction: a damage of 25 gives 12.5 and costs 12, and a damage of 1 costs
    // 0.
    target.TakeDamage(static_cast<int>(S::blockDamageRemain * static_cast<float>(damage)));
}

void ThrowBack(CharacterControls& target, std::optional<Particle> particle) {
    if (target.isDead)
        return;
    target.StopEscapeFromBeingHitRoutine();
    target.CancelInvoke(CharacterControls::kResetAfterPushTimer);
    target.ShakeCamera(S::endSkillShake);
    if (particle)
        target.PlayParticle(*particle);
    target.BeingHitState();
    // Set before the slide starts, so StartPushBack already sees it.
    target.isPushBackBySkill = true;
    target.StartPushBack();
}

}  // namespace projectile
