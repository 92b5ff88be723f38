#include "game/combat/projectiles/SuperBall.h"

#include "game/combat/projectiles/ProjectileEffects.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/sprite/SpriteRenderer.h"

void SuperBall::FakeUpdate() {
    if (isStarted)
        SpiritCanon::FakeUpdate();
}

void SuperBall::CharacterPushBack(CharacterControls& characterScript) {
    projectile::ThrowBack(characterScript);
}

void SuperBall::AfterHit() {
    Burst();
}

void SuperBall::Burst() {
    // Stopped for good: the hit is not tested again while the burst plays, and what is left no
    // longer stops the shots that cross it.
    isStarted = false;
    if (auto* body = gameObject().GetComponent<eng::Rigidbody2D>())
        body->velocity = {};
    if (auto* bullet = gameObject().GetComponent<eng::Collider2D>())
        bullet->enabled = false;
    if (auto* mesh = gameObject().GetComponent<eng::SpriteRenderer>())
        mesh->SetEnabled(false);
    if (eng::ParticleSystem* burst = explosionParticle.Get()) {
        burst->gameObject().SetActive(true);
        burst->Play();
    }
    Invoke("Remove", kRemoveDelay, [this] { GetWorld().Destroy(gameObject()); });
}
