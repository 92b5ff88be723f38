/*
 * Flies a launched bomb to its target and plays out the hit. Update does nothing until `started`
 * is set, then moves the bomb each frame towards a point above the target. On arrival Explode
 * deals the damage and hands over to AfterBombExplode, which ends the flight and schedules
 * removal. Subclasses change the ending through the virtual AfterBombExplode, PlayHitParticle and
 * HideBall.
 */
#include "game/combat/projectiles/SpiritBomb.h"

#include <cmath>
#include <limits>

#include "game/audio/SoundName.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/FightHud.h"
#include "game/combat/PlayerControls.h"
#include "game/combat/StaticStrings.h"
#include "game/combat/projectiles/ProjectileEffects.h"
#include "game/match/GameManager.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/sprite/SpriteRenderer.h"

using S = StaticStrings;

// A missing controller, or one of another type, leaves its reference empty. Update handles that
// for the target and Explode for the shooter.
void SpiritBomb::Awake() {
    playerScript = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    enemyScript = dynamic_cast<EnemyControls*>(GameManager::enemyController.Get());
}

CharacterControls* SpiritBomb::Target() const {
    return isEnemy ? static_cast<CharacterControls*>(enemyScript.Get()) : playerScript.Get();
}

CharacterControls* SpiritBomb::Shooter() const {
    return isEnemy ? static_cast<CharacterControls*>(playerScript.Get()) : enemyScript.Get();
}

void SpiritBomb::Update() {
    if (!started)
        return;
    CharacterControls* target = Target();
    if (!target) {
        // Nothing to home in on any more; it would hang in the air for ever.
        started = false;
        GetWorld().Destroy(gameObject());
        return;
    }
    const eng::Vector3 at = target->transform().Position();
    targetPosition = {at.x, at.y + S::spiritBombTargetOffset, at.z};
    const eng::Vector3 position = transform().Position();
    const eng::Vector2 gap{targetPosition.x - position.x, targetPosition.y - position.y};
    const float length = gap.Length();
    const float step = S::spiritBombSpeed * GetTime().DeltaTime();
    // The last step lands exactly on the target point instead of passing it, and a zero length
    // never reaches the division. At 60 frames a second a step is about 1.17 units: a gap of 10
    // shrinks to 8.83, a gap of 1 is closed.
    const eng::Vector2 next =
        length <= step || length == 0 ? targetPosition.XY() : position.XY() + gap * (step / length);
    transform().SetPosition({next.x, next.y, 0});
    // The smallest positive float, so only a difference of exactly 0 counts as arrived. The last
    // step above meets this because it copies the target point.
    constexpr float kArrived = std::numeric_limits<float>::denorm_min();
    if (std::abs(next.x - targetPosition.x) < kArrived &&
        std::abs(next.y - targetPosition.y) < kArrived)
        Explode(*target, Shooter());
}

void SpiritBomb::Explode(CharacterControls& target, CharacterControls* shooter) {
    // A bomb whose shooter is gone still explodes, with 0 damage.
    const int damage = shooter ? shooter->GetSkillDamage(2) : 0;
    target.PlaySound(SoundName::BombHit);
    if (isEnemy) {
        if (FightHud* hud = FightHud::Current())
            hud->SetComboText();
    }
    if (target.isDefending) {
        projectile::BlockedHit(target, damage);
        // Only an opponent is told to lower its guard, and not if the blocked damage has just
        // killed it.
        if (auto* enemy = dynamic_cast<EnemyControls*>(&target); enemy && !enemy->isDead)
            enemy->DefendToIdle();
    } else {
        target.TakeDamage(damage);
        // Checked after the damage, since this hit may have been the fatal one.
        if (!target.isDead) {
            target.ManaGainWhenHit(S::manaGainWhenBeingHit);
            projectile::ThrowBack(target, Particle::FireHit);
        }
    }
    AfterBombExplode(target.CharacterParticle());
}

void SpiritBomb::AfterBombExplode(CharacterParticleController* particleScript) {
    // Stops Update, so the bomb cannot explode again while it waits for removal.
    started = false;
    // The fading remains must not stop the shots that cross them.
    if (auto* bullet = gameObject().GetComponent<eng::Collider2D>())
        bullet->enabled = false;
    PlayHitParticle(particleScript);
    HideBall();
    // The delay leaves time for the burst, a child that goes with the bomb: 0.5 seconds of
    // duration plus at most 0.9 of particle life is 1.4, under the 2 allowed.
    Invoke("Remove", kRemoveDelay, [this] { GetWorld().Destroy(gameObject()); });
}

void SpiritBomb::PlayHitParticle(CharacterParticleController* particleScript) {
    if (particleScript)
        particleScript->PlayParticle(Particle::FireHit);
}

void SpiritBomb::HideBall() {
    if (auto* renderer = gameObject().GetComponent<eng::SpriteRenderer>())
        renderer->SetEnabled(false);
    if (eng::ParticleSystem* burst = bombExplosion.Get()) {
        burst->gameObject().SetActive(true);
        burst->Play();
    }
}
