// ParticleSystem: a small particle emitter (bursts and/or a steady rate) simulated in game time,
// with its particles kept where the renderer reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/math/Vector.h"
#include "platform/random/Random.h"

namespace eng {

class World;

// A value drawn uniformly between `min` and `max` (both included) for each new particle.
struct ParticleRange {
    float min = 0;
    float max = 0;
};

// One live particle, in world space. Read-only for everyone but its system.
struct ParticleState {
    Vector3 position;  // z is the emitter's z at emission
    Vector2 velocity;  // world units per second
    float size = 0;    // world units across
    Color color;       // startColor → endColor over its life
    float age = 0;     // seconds since emission
    float lifetime = 0;

    float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

// Settings are public fields, as a template sets them; they are read at Play and at every step,
// so they are safe to change between frames. Particles live in world space: once emitted they
// no longer follow the emitter. The emitter's own local scale (not its parents') scales and
// mirrors what it emits — spawn offsets and velocities, component-wise — so an effect on a
// mirrored fighter is mirrored only when its own scale says so.
//
// Draws come from a generator of the emitter's own, so effects are repeatable and never move
// the match's random sequence. Particles sit in one vector reserved to `maxParticles`: after the
// first Play nothing is allocated per frame (emission beyond the cap is dropped).
//
// Simulated in LateUpdate by game time (or real time with `useUnscaledTime`); at time scale 0 it
// is frozen. Deactivating the object stops it and clears its particles.
class ParticleSystem : public Behaviour {
public:
    // What the renderer draws, e.g. "Hit", "Defend", "Meteor". Content, not logic.
    std::string effectId;

    float duration = 1;        // seconds of one emission cycle
    bool looping = false;      // start a new cycle (and burst) when one ends
    bool playOnAwake = false;  // Play whenever the object becomes active
    bool useUnscaledTime = false;
    int burstCount = 0;      // emitted at the start of every cycle
    float rateOverTime = 0;  // particles per second during a cycle
    int maxParticles = 256;

    ParticleRange startLifetime{0.5f, 0.5f};
    ParticleRange startSpeed{5, 5};
    ParticleRange startSize{0.5f, 0.5f};
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float gravity = 0;  // world units per second² pulling down

    // Emission: velocities point along `direction` rotated by up to ±spread/2 degrees (360 sprays
    // all round); particles start within `radius` of the emitter.
    Vector2 direction{0, 1};
    float spreadDegrees = 30;
    float radius = 0;

    // 0: a seed derived from `effectId` when the stream is first needed.
    std::uint64_t seed = 0;

    // Starts a new cycle from its beginning (bursting at once) whether or not it was playing;
    // particles already shown live on. Refused (logged, false) when `duration` is not finite, or
    // a looping cycle has no length.
    bool Play();
    // Ends emission; live particles run out their lives unless `clear`.
    void Stop(bool clear = false);
    // Removes every live particle; emission goes on if playing.
    void Clear();
    // From Play until Stop, or until a finished cycle's last particle dies.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }

    // Restarts the stream (a derived seed for 0).
    void SetSeed(std::uint64_t newSeed);

    // The live particles, oldest first; valid until the next step, Play or Clear.
    std::span<const ParticleState> Particles() const { return particles_; }
    std::size_t ParticleCount() const { return particles_.size(); }

    // One simulation step of `dt` seconds, now (LateUpdate does this with the frame's delta).
    // A step of 0 or less changes nothing.
    void Simulate(float dt);

    // Every active and enabled system with live particles in the world's loaded scenes, in
    // hierarchy order: what a renderer walks. Appends to `out`.
    static void CollectVisible(World& world, std::vector<const ParticleSystem*>& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void EnsureSeeded();
    void Emit(int count);
    void StartCycle();

    std::vector<ParticleState> particles_;
    RandomGenerator rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;  // fractional particles owed by the rate
};

}  // namespace eng
