#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// A looping cycle far shorter than a frame must not spin a step for ever.
constexpr int kMaxCyclesPerStep = 64;

// FNV-1a: the same seed for the same effect on every platform (std::hash is not).
std::uint64_t SeedFromName(const std::string& name) {
    std::uint64_t h = 1469598103934665603ULL;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void CollectFrom(const GameObject& object, std::vector<const ParticleSystem*>& out) {
    if (!object.ActiveInHierarchy() || object.IsDestroying())
        return;
    for (const auto& c : object.Components()) {
        const auto* ps = dynamic_cast<const ParticleSystem*>(c.get());
        if (ps && !ps->IsDestroying() && ps->Enabled() && ps->ParticleCount() > 0)
            out.push_back(ps);
    }
    for (const Transform* child : object.transform().Children())
        CollectFrom(child->gameObject(), out);
}

}  // namespace

void ParticleSystem::EnsureSeeded() {
    if (seeded_)
        return;
    rng_.InitState(seed != 0 ? seed : SeedFromName(effectId));
    seeded_ = true;
}

void ParticleSystem::SetSeed(std::uint64_t newSeed) {
    seed = newSeed;
    seeded_ = false;
    EnsureSeeded();
}

bool ParticleSystem::Play() {
    if (!std::isfinite(duration) || (looping && duration <= 0)) {
        Log::Error("ParticleSystem '{}': duration {} refused{}", gameObject().name, duration,
                   looping ? " for a looping effect" : "");
        return false;
    }
    if (!IsActiveAndEnabled() || IsDestroying()) {
        Log::Warning("ParticleSystem '{}': Play refused on an inactive or disabled effect",
                     gameObject().name);
        return false;
    }
    EnsureSeeded();
    const auto cap = static_cast<std::size_t>(std::max(0, maxParticles));
    if (particles_.capacity() < cap)
        particles_.reserve(cap);
    playing_ = true;
    emitting_ = true;
    rateCarry_ = 0;
    StartCycle();
    return true;
}

void ParticleSystem::StartCycle() {
    // The rate's carry runs on across cycles, or a loop would lose a fraction every pass.
    cycleTime_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear)
        Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();  // keeps the capacity
}

void ParticleSystem::Emit(int count) {
    const auto cap = static_cast<std::size_t>(std::max(0, maxParticles));
    if (count <= 0 || particles_.size() >= cap)
        return;
    EnsureSeeded();
    const Transform& t = transform();
    const Vector3 origin = t.Position();
    const Vector3 scale = t.localScale;
    const bool noDirection = direction.x == 0 && direction.y == 0;
    const float base =
        noDirection ? std::numbers::pi_v<float> / 2 : std::atan2(direction.y, direction.x);
    const float half =
        std::clamp(spreadDegrees, 0.0f, 360.0f) * 0.5f * std::numbers::pi_v<float> / 180.0f;

    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        Vector2 offset;
        if (radius > 0) {
            const float a = rng_.Range(0.0f, 2 * std::numbers::pi_v<float>);
            // sqrt spreads them evenly over the disc rather than bunching at the centre.
            const float r = radius * std::sqrt(rng_.Value());
            offset = {std::cos(a) * r, std::sin(a) * r};
        }
        const float angle = base + rng_.Range(-half, half);
        const float speed = rng_.Range(startSpeed.min, startSpeed.max);
        ParticleState p;
        p.position = {origin.x + offset.x * scale.x, origin.y + offset.y * scale.y, origin.z};
        p.velocity = {std::cos(angle) * speed * scale.x, std::sin(angle) * speed * scale.y};
        p.lifetime = std::max(0.0f, rng_.Range(startLifetime.min, startLifetime.max));
        p.size = std::max(0.0f, rng_.Range(startSize.min, startSize.max));
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0))
        return;
    if (!emitting_ && particles_.empty()) {
        playing_ = false;
        return;
    }

    // Age and move in place, dropping the dead; oldest stay first.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        ParticleState p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime)
            continue;
        p.velocity.y -= gravity * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.color = Lerp(startColor, endColor, p.NormalizedAge());
        particles_[kept++] = p;
    }
    particles_.resize(kept);  // shrinking never reallocates

    float remaining = dt;
    int cycles = 0;
    while (emitting_ && remaining > 0) {
        const float left = std::max(0.0f, duration - cycleTime_);
        const float slice = std::min(remaining, left);
        if (rateOverTime > 0) {
            rateCarry_ += rateOverTime * slice;
            const int owed = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(owed);
            Emit(owed);
        }
        // Land exactly on the end so a cycle never runs a rounding error into the next step.
        cycleTime_ = slice >= left ? duration : cycleTime_ + slice;
        remaining -= slice;
        if (cycleTime_ < duration)
            break;
        if (looping && duration > 0 && ++cycles < kMaxCyclesPerStep)
            StartCycle();
        else if (!looping || !(duration > 0))
            emitting_ = false;
        else
            break;  // the cycle cap: carry on next step
    }
    if (!emitting_ && particles_.empty())
        playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake)
        Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::LateUpdate() {
    // Most systems of a scene are idle most frames, and a step would leave an idle one as it is.
    if (!playing_ && !emitting_ && particles_.empty())
        return;
    Simulate(useUnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime());
}

void ParticleSystem::CollectVisible(World& world, std::vector<const ParticleSystem*>& out) {
    for (Scene* scene : {&world.PersistentScene(), &world.ActiveScene()}) {
        scene->ForEachRoot([&](const GameObject* root) { CollectFrom(*root, out); });
    }
}

}  // namespace eng
