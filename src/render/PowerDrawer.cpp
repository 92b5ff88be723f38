/*
 * Paints a fighter's beam or circle power straight from its collider, so the art grows exactly as
 * the hit area does. Both drawers skip work outside the view, then build the picture from
 * overlapping Pen shapes, see-through glow first and bright core last, since later shapes cover
 * earlier ones. Nothing is stored between frames: every pulse, streak and ripple is computed from
 * the time passed in, so equal inputs give an equal picture.
 */
#include "render/PowerDrawer.h"

#include <array>
#include <cmath>

#include "render/Pen.h"

namespace render {

// The first matching substring wins, so the order matters: "KamehaAsuka" and "LuffyKameha" both
// contain "Kameha" and must be tested before it. The match is case-sensitive, which is why
// "Kamekameha" needs its own test beside "Kameha".
PowerColors PowerColorsFor(std::string_view animation, Rgba accent) {
    const auto has = [&](std::string_view w) {
        return animation.find(w) != std::string_view::npos;
    };
    if (has("Heatdom"))
        return {Hex(0xff6a2a), Hex(0xff9a3a), Hex(0xfff0c0)};
    if (has("GreenLantern"))
        return {Hex(0x3aff6a), Hex(0x52e070), Hex(0xe0ffe6)};
    if (has("SpecialBeam"))
        return {Hex(0xc070ff), Hex(0xe0a0ff), Hex(0xfff0ff)};
    if (has("BadmanThunder"))
        return {Hex(0xffe040), Hex(0xfff080), Hex(0xffffff)};
    if (has("Deadpool"))
        return {Hex(0xff3040), Hex(0xff6a6a), Hex(0xffe0e0)};
    if (has("KamehaAsuka"))
        return {Hex(0xff70b0), Hex(0xff9ac8), Hex(0xfff0f6)};
    if (has("LuffyKameha"))
        return {Hex(0xffb030), Hex(0xffd070), Hex(0xfff8e0)};
    if (has("Kamekameha") || has("Kameha"))
        return {Hex(0x4ab0ff), Hex(0x8fd8ff), Hex(0xf0faff)};
    // Both shades move towards white: an accent channel of 100 gives 154 in the body and 232 in
    // the core.
    return {accent, Shade(accent, 0.35f), Shade(accent, 0.85f)};
}

void PowerDrawer::DrawBeam(Painter& painter, const WorldView& view, const eng::BoxCollider2D& box,
                           float facing, std::optional<eng::Vector2> hands,
                           const PowerColors& colors, float time) const {
    eng::Vector2 c = box.WorldCenter();
    const eng::Vector2 size = box.WorldSize();
    const float halfLen = std::fabs(size.x) * 0.5f;
    // A beam whose box is still almost flat keeps a visible thickness of 0.4 units.
    const float halfH = std::max(std::fabs(size.y) * 0.5f, 0.2f);
    if (!view.Overlaps(c, {halfLen + halfH * 2, halfH * 3}))
        return;
    const float dir = facing < 0 ? -1.0f : 1.0f;
    float back = c.x - dir * halfLen;
    const float front = c.x + dir * halfLen;
    // From the hands when they are behind the head of the beam (they hold it, the box hits).
    if (hands && (front - hands->x) * dir > 0) {
        // Only the back end and the height move to the hands; the front stays at the box's edge.
        // Facing left with the centre at 10 and half length 4, the front is 6, and hands at 15
        // pass the test as (6 - 15) * -1 = 9.
        back = hands->x;
        c.y = hands->y;
    }
    const Pen pen(painter, view.WorldToScreen(), {255, 255, 255, 255}, time);
    const float wobble = 1 + 0.08f * std::sin(time * 40.0f);
    // Facing left, back is greater than front, so the ends are sorted to keep x1 - x0 a positive
    // length.
    const float x0 = std::min(back, front), x1 = std::max(back, front);

    pen.Rect(x0, c.y - halfH * 1.5f * wobble, x1, c.y + halfH * 1.5f * wobble,
             WithAlpha(colors.glow, 0.35f));
    pen.Rect(x0, c.y - halfH * wobble, x1, c.y + halfH * wobble, WithAlpha(colors.body, 0.9f));
    pen.Rect(x0, c.y - halfH * 0.45f, x1, c.y + halfH * 0.45f, colors.core);
    // Streaks racing along it.
    for (int i = 0; i < 3; ++i) {
        // Three streaks run a third of a cycle apart, each crossing three times a second. At time
        // 0.5 their phases are 0.5, 0.83 and 0.17.
        const float phase = std::fmod(time * 3.0f + static_cast<float>(i) / 3.0f, 1.0f);
        const float sx = back + dir * (x1 - x0) * phase;
        const float y = c.y + halfH * 0.7f * (i == 1 ? -1.0f : 1.0f) * (i == 2 ? 0.2f : 1.0f);
        pen.Line({sx, y}, {sx - dir * std::min(3.0f, (x1 - x0) * 0.3f), y}, halfH * 0.15f,
                 WithAlpha(Hex(0xffffff), 0.7f));
    }
    // The muzzle at the hands and the ball at the head of the beam.
    // Small enough to leave the caster's body uncovered behind the hands.
    pen.Glow({back, c.y}, halfH * 1.5f, WithAlpha(colors.glow, 0.7f), 3);
    pen.Circle({back, c.y}, halfH * 0.9f, colors.core);
    const float headR = halfH * 1.9f * wobble;
    pen.Glow({front, c.y}, headR * 1.7f, WithAlpha(colors.glow, 0.75f), 3);
    pen.Circle({front, c.y}, headR, colors.body);
    pen.Circle({front, c.y}, headR * 0.65f, colors.core);
}

void PowerDrawer::DrawCircle(Painter& painter, const WorldView& view,
                             const eng::CircleCollider2D& circle, const PowerColors& colors,
                             float time) const {
    const eng::Vector2 c = circle.WorldCenter();
    const float r = std::fabs(circle.WorldRadius());
    if (r <= 0 || !view.Overlaps(c, {r, r}))
        return;
    const Pen pen(painter, view.WorldToScreen(), {255, 255, 255, 255}, time);
    // One see-through fill: a large circle is costly to blend in software.
    pen.Circle(c, r, WithAlpha(colors.glow, 0.25f));
    pen.Ring(c, r * 0.93f, r, WithAlpha(colors.core, 0.9f));
    for (int i = 0; i < 2; ++i) {
        // Two ripples, half a cycle apart, grow from the centre and fade as they near the rim.
        // With r = 2 and k = 0.8 the ring spans 1.52 to 1.6 at alpha 0.12.
        const float k = std::fmod(time * 1.6f + static_cast<float>(i) * 0.5f, 1.0f);
        pen.Ring(c, r * k * 0.95f, r * k, WithAlpha(colors.body, 0.6f * (1 - k)));
    }
    pen.Glow(c, r * 0.35f, WithAlpha(colors.core, 0.8f), 2);
}

}  // namespace render
