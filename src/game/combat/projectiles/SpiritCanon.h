// SpiritCanon: the energy shot and the base of every shot — it flies straight with the velocity
// its caster gave it and, each frame, checks whether it has passed its target's hit line.
#pragma once

#include <string_view>

#include "game/combat/Particle.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class CharacterControls;
class EnemyControls;
class PlayerControls;

// Lives on the projectile's root object beside its Rigidbody2D (the velocity) and its "Bullet"
// trigger. Its side is its object's layer: the player's layer targets the opponent, the
// opponent's layer the player, any other layer nothing. Both fighters are taken from
// GameManager when it wakes; a fighter destroyed later (a beaten survival opponent) reads null
// and the shot flies on until it leaves the stage. The damage comes from the shooter's
// skillDamage[DamageIndex()] at the moment of the hit, never with a critical roll.
class SpiritCanon : public eng::Behaviour {
public:
    static constexpr std::string_view kBulletTag = "Bullet";

    eng::Ref<EnemyControls> enemyScript;
    eng::Ref<PlayerControls> playerScript;
    // The last hit line worked out against each side.
    float hitXPosPlayer = 0;
    float hitXPosEnemy = 0;

    // The per-frame check (Update calls it).
    virtual void FakeUpdate();
    // The x at which the shot reaches a target at `targetX` facing right (`isRight`) or left.
    virtual float CalculateHitXPosition(float targetX, bool isRight);
    // The knock-back after an unblocked hit; the energy shot only stuns.
    virtual void CharacterPushBack(CharacterControls& characterScript);
    // A player's shot reaching a blocking opponent lets it lower its guard.
    virtual void EnemyDefendToIdle();
    // The class's particle on `characterScript` and its damage (HitParticle, DamageIndex).
    virtual void Hit(CharacterControls& characterScript, CharacterControls& opponentScript);
    virtual void TakeShieldDamage(CharacterControls& characterScript,
                                  CharacterControls& opponentScript);
    // The shot's own ending once it reached its target: the energy shot is destroyed.
    virtual void AfterHit();

    // The player's shot (it targets the opponent).
    bool IsPlayerShot() const;
    // The fighter this shot flies at, and the one that fired it (null when gone or off-side).
    CharacterControls* Target() const;
    CharacterControls* Shooter() const;

protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(eng::Collider2D& other) override;

    // Which skillDamage entry the hits deal, and the particle an unblocked hit shows.
    virtual int DamageIndex() const { return 0; }
    virtual Particle HitParticle() const { return Particle::IceHit; }
    // Has the shot passed `target`'s hit line (noting the line for that side)?
    bool Reached(const CharacterControls& target);
    // Out of the stage: destroyed. True when it was.
    bool DestroyedOutOfBounds();
    // The unblocked hit: shake, sound, Hit, then the stun and mana of a living target.
    void CharacterHit(CharacterControls& target, CharacterControls& shooter);
};
