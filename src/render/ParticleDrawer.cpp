/*
 * Draws one particle system per call: a table keyed by effect id picks a body shape, an optional
 * halo and an optional burst, and a Pen set to the view's world-to-screen transform turns them
 * into filled outlines. Draw looks the id up once, walks the particles in list order, then lays
 * the burst over them at the emitter. Nothing is kept between calls: shapes follow from a
 * particle's age, velocity, size and colour, and the burst is timed by the age of the youngest
 * particle.
 */
#include "render/ParticleDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/engine/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "render/Pen.h"

namespace render {
namespace {

// DrawParticle switches on this without a default, so a value added here draws at most its halo
// until it gets a case there.
enum class Shape { Dot, Spark, Shard, Flame, Bolt, Puff, Orb, Streak, Meteor, Petal };
enum class Burst { None, Flash, Shield, Slash, Aura };

struct Look {
    std::string_view id;
    Shape shape;
    bool halo;
    Burst burst;
    Rgba burstColor;
    // Only Flash scales by this; the other bursts have fixed sizes.
    float burstSize = 1;  // world units
};

// LookOf takes the first exact match, so an id belongs here once. The size is written out: a new
// row needs the 17 raised or the build fails. Rows that leave out the last value get a burstSize
// of 1.
constexpr std::array<Look, 17> kLooks{{
    {"Defend", Shape::Spark, false, Burst::Shield, Hex(0x9fd8ff)},
    {"Hit", Shape::Spark, false, Burst::Flash, Hex(0xfff1c0)},
    {"KameHit", Shape::Dot, true, Burst::Flash, Hex(0xb8e6ff), 1.3f},
    {"SuperSayan", Shape::Flame, true, Burst::Aura, Hex(0xffe066)},
    {"ElectricHit", Shape::Bolt, false, Burst::Flash, Hex(0xc8c8ff)},
    {"YellowElectricHit", Shape::Bolt, false, Burst::Flash, Hex(0xffffa0)},
    {"FireHit", Shape::Dot, true, Burst::Flash, Hex(0xffc060)},
    {"IceHit", Shape::Shard, false, Burst::Flash, Hex(0xe0f6ff)},
    {"SwordHit", Shape::Streak, false, Burst::Slash, Hex(0xffffff)},
    {"PhysicHit", Shape::Puff, false, Burst::Flash, Hex(0xffffff)},
    {"Revive", Shape::Orb, true, Burst::Aura, Hex(0x9dffb0)},
    {"Surf", Shape::Streak, false, Burst::None, Hex(0xffffff)},
    {"Meteor", Shape::Meteor, true, Burst::None, Hex(0xffa040)},
    // The projectiles' own effects.
    {"BallExplosion", Shape::Dot, true, Burst::Flash, Hex(0xfff0c0), 2.0f},
    {"BombExplosion", Shape::Puff, true, Burst::Flash, Hex(0xffe0a0), 3.2f},
    {"SakuraPetals", Shape::Petal, false, Burst::None, Hex(0xffc0d8)},
    {"IceGlow", Shape::Shard, true, Burst::None, Hex(0xe0f6ff)},
}};

// The ids in table order, built at compile time so the list cannot drift from kLooks.
constexpr std::array<std::string_view, kLooks.size()> kIds = [] {
    std::array<std::string_view, kLooks.size()> ids{};
    for (std::size_t i = 0; i < kLooks.size(); ++i)
        ids[i] = kLooks[i].id;
    return ids;
}();

// Unknown ids fall back to a white-burstless glowing dot instead of failing. Both results live in
// static storage, so the caller may keep the reference.
const Look& LookOf(std::string_view id) {
    static constexpr Look kDefault{"", Shape::Dot, true, Burst::None, Hex(0xffffff), 1};
    for (const Look& l : kLooks) {
        if (l.id == id)
            return l;
    }
    return kDefault;
}

// A stable small hash per particle, for jitter that does not flicker between frames.
float Jitter(std::size_t index, float lifetime, int salt) {
    // Lifetime is mixed in so that particles at the same index in different systems tend to
    // differ; `salt` gives one particle several independent values.
    std::uint32_t h = static_cast<std::uint32_t>(index * 2654435761u) ^
                      static_cast<std::uint32_t>(lifetime * 10007.0f) ^
                      static_cast<std::uint32_t>(salt * 40503);
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits map onto -1 to 1: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(h & 0xffff) / 65535.0f * 2 - 1;
}

// The length test keeps a particle at rest from dividing by zero; it gets `fallback`, by default
// +y, instead.
eng::Vector2 Direction(eng::Vector2 v, eng::Vector2 fallback = {0, 1}) {
    const float len = v.Length();
    return len > 1e-4f ? v / len : fallback;
}

// Draws back to front, since later shapes blend over earlier ones: halo, then body, then
// highlight. `i` only seeds Jitter, so a look that bends or spins keeps its form from frame to
// frame.
void DrawParticle(const Pen& pen, const Look& look, const eng::ParticleState& p, std::size_t i) {
    const eng::Vector2 at = p.position.XY();
    // The floor keeps particles of tiny or zero size visible.
    const float r = std::max(p.size * 0.5f, 0.02f);
    const Rgba c = ToRgba(p.color);
    if (c.a == 0)
        return;
    const float t = p.NormalizedAge();
    const eng::Vector2 dir = Direction(p.velocity);
    const eng::Vector2 side{-dir.y, dir.x};
    const float speed = p.velocity.Length();
    if (look.halo)
        pen.Circle(at, r * 2.1f, WithAlpha(c, 0.28f), 10);
    switch (look.shape) {
        case Shape::Dot:
            pen.Circle(at, r, c, 10);
            pen.Circle(at, r * 0.45f, WithAlpha(Shade(c, 0.7f), c.a / 255.0f), 6);
            break;
        case Shape::Spark: {
            // Speed stretches the spark, mostly behind it: r = 0.1 and speed 4 give len = 0.16 +
            // 0.14 = 0.3, so it trails 0.3 and leads by 0.09.
            const float len = r * 1.6f + speed * 0.035f;
            pen.Line(at - dir * len, at + dir * len * 0.3f, r * 0.7f, c);
            pen.Line(at - dir * len * 0.6f, at + dir * len * 0.2f, r * 0.3f,
                     WithAlpha(Shade(c, 0.8f), c.a / 255.0f));
            break;
        }
        case Shape::Shard: {
            // A kite listed in outline order, its long tip (1.8 r) pointing along the motion and
            // its short one (1.1 r) behind.
            const std::array<eng::Vector2, 4> pts{{at + dir * r * 1.8f, at + side * r * 0.6f,
                                                   at - dir * r * 1.1f, at - side * r * 0.6f}};
            pen.Convex(pts, c);
            pen.Line(at - dir * r * 0.8f, at + dir * r * 1.4f, r * 0.18f,
                     WithAlpha(Hex(0xffffff), c.a / 255.0f));
            break;
        }
        case Shape::Flame: {
            // A tongue rising from its base, narrowing as it ages.
            const eng::Vector2 up = Direction(p.velocity + eng::Vector2{0, 3});
            // The added (0, 3) bends the flame upwards whatever the motion: velocity (3, 0) leans
            // it 45 degrees.
            const eng::Vector2 across{-up.y, up.x};
            // Full width at t = 0, 60% of it at t = 1.
            const float w = r * (1.0f - 0.4f * t);
            const std::array<eng::Vector2, 5> pts{
                {at + up * r * 2.4f, at + across * w, at - up * r * 0.7f + across * w * 0.5f,
                 at - up * r * 0.7f - across * w * 0.5f, at - across * w}};
            pen.Convex(pts, c);
            pen.Circle(at, w * 0.5f, WithAlpha(Shade(c, 0.75f), c.a / 255.0f), 6);
            break;
        }
        case Shape::Bolt: {
            const float len = r * 2.5f + speed * 0.03f;
            std::array<eng::Vector2, 4> pts;
            for (int k = 0; k < 4; ++k) {
                const float f = static_cast<float>(k) / 3.0f;
                // The two ends stay on the axis and only the middle points swing, by up to 1.4 r
                // to either side. Using k as the salt bends them independently.
                const float off = (k == 0 || k == 3) ? 0 : Jitter(i, p.lifetime, k) * r * 1.4f;
                pts[static_cast<std::size_t>(k)] = at - dir * len * f + side * off;
            }
            // Both strokes share the same points, so the thin white core runs inside the wide
            // coloured one.
            pen.Polyline(pts, r * 0.55f, WithAlpha(c, 0.6f * c.a / 255.0f));
            pen.Polyline(pts, r * 0.22f, WithAlpha(Hex(0xffffff), c.a / 255.0f));
            break;
        }
        case Shape::Puff: {
            // Grows with age, from 0.8 r at t = 0 to 2.4 r at t = 1.
            const float grow = r * (0.8f + 1.6f * t);
            pen.Ring(at, grow * 0.7f, grow, c);
            pen.Circle(at, grow * 0.55f, WithAlpha(c, 0.25f * c.a / 255.0f), 10);
            break;
        }
        case Shape::Orb:
            pen.Circle(at, r, WithAlpha(c, 0.75f * c.a / 255.0f), 10);
            pen.Circle(at, r * 0.45f, WithAlpha(Hex(0xffffff), c.a / 255.0f), 6);
            break;
        case Shape::Streak: {
            const float len = r * 3.0f + speed * 0.06f;
            // The minimum width takes over for r below about 0.114, keeping thin streaks from
            // fading out.
            pen.Line(at, at - dir * len, std::max(r * 0.35f, 0.04f), WithAlpha(c, 0.85f));
            break;
        }
        case Shape::Meteor: {
            // The meteor has its own palette and takes only alpha from the particle's colour. Tail
            // first, then rock, so the rock covers the tail's blunt end.
            const float len = r * 5.0f;
            const std::array<eng::Vector2, 3> tail{
                {at + side * r * 0.9f, at - dir * len, at - side * r * 0.9f}};
            pen.Convex(tail, WithAlpha(Hex(0xff7a20), 0.7f * c.a / 255.0f));
            const std::array<eng::Vector2, 3> inner{
                {at + side * r * 0.5f, at - dir * len * 0.6f, at - side * r * 0.5f}};
            pen.Convex(inner, WithAlpha(Hex(0xffd36a), 0.85f * c.a / 255.0f));
            pen.Circle(at, r, Hex(0x5a3a2a, c.a), 10);
            pen.Circle(at + dir * r * 0.25f, r * 0.6f, Hex(0xffb347, c.a), 8);
            break;
        }
        case Shape::Petal: {
            // In radians, with a starting phase of up to 3 either way so petals do not turn in
            // step; 57.3 converts to the degrees Ellipse expects. Age 0.5 adds 3 radians, about
            // 172 degrees.
            const float spin = p.age * 6.0f + Jitter(i, p.lifetime, 7) * 3.0f;
            pen.Ellipse(at, r, r * 0.5f, c, spin * 57.3f, 8);
            break;
        }
    }
}

// `mirror` is 1 or -1 and flips the sided bursts, Shield and Slash. The timed ones fade by k,
// which runs from 1 at `youngest` 0 down to 0; a newly emitted particle lowers `youngest` and so
// starts the fade again.
void DrawBurst(const Pen& pen, const Look& look, eng::Vector2 at, float mirror, float youngest,
               float duration, bool emitting) {
    switch (look.burst) {
        case Burst::None:
            return;
        case Burst::Aura:
            // A steady light while the effect pours out.
            if (emitting)
                pen.Glow(at, 2.6f, WithAlpha(look.burstColor, 0.4f), 3, 20);
            return;
        case Burst::Flash: {
            // Gone once the youngest particle reaches 0.14; at 0.07, k is 0.5 and the star's outer
            // radius is 1.1 * 0.75 = 0.825 times the burst size.
            const float k = 1.0f - youngest / 0.14f;
            if (k <= 0)
                return;
            const float s = look.burstSize;
            pen.Glow(at, 1.3f * s * (0.6f + 0.4f * k), WithAlpha(look.burstColor, 0.7f * k), 2, 14);
            pen.Star(at, 1.1f * s * (0.5f + 0.5f * k), 0.28f * s, 6, youngest * 400.0f,
                     WithAlpha(look.burstColor, k));
            pen.Circle(at, 0.28f * s * k, WithAlpha(Hex(0xffffff), k), 8);
            return;
        }
        case Burst::Shield: {
            // Outlasts the effect's duration by 0.15; the 0.2 minimum also keeps the divisor above
            // zero.
            const float k = 1.0f - youngest / std::max(duration + 0.15f, 0.2f);
            if (k <= 0)
                return;
            // A 120 degree arc centred on the facing side: -60 to 60 facing right, 120 to 240
            // facing left. The centre sits 0.6 behind the emitter, which puts the outer edge 0.95
            // in front of it.
            const float from = mirror < 0 ? 120.0f : -60.0f;
            pen.Ring(at - eng::Vector2{0.6f * mirror, 0}, 1.25f, 1.55f,
                     WithAlpha(look.burstColor, 0.8f * k), from, from + 120.0f);
            pen.Ring(at - eng::Vector2{0.6f * mirror, 0}, 0.9f, 1.25f,
                     WithAlpha(look.burstColor, 0.3f * k), from, from + 120.0f);
            return;
        }
        case Burst::Slash: {
            const float k = 1.0f - youngest / 0.16f;
            if (k <= 0)
                return;
            const eng::Vector2 d{0.85f * mirror, 0.5f};
            // Both strokes thin out as well as fade, since k scales their width too.
            pen.Line(at - d * 1.6f, at + d * 1.6f, 0.22f * k, WithAlpha(look.burstColor, k));
            pen.Line(at - d * 1.2f, at + d * 1.2f, 0.5f * k, WithAlpha(Hex(0xb0c8ff), 0.45f * k));
            return;
        }
    }
}

}  // namespace

// The span views static storage and stays valid for the whole run.
std::span<const std::string_view> ParticleDrawer::KnownEffects() {
    return kIds;
}

bool ParticleDrawer::HasLook(std::string_view effectId) {
    return std::find(kIds.begin(), kIds.end(), effectId) != kIds.end();
}

// With no particles left nothing is drawn, not even the burst.
void ParticleDrawer::Draw(Painter& painter, const WorldView& view,
                          const eng::ParticleSystem& system) const {
    const auto particles = system.Particles();
    if (particles.empty())
        return;
    const Look& look = LookOf(system.effectId);
    const Pen pen(painter, view.WorldToScreen());
    float youngest = 1e9f;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const eng::ParticleState& p = particles[i];
        // Taken before the visibility test, so particles out of view still count and the burst's
        // timing does not depend on the camera.
        youngest = std::min(youngest, p.age);
        // The box is well over the particle's own size because halos and tails reach past it.
        if (!view.Overlaps(p.position.XY(), {p.size * 4, p.size * 4}))
            continue;
        DrawParticle(pen, look, p, i);
    }
    const eng::Transform& t = system.transform();
    // Facing comes from the effect's own scale (the fighter mirrors only where it sits).
    DrawBurst(pen, look, t.Position().XY(), t.localScale.x < 0 ? -1.0f : 1.0f, youngest,
              system.duration, system.IsEmitting());
}

}  // namespace render
