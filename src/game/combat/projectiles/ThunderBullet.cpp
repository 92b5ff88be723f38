/*
 * Schedules each bolt's removal at Start and lets only the main bolt run the inherited per-frame
 * update; the others skip it.
 */
#include "game/combat/projectiles/ThunderBullet.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

namespace {
constexpr float kThunderHitOffset = 3.0f;
}

void ThunderBullet::Start() {
    Invoke("SelfDestroy", kLifetime, [this] { GetWorld().Destroy(gameObject()); });
}

void ThunderBullet::FakeUpdate() {
    if (isMainBullet)
        GrenadeBullet::FakeUpdate();
}

float ThunderBullet::GetOffset() {
    return kThunderHitOffset;
}
