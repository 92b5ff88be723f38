/*
 * Runs a shot's per-frame hit test and what follows from it. Update calls the virtual FakeUpdate,
 * which removes a shot that left the stage, does nothing more once a fighter is dead, then
 * compares the shot's x with the target's hit line. On reaching it, AfterHit ends the shot, and
 * the target takes shield damage if blocking, nothing if using a skill, or else the full hit and
 * push-back. The object's layer decides who is target and who is shooter, and subclasses replace
 * single steps through the virtual methods.
 */
#include "game/combat/projectiles/SpiritCanon.h"

#include <cmath>

#include "game/audio/SoundName.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/FightHud.h"
#include "game/combat/PlayerControls.h"
#include "game/combat/StaticStrings.h"
#include "game/combat/projectiles/ProjectileEffects.h"
#include "game/match/GameManager.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

using S = StaticStrings;

void SpiritCanon::Awake() {
    // The cast gives null for a missing controller or one of another type; FakeUpdate then finds
    // no target or no shooter and never hits.
    playerScript = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    enemyScript = dynamic_cast<EnemyControls*>(GameManager::enemyController.Get());
}

void SpiritCanon::Update() {
    FakeUpdate();
}

bool SpiritCanon::IsPlayerShot() const {
    return gameObject().layer == S::playerLayer;
}

CharacterControls* SpiritCanon::Target() const {
    const int layer = gameObject().layer;
    if (layer == S::playerLayer)
        return enemyScript.Get();
    if (layer == S::enemyLayer)
        return playerScript.Get();
    return nullptr;
}

CharacterControls* SpiritCanon::Shooter() const {
    const int layer = gameObject().layer;
    if (layer == S::playerLayer)
        return playerScript.Get();
    if (layer == S::enemyLayer)
        return enemyScript.Get();
    return nullptr;
}

bool SpiritCanon::DestroyedOutOfBounds() {
    // Also with both fighters present: a shot that stopped testing (a fighter died) must not fly
    // on for ever.
    if (std::abs(transform().Position().x) <= S::spiritCannonSelfDestroyPos)
        return false;
    GetWorld().Destroy(gameObject());
    return true;
}

float SpiritCanon::CalculateHitXPosition(float targetX, bool /*isRight*/) {
    return targetX;
}

bool SpiritCanon::Reached(const CharacterControls& target) {
    const float line = CalculateHitXPosition(target.transform().Position().x, target.isFaceRight);
    (target.IsPlayer() ? hitXPosPlayer : hitXPosEnemy) = line;
    const float x = transform().Position().x;
    // Tests for having passed the line, not for touching it, so a fast shot that jumps over it
    // between two frames still counts. A target facing right is reached from its right: with the
    // line at 4, x = 3.9 is a hit and 4.1 is not yet.
    return target.isFaceRight ? x <= line : x >= line;
}

void SpiritCanon::FakeUpdate() {
    if (DestroyedOutOfBounds())
        return;
    const PlayerControls* player = playerScript.Get();
    const EnemyControls* enemy = enemyScript.Get();
    if ((player && player->isDead) || (enemy && enemy->isDead))
        return;
    CharacterControls* target = Target();
    CharacterControls* shooter = Shooter();
    if (!target || !shooter || !Reached(*target))
        return;
    // Comes before the outcome is chosen, so a blocked shot or one that meets a skill is spent
    // too. The steps below still use this object, so AfterHit must leave it usable until
    // FakeUpdate returns.
    AfterHit();
    const bool playerShot = IsPlayerShot();
    if (playerShot) {
        if (FightHud* hud = FightHud::Current())
            hud->SetComboText();
    }
    // Blocking is tested before skill use, so a target doing both takes shield damage.
    if (target->isDefending) {
        TakeShieldDamage(*target, *shooter);
        if (playerShot)
            EnemyDefendToIdle();
        return;
    }
    if (target->isUsingSkill)
        return;
    CharacterHit(*target, *shooter);
    CharacterPushBack(*target);
}

void SpiritCanon::CharacterHit(CharacterControls& target, CharacterControls& shooter) {
    target.ShakeCamera(S::lastHitShake);
    target.PlaySound(SoundName::CannonHit);
    Hit(target, shooter);
    if (target.isDead)
        return;
    target.BeingHitBySpiritCanon();
    target.ManaGainWhenHit(S::manaGainWhenBeingHit);
}

void SpiritCanon::Hit(CharacterControls& characterScript, CharacterControls& opponentScript) {
    characterScript.PlayParticle(HitParticle());
    characterScript.TakeDamage(opponentScript.GetSkillDamage(DamageIndex()));
}

void SpiritCanon::TakeShieldDamage(CharacterControls& characterScript,
                                   CharacterControls& opponentScript) {
    projectile::BlockedHit(characterScript, opponentScript.GetSkillDamage(DamageIndex()));
}

void SpiritCanon::CharacterPushBack(CharacterControls& /*characterScript*/) {}

void SpiritCanon::EnemyDefendToIdle() {
    // The guard state is checked here because OnTriggerEnter2D calls this without knowing whether
    // the opponent is blocking.
    if (EnemyControls* enemy = enemyScript.Get(); enemy && enemy->isDefending && !enemy->isDead)
        enemy->DefendToIdle();
}

void SpiritCanon::AfterHit() {
    GetWorld().Destroy(gameObject());
}

void SpiritCanon::OnTriggerEnter2D(eng::Collider2D& other) {
    if (!other.gameObject().CompareTag(kBulletTag))
        return;
    // A player's shot stopped by another bullet never reaches the opponent, so FakeUpdate will not
    // release its guard; it is done here instead.
    if (IsPlayerShot())
        EnemyDefendToIdle();
    GetWorld().Destroy(gameObject());
}
