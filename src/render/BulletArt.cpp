/*
 * Paints the projectiles, each by its own small function inside the pen's unit box, centred on the
 * origin. Shots with a direction fly towards +x, their tails reaching back to x = -0.5. Orb, Swirl
 * and Bolts supply the shared look, and the single functions mostly pick colours and sizes.
 * Movement is worked out from the pen's time alone, so no state is kept between frames. DrawBullet
 * finds the function by name in kBullets, the table that BulletNames is also built from.
 */
#include "render/BulletArt.h"

#include <array>
#include <cmath>

namespace render {
namespace {

using V = eng::Vector2;
constexpr float kPi = 3.14159265358979f;

// The common energy shot: a streak behind, a glow, a body, a white-hot core.
void Orb(const Pen& pen, Rgba glow, Rgba body, Rgba core, float r, float tail) {
    // Only the sign of tail matters: any positive value gives the same streak. It is painted first
    // so that glow and body cover its blunt end.
    if (tail > 0) {
        const std::array<V, 3> streak{{{r * 0.2f, r * 0.75f}, {-0.5f, 0}, {r * 0.2f, -r * 0.75f}}};
        pen.Convex(streak, WithAlpha(glow, 0.55f));
        // The inner streak ends halfway between the box's edge and the body: for r = 0.26 its tip
        // is at -0.38.
        const std::array<V, 3> inner{
            {{0, r * 0.45f}, {-0.5f + (0.5f - r) * 0.5f, 0}, {0, -r * 0.45f}}};
        pen.Convex(inner, WithAlpha(body, 0.8f));
    }
    pen.Glow({0, 0}, 0.5f, WithAlpha(glow, 0.75f), 3);
    pen.Circle({0, 0}, r, body);
    pen.Circle({r * 0.08f, 0}, r * 0.62f, core);
    pen.Circle({r * 0.3f, r * 0.3f}, r * 0.18f, WithAlpha(Hex(0xffffff), 0.9f));
}

// Arcs turning about the centre: the swirling balls.
void Swirl(const Pen& pen, Rgba c, float r, int arms, float speed) {
    // Angles are in degrees here, and a negative speed turns the swirl the other way.
    const float spin = pen.Time() * speed;
    for (int i = 0; i < arms; ++i) {
        const float from = spin + 360.0f * static_cast<float>(i) / static_cast<float>(arms);
        pen.Ring({0, 0}, r * 0.55f, r * 0.72f, c, from, from + 70);
        // The outer arc starts 40 degrees after the inner one and overlaps it by 30, so each arm
        // looks bent into a spiral.
        pen.Ring({0, 0}, r * 0.8f, r * 0.95f, WithAlpha(c, 0.7f), from + 40, from + 100);
    }
}

void Bolts(const Pen& pen, Rgba c, float r, int count) {
    const float t = pen.Time();
    for (int i = 0; i < count; ++i) {
        // Rounding the time down holds the bolts still for a twelfth of a time unit and then jumps
        // them by 0.9 radians, which reads as crackle rather than rotation.
        const float a = (static_cast<float>(i) / count) * 2 * kPi + std::floor(t * 12) * 0.9f;
        std::array<V, 4> pts;
        for (int k = 0; k < 4; ++k) {
            // Points move outwards at 0.3, 0.55, 0.8 and 1.05 of r while the angle swings from
            // side to side, giving the zigzag.
            const float rr = r * (0.3f + 0.25f * static_cast<float>(k));
            const float aa = a + ((k % 2) ? 0.35f : -0.2f);
            pts[static_cast<std::size_t>(k)] = {std::cos(aa) * rr, std::sin(aa) * rr};
        }
        pen.Polyline(pts, 0.05f, c);
    }
}

void SpiritCanon(const Pen& pen) {
    Orb(pen, Hex(0xffe27a), Hex(0xffcf3a), Hex(0xfff8d8), 0.26f, 1);
}

void Thunder(const Pen& pen) {
    Orb(pen, Hex(0x9aa8ff), Hex(0x6f7dff), Hex(0xeef0ff), 0.22f, 1);
    // Goes on after the orb so the bolts cross its face.
    Bolts(pen, Hex(0xffffff), 0.5f, 5);
}

void Grenade(const Pen& pen) {
    // All later shapes use the turned pen, so the grenade tumbles as one piece, by one and a half
    // turns per time unit.
    const Pen p = pen.Through(eng::Affine2D::FromTRS(0, 0, -pen.Time() * 540.0f, 1, 1));
    p.Ellipse({0, -0.04f}, 0.3f, 0.36f, Hex(0x141a10));
    p.Ellipse({0, -0.04f}, 0.26f, 0.32f, Hex(0x4b6b32));
    for (int i = -1; i <= 1; ++i)
        p.Rect(-0.26f, -0.04f + 0.13f * static_cast<float>(i) - 0.02f, 0.26f,
               -0.04f + 0.13f * static_cast<float>(i) + 0.02f, Hex(0x2e4520));
    p.Rect(-0.02f, -0.36f, 0.02f, 0.28f, Hex(0x2e4520));
    p.Rect(-0.12f, 0.26f, 0.12f, 0.4f, Hex(0x8d8f94));
    p.Rect(0.08f, 0.3f, 0.3f, 0.36f, Hex(0xb8bcc4));
    p.Ring({-0.16f, 0.38f}, 0.05f, 0.09f, Hex(0xd0d4da));
    p.Ellipse({-0.1f, 0.08f}, 0.06f, 0.1f, WithAlpha(Hex(0xffffff), 0.35f));
}

void SuperBall(const Pen& pen) {
    // A tail of 0 leaves out the streak; this ball is round from all sides.
    Orb(pen, Hex(0x8fd8ff), Hex(0x4aa8ff), Hex(0xd8f2ff), 0.34f, 0);
    // The ring is squashed to 0.35 of its height before it is turned, so it looks like a tilted
    // hoop tumbling round the ball.
    const float a = pen.Time() * 300.0f;
    pen.Through(eng::Affine2D::FromTRS(0, 0, a, 1, 0.35f))
        .Ring({0, 0}, 0.4f, 0.46f, WithAlpha(Hex(0xffffff), 0.8f));
}

void Rasengan(const Pen& pen) {
    pen.Glow({0, 0}, 0.5f, WithAlpha(Hex(0x8fd4ff), 0.7f), 3);
    pen.Circle({0, 0}, 0.36f, Hex(0x5ab8f0));
    Swirl(pen, Hex(0xe8f8ff), 0.36f, 3, -720);
    // Painted last to hide the middle of the swirl.
    pen.Circle({0, 0}, 0.13f, Hex(0xffffff));
}

void SakuraBall(const Pen& pen) {
    Orb(pen, Hex(0xffa8cc), Hex(0xff7eb6), Hex(0xffe6f0), 0.24f, 1);
    const float spin = pen.Time() * 200.0f;
    for (int i = 0; i < 5; ++i) {
        // cos and sin need radians, while Ellipse takes its angle in degrees, hence the conversion
        // back. The petal's long axis points away from the centre.
        const float a = (spin + 72.0f * static_cast<float>(i)) * kPi / 180.0f;
        pen.Ellipse({std::cos(a) * 0.36f, std::sin(a) * 0.36f}, 0.09f, 0.05f, Hex(0xffd2e4),
                    a * 180.0f / kPi);
    }
}

void CyrasBall(const Pen& pen) {
    pen.Glow({0, 0}, 0.5f, WithAlpha(Hex(0xe060b0), 0.75f), 3);
    pen.Circle({0, 0}, 0.3f, Hex(0x3a0c48));
    pen.Ring({0, 0}, 0.2f, 0.3f, Hex(0xd8409a));
    Swirl(pen, Hex(0xff9ad0), 0.3f, 2, 540);
    pen.Circle({0, 0}, 0.1f, Hex(0xffd0ea));
}

void SpiritBomb(const Pen& pen) {
    pen.Glow({0, 0}, 0.5f, WithAlpha(Hex(0xbfe8ff), 0.85f), 4);
    pen.Circle({0, 0}, 0.4f, Hex(0x8fd2ff));
    pen.Circle({0.02f, 0.02f}, 0.32f, Hex(0xb8e4ff));
    pen.Circle({0.05f, 0.05f}, 0.22f, Hex(0xe4f6ff));
    pen.Circle({0.13f, 0.15f}, 0.07f, Hex(0xffffff));
    // The outer radius swings between 0.41 and 0.47, so the ring stays inside the unit box.
    const float pulse = 0.44f + 0.03f * std::sin(pen.Time() * 9.0f);
    pen.Ring({0, 0}, pulse - 0.03f, pulse, WithAlpha(Hex(0xffffff), 0.6f));
}

void NatoBomb(const Pen& pen) {
    pen.Glow({0, 0}, 0.5f, WithAlpha(Hex(0xffb060), 0.75f), 3);
    pen.Circle({0, 0}, 0.37f, Hex(0xff8a2a));
    Swirl(pen, Hex(0xfff0d0), 0.37f, 4, -900);
    pen.Circle({0, 0}, 0.14f, Hex(0xffffff));
}

void FizeBall(const Pen& pen) {
    Orb(pen, Hex(0xa88cff), Hex(0x5ac2e8), Hex(0xe8fbff), 0.26f, 1);
    for (int i = 0; i < 4; ++i) {
        // Four stars a quarter turn apart, in radians; 0.38 plus the star's 0.09 keeps them inside
        // the box.
        const float a = pen.Time() * 4.0f + static_cast<float>(i) * kPi / 2;
        pen.Star({std::cos(a) * 0.38f, std::sin(a) * 0.38f}, 0.09f, 0.03f, 4, 0, Hex(0xffffff));
    }
}

void FireBall(const Pen& pen) {
    const float flick = 0.04f * std::sin(pen.Time() * 31.0f);
    // The notch at (-0.3, 0) forks the tail and makes the outline concave, so it needs Polygon
    // instead of Convex. The flicker moves the tips between 0.12 and 0.20 from the axis.
    const std::array<V, 5> outer{
        {{0.1f, 0.3f}, {-0.5f, 0.16f + flick}, {-0.3f, 0}, {-0.5f, -0.16f - flick}, {0.1f, -0.3f}}};
    pen.Polygon(outer, WithAlpha(Hex(0xff5a1a), 0.85f));
    const std::array<V, 3> inner{{{0.05f, 0.18f}, {-0.36f, 0}, {0.05f, -0.18f}}};
    pen.Convex(inner, Hex(0xffb040));
    pen.Glow({0.1f, 0}, 0.4f, WithAlpha(Hex(0xff9a40), 0.7f), 2);
    pen.Circle({0.1f, 0}, 0.25f, Hex(0xff6a1a));
    pen.Circle({0.14f, 0}, 0.15f, Hex(0xffe08a));
}

struct Entry {
    std::string_view name;
    void (*draw)(const Pen&);
};

// The size is written out: with fewer rows than 11, the rest would be filled with an empty name
// and a null function pointer.
constexpr std::array<Entry, 11> kBullets{{
    {"SpiritCanon", SpiritCanon},
    {"Thunder", Thunder},
    {"Grenade", Grenade},
    {"SuperBall", SuperBall},
    {"Rasengan", Rasengan},
    {"SakuraBall", SakuraBall},
    {"CyrasBall", CyrasBall},
    {"SpiritBomb", SpiritBomb},
    {"NatoBomb", NatoBomb},
    {"FizeBall", FizeBall},
    {"FireBall", FireBall},
}};

// Built from the table at compile time, so the reported names cannot drift from what DrawBullet
// accepts.
constexpr std::array<std::string_view, kBullets.size()> kNames = [] {
    std::array<std::string_view, kBullets.size()> names{};
    for (std::size_t i = 0; i < kBullets.size(); ++i)
        names[i] = kBullets[i].name;
    return names;
}();

}  // namespace

std::span<const std::string_view> BulletNames() {
    return kNames;
}

// Needs an exact name; on a miss it paints nothing and returns false.
bool DrawBullet(std::string_view name, const Pen& pen) {
    for (const Entry& e : kBullets) {
        if (e.name == name) {
            e.draw(pen);
            return true;
        }
    }
    return false;
}

}  // namespace render
