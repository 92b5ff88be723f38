/*
 * Draws game UI sprites from simple shapes, choosing them by exact names or by words found in the
 * lower-cased sprite name. MatchUIArt only classifies a name; DrawUIArt classifies it again, draws
 * nothing for None, and otherwise tries the exact in-match and wheel sprites before a chain of
 * word tests. Drawing happens in a box of height 1 and width `aspect`, centred on the origin with
 * y up, which a scaled Pen maps back to the unit square. The lists used for matching and the
 * branches that draw are separate, so they must be changed together.
 */
#include "render/UIArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/text/AsciiCase.h"
#include "render/TextCache.h"
#include "render/Wordmark.h"

namespace render {
namespace {

using V = eng::Vector2;
constexpr float kPi = 3.14159265358979f;
constexpr Rgba kInk = Hex(0x141018);
constexpr Rgba kWhite = Hex(0xffffff);

// A plain, case-sensitive substring test, so callers pass names already in lower case. It ignores
// word boundaries, which is why the order of tests and the exclusion list below matter.
bool Has(const std::string& s, std::string_view word) {
    return s.find(word) != std::string::npos;
}

template <std::size_t N>
bool HasAny(const std::string& s, const std::array<std::string_view, N>& words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return Has(s, w); });
}

// --- glyphs: drawn in a square of side 1 centred on the origin, white on a dark rim ---

enum class Glyph {
    None,
    Close,
    Music,
    Sound,
    Pause,
    Play,
    Back,
    Gear,
    Home,
    Coin,
    Gem,
    Star,
    Lock,
    Heart,
    Attack,
    Shield,
    Bolt,
    Dash,
    Skill1,
    Skill2,
    Skill3,
    Flame,
    Clock,
    Plus,
};

// Returns the glyph of the first table word found in `s`, so table order is the priority, not the
// position in the name: "goldstar" gives Coin because "gold" is listed before "star". MatchUIArt
// also relies on the result, so a new word here widens what counts as UI art.
Glyph GlyphOf(const std::string& s) {
    struct Word {
        std::string_view word;
        Glyph glyph;
    };
    // Longer words first where one holds another ("clock" and "block" hold "lock").
    static constexpr std::array<Word, 36> kWords{{
        {"close", Glyph::Close},     {"exit", Glyph::Close},       {"music", Glyph::Music},
        {"sound", Glyph::Sound},     {"sfx", Glyph::Sound},        {"pause", Glyph::Pause},
        {"resume", Glyph::Play},     {"play", Glyph::Play},        {"back", Glyph::Back},
        {"arrow", Glyph::Back},      {"setting", Glyph::Gear},     {"gear", Glyph::Gear},
        {"home", Glyph::Home},       {"coin", Glyph::Coin},        {"gold", Glyph::Coin},
        {"ruby", Glyph::Gem},        {"gem", Glyph::Gem},          {"clock", Glyph::Clock},
        {"timer", Glyph::Clock},     {"block", Glyph::Shield},     {"defend", Glyph::Shield},
        {"shield", Glyph::Shield},   {"lock", Glyph::Lock},        {"heart", Glyph::Heart},
        {"attack", Glyph::Attack},   {"punch", Glyph::Attack},     {"charge", Glyph::Bolt},
        {"buffmana", Glyph::Bolt},   {"surf", Glyph::Dash},        {"dash", Glyph::Dash},
        {"skill1", Glyph::Skill1},   {"skill2", Glyph::Skill2},    {"skill3", Glyph::Skill3},
        {"transform", Glyph::Flame}, {"supersayan", Glyph::Flame}, {"star", Glyph::Star},
    }};
    // Words that hold a glyph's word without meaning it.
    static constexpr std::array<std::string_view, 8> kNotGlyphs{
        "background", "bar", "player", "display", "start", "panel", "frame", "bg"};
    for (const Word& w : kWords) {
        if (!Has(s, w.word))
            continue;
        // Only these three glyphs are filtered, as "background", "player" and "start" contain
        // their words. A filtered word is skipped without ending the search: "backgroundclock"
        // passes over "back" and still returns Clock, while "barback" finds nothing and stays free
        // to be drawn as a bar.
        if ((w.glyph == Glyph::Back || w.glyph == Glyph::Play || w.glyph == Glyph::Star) &&
            HasAny(s, kNotGlyphs))
            continue;
        return w.glyph;
    }
    if (Has(s, "plus"))
        return Glyph::Plus;
    return Glyph::None;
}

// Strokes with an ink rim under them, so glyphs read on light and dark buttons alike.
void InkLine(const Pen& p, V a, V b, float w, Rgba c) {
    // The whole rim goes down before any of the coloured stroke, so the ink end caps cannot cut
    // into it. The rim adds 0.04 on each side: a 0.13 stroke lies on 0.21 of ink.
    p.Line(a, b, w + 0.08f, kInk);
    p.Circle(a, (w + 0.08f) * 0.5f, kInk, 10);
    p.Circle(b, (w + 0.08f) * 0.5f, kInk, 10);
    p.Line(a, b, w, c);
    p.Circle(a, w * 0.5f, c, 10);
    p.Circle(b, w * 0.5f, c, 10);
}

void Slash(const Pen& p) {
    InkLine(p, {-0.32f, -0.32f}, {0.32f, 0.32f}, 0.09f, Hex(0xff5a4a));
}

// `off` matters to Music and Sound only. Shapes are painted back to front, so the order of calls
// inside a case is part of the picture. Polygon is used for outlines with inward corners (speaker,
// bolt, chevron, flame) and Convex for those without; a reshaped outline must keep to that split.
void DrawGlyph(const Pen& p, Glyph g, bool off) {
    const Rgba c = kWhite;
    switch (g) {
        case Glyph::None:
            break;
        case Glyph::Close:
            InkLine(p, {-0.24f, -0.24f}, {0.24f, 0.24f}, 0.13f, c);
            InkLine(p, {-0.24f, 0.24f}, {0.24f, -0.24f}, 0.13f, c);
            break;
        case Glyph::Music:
            p.Ellipse({-0.15f, -0.2f}, 0.15f, 0.11f, kInk, -20);
            p.Ellipse({-0.15f, -0.2f}, 0.11f, 0.08f, c, -20);
            InkLine(p, {-0.03f, -0.18f}, {-0.03f, 0.3f}, 0.06f, c);
            InkLine(p, {-0.03f, 0.3f}, {0.2f, 0.18f}, 0.06f, c);
            if (off)
                Slash(p);
            break;
        case Glyph::Sound: {
            const std::array<V, 6> speaker{{{-0.32f, -0.1f},
                                            {-0.15f, -0.1f},
                                            {0.02f, -0.26f},
                                            {0.02f, 0.26f},
                                            {-0.15f, 0.1f},
                                            {-0.32f, 0.1f}}};
            p.Polygon(speaker, c);
            // A muted speaker gets the slash instead of its waves, while Music keeps the whole
            // note and gets the slash on top.
            if (off) {
                Slash(p);
            } else {
                p.Ring({0.02f, 0}, 0.14f, 0.2f, c, -45, 45);
                p.Ring({0.02f, 0}, 0.26f, 0.32f, c, -45, 45);
            }
            break;
        }
        case Glyph::Pause:
            p.RoundRect(-0.22f, -0.26f, -0.06f, 0.26f, 0.03f, c);
            p.RoundRect(0.06f, -0.26f, 0.22f, 0.26f, 0.03f, c);
            break;
        case Glyph::Play: {
            const std::array<V, 3> tri{{{-0.16f, -0.26f}, {0.26f, 0}, {-0.16f, 0.26f}}};
            p.Convex(tri, c);
            break;
        }
        case Glyph::Back: {
            const std::array<V, 3> head{{{-0.3f, 0}, {-0.05f, 0.24f}, {-0.05f, -0.24f}}};
            p.Convex(head, c);
            p.Rect(-0.08f, -0.08f, 0.28f, 0.08f, c);
            break;
        }
        case Glyph::Gear:
            p.Star({0, 0}, 0.32f, 0.24f, 8, 0, c);
            p.Circle({0, 0}, 0.25f, c);
            p.Circle({0, 0}, 0.1f, kInk);
            break;
        case Glyph::Home: {
            const std::array<V, 3> roof{{{-0.32f, 0.02f}, {0, 0.3f}, {0.32f, 0.02f}}};
            p.Convex(roof, c);
            p.Rect(-0.22f, -0.28f, 0.22f, 0.04f, c);
            p.Rect(-0.06f, -0.28f, 0.06f, -0.06f, kInk);
            break;
        }
        case Glyph::Coin:
            p.Circle({0, 0}, 0.32f, Hex(0xb07a10));
            p.Circle({0, 0.02f}, 0.28f, Hex(0xffd54a));
            p.Ring({0, 0.02f}, 0.18f, 0.22f, Hex(0xe0a820));
            break;
        case Glyph::Gem: {
            const std::array<V, 5> gem{
                {{0, -0.32f}, {0.3f, 0.06f}, {0.18f, 0.24f}, {-0.18f, 0.24f}, {-0.3f, 0.06f}}};
            p.Convex(gem, Hex(0xe0284a));
            const std::array<V, 3> facet{{{0, -0.32f}, {0.12f, 0.06f}, {-0.12f, 0.06f}}};
            p.Convex(facet, Hex(0xff7a90));
            break;
        }
        case Glyph::Star:
            p.Star({0, 0}, 0.34f, 0.15f, 5, 0, Hex(0xffd54a));
            break;
        case Glyph::Lock:
            // The upper half ring is the shackle. The two legs take its radii, 0.12 and 0.19, as
            // their x range and run from its centre height of 0.08 down to 0.02, below the body's
            // top at 0.04, so no gap shows.
            p.Ring({0, 0.08f}, 0.12f, 0.19f, c, 0, 180);
            p.Rect(-0.19f, 0.02f, -0.12f, 0.08f, c);
            p.Rect(0.12f, 0.02f, 0.19f, 0.08f, c);
            p.RoundRect(-0.25f, -0.28f, 0.25f, 0.04f, 0.04f, c);
            p.Circle({0, -0.12f}, 0.05f, kInk);
            break;
        case Glyph::Heart:
            p.Circle({-0.13f, 0.08f}, 0.15f, Hex(0xff4a5a));
            p.Circle({0.13f, 0.08f}, 0.15f, Hex(0xff4a5a));
            {
                const std::array<V, 3> tip{{{-0.27f, 0.04f}, {0.27f, 0.04f}, {0, -0.3f}}};
                p.Convex(tip, Hex(0xff4a5a));
            }
            break;
        case Glyph::Attack:
            // A fist: knuckles over a palm, thumb across.
            p.RoundRect(-0.24f, -0.26f, 0.22f, 0.1f, 0.1f, c);
            for (int i = 0; i < 4; ++i) {
                const float x = -0.18f + 0.12f * static_cast<float>(i);
                p.Circle({x, 0.12f}, 0.08f, c);
                p.Line({x + 0.06f, 0.02f}, {x + 0.06f, 0.16f}, 0.025f, kInk);
            }
            p.RoundRect(-0.26f, -0.1f, 0.04f, 0.0f, 0.05f, Hex(0xd8d8e0));
            p.Star({0.24f, 0.22f}, 0.12f, 0.05f, 5, 12, Hex(0xffd54a));
            break;
        case Glyph::Shield: {
            const std::array<V, 6> shield{{{0, -0.32f},
                                           {0.26f, -0.1f},
                                           {0.27f, 0.22f},
                                           {0, 0.3f},
                                           {-0.27f, 0.22f},
                                           {-0.26f, -0.1f}}};
            p.Convex(shield, c);
            const std::array<V, 4> half{{{0, -0.24f}, {0.18f, -0.07f}, {0.19f, 0.17f}, {0, 0.22f}}};
            p.Convex(half, Hex(0x8fc4ff));
            break;
        }
        case Glyph::Bolt: {
            const std::array<V, 6> bolt{{{0.06f, 0.34f},
                                         {-0.2f, -0.02f},
                                         {-0.01f, -0.02f},
                                         {-0.08f, -0.34f},
                                         {0.2f, 0.06f},
                                         {0.01f, 0.06f}}};
            p.Polygon(bolt, Hex(0xffe04a));
            break;
        }
        case Glyph::Dash:
            for (int i = 0; i < 2; ++i) {
                const float x = -0.16f + 0.2f * static_cast<float>(i);
                const std::array<V, 6> chevron{{{x - 0.1f, 0.26f},
                                                {x + 0.04f, 0.26f},
                                                {x + 0.2f, 0},
                                                {x + 0.04f, -0.26f},
                                                {x - 0.1f, -0.26f},
                                                {x + 0.06f, 0}}};
                p.Polygon(chevron, c);
            }
            break;
        case Glyph::Skill1:
            p.Glow({0.02f, 0}, 0.3f, WithAlpha(Hex(0xffe27a), 0.8f), 2);
            p.Circle({0.06f, 0}, 0.15f, Hex(0xffe27a));
            p.Circle({0.08f, 0}, 0.08f, kWhite);
            p.Triangle({-0.32f, 0}, {-0.02f, 0.1f}, {-0.02f, -0.1f},
                       WithAlpha(Hex(0xffe27a), 0.8f));
            break;
        case Glyph::Skill2:
            p.Rect(-0.3f, -0.1f, 0.26f, 0.1f, Hex(0x8fd8ff));
            p.Rect(-0.3f, -0.04f, 0.26f, 0.04f, kWhite);
            p.Circle({-0.26f, 0}, 0.16f, Hex(0x8fd8ff));
            p.Circle({-0.26f, 0}, 0.08f, kWhite);
            break;
        case Glyph::Skill3:
            p.Glow({0, 0}, 0.36f, WithAlpha(Hex(0xbfe8ff), 0.8f), 3);
            p.Circle({0, 0}, 0.24f, Hex(0x8fd2ff));
            p.Circle({0.05f, 0.05f}, 0.12f, kWhite);
            break;
        case Glyph::Flame: {
            const std::array<V, 7> flame{{{0, 0.36f},
                                          {0.12f, 0.14f},
                                          {0.24f, 0.2f},
                                          {0.22f, -0.14f},
                                          {0, -0.3f},
                                          {-0.22f, -0.14f},
                                          {-0.2f, 0.12f}}};
            p.Polygon(flame, Hex(0xffa020));
            const std::array<V, 4> inner{
                {{0, 0.14f}, {0.12f, -0.1f}, {0, -0.22f}, {-0.12f, -0.1f}}};
            p.Convex(inner, Hex(0xfff0a0));
            break;
        }
        case Glyph::Clock:
            p.Circle({0, 0}, 0.3f, c);
            p.Ring({0, 0}, 0.24f, 0.3f, kInk);
            p.Line({0, 0}, {0, 0.18f}, 0.05f, kInk);
            p.Line({0, 0}, {0.13f, 0}, 0.05f, kInk);
            break;
        case Glyph::Plus:
            p.Rect(-0.26f, -0.07f, 0.26f, 0.07f, c);
            p.Rect(-0.07f, -0.26f, 0.07f, 0.26f, c);
            break;
    }
}

// Picks the first table colour whose word is found, or `fallback` if there is none. A match inside
// a longer word counts: "buttonshared" comes out red. A name with two colours takes the one listed
// first, so "redgreen" is green.
Rgba ColourWord(const std::string& s, Rgba fallback) {
    struct Named {
        std::string_view word;
        Rgba c;
    };
    static constexpr std::array<Named, 11> kColours{{
        {"green", Hex(0x3fbf4a)},
        {"red", Hex(0xe0443c)},
        {"blue", Hex(0x3a82e0)},
        {"yellow", Hex(0xf2c230)},
        {"orange", Hex(0xf08a24)},
        {"purple", Hex(0x8a4ad0)},
        {"pink", Hex(0xf06aa8)},
        {"cyan", Hex(0x3ac8e0)},
        {"grey", Hex(0x8a8a96)},
        {"gray", Hex(0x8a8a96)},
        {"white", Hex(0xf2f2f6)},
    }};
    for (const Named& n : kColours) {
        if (Has(s, n.word))
            return n.c;
    }
    return fallback;
}

// The box as drawn: x in [-a/2, a/2], y in [-1/2, 1/2], equal units.
struct Box {
    // Half width and half height. DrawUIArt sets hh to 0.5 and hw to aspect / 2, so a sprite four
    // times as wide as tall has hw = 2.
    float hw, hh;
};

// Paints ink, a darkened body, the body and a highlight over one another. A round button takes its
// radius from the smaller half extent, so in a wide box it is a centred circle with the sides left
// empty.
void Button(const Pen& p, Box b, Rgba body, bool round) {
    if (round) {
        const float r = std::min(b.hw, b.hh);
        p.Circle({0, 0}, r, kInk);
        // The offsets make a lip at the bottom only: both discs top out at 0.89r, but the dark one
        // ends at -0.97r and the body at -0.83r.
        p.Circle({0, -r * 0.04f}, r * 0.93f, Shade(body, -0.35f));
        p.Circle({0, r * 0.03f}, r * 0.86f, body);
        p.Ellipse({0, r * 0.38f}, r * 0.6f, r * 0.3f, WithAlpha(Shade(body, 0.55f), 0.8f));
        return;
    }
    const float r = std::min(b.hw, b.hh) * 0.45f;
    p.RoundRect(-b.hw, -b.hh, b.hw, b.hh, r, kInk);
    const float e = std::min(b.hw, b.hh) * 0.08f;
    p.RoundRect(-b.hw + e, -b.hh + e, b.hw - e, b.hh - e, r * 0.8f, Shade(body, -0.35f));
    // The same lip for the rectangle, from insetting the bottom by 2.2e instead of e. With hh =
    // 0.5 and a wider box, e is 0.04, so the dark strip runs from -0.46 to -0.412.
    p.RoundRect(-b.hw + e, -b.hh + e * 2.2f, b.hw - e, b.hh - e, r * 0.8f, body);
    p.RoundRect(-b.hw + e * 2.5f, 0.05f * b.hh, b.hw - e * 2.5f, b.hh - e * 2.2f, r * 0.5f,
                WithAlpha(Shade(body, 0.45f), 0.7f));
}

void Panel(const Pen& p, Box b) {
    const float r = std::min(b.hw, b.hh) * 0.12f;
    p.RoundRect(-b.hw, -b.hh, b.hw, b.hh, r, kInk);
    // Border widths come from the smaller half extent, so they are equal on all sides of a long
    // panel. If that is 0.5, e is 0.015: the blue rim starts at 0.485 and the dark face at 0.467.
    const float e = std::min(b.hw, b.hh) * 0.03f;
    p.RoundRect(-b.hw + e, -b.hh + e, b.hw - e, b.hh - e, r * 0.85f, Hex(0x6a7ab8));
    p.RoundRect(-b.hw + e * 2.2f, -b.hh + e * 2.2f, b.hw - e * 2.2f, b.hh - e * 2.2f, r * 0.7f,
                Hex(0x232a4a));
    p.VGradient(-b.hw + e * 3, b.hh * 0.55f, b.hw - e * 3, b.hh - e * 3, Hex(0x2e3762),
                Hex(0x3e4a82), 6);
}

// With `track` it draws the dark trough, otherwise the fill in greys. The trough's side margins
// are taken from hh, not hw, so they do not grow with the bar's length; the fill has no margins.
void Bar(const Pen& p, Box b, bool track) {
    if (track) {
        p.Rect(-b.hw, -b.hh, b.hw, b.hh, kInk);
        p.Rect(-b.hw + 0.06f * b.hh, -b.hh * 0.88f, b.hw - 0.06f * b.hh, b.hh * 0.88f,
               Hex(0x2a2438));
        return;
    }
    p.Rect(-b.hw, -b.hh, b.hw, b.hh, Hex(0xd8d8d8));
    p.Rect(-b.hw, b.hh * 0.15f, b.hw, b.hh * 0.7f, Hex(0xffffff));
    p.Rect(-b.hw, -b.hh, b.hw, -b.hh * 0.55f, Hex(0xa8a8a8));
}

void Glow(const Pen& p, Box b) {
    p.Ellipse({0, 0}, b.hw, b.hh, WithAlpha(kWhite, 0.25f));
    p.Ellipse({0, 0}, b.hw * 0.6f, b.hh * 0.6f, WithAlpha(kWhite, 0.35f));
    p.Ellipse({0, 0}, b.hw * 0.3f, b.hh * 0.3f, WithAlpha(kWhite, 0.6f));
}

void Joystick(const Pen& p, Box b, bool knob) {
    const float r = std::min(b.hw, b.hh);
    if (knob) {
        p.Circle({0, 0}, r, WithAlpha(kInk, 0.7f));
        p.Circle({0, 0}, r * 0.9f, Hex(0xe8ecf8, 220));
        p.Circle({0, r * 0.2f}, r * 0.55f, Hex(0xffffff, 200));
        return;
    }
    p.Circle({0, 0}, r, WithAlpha(kInk, 0.35f));
    p.Ring({0, 0}, r * 0.9f, r, Hex(0xffffff, 150));
    for (int i = 0; i < 4; ++i) {
        // One arrowhead per quarter turn: d points outwards and s is d turned 90 degrees. For i =
        // 1, d is (0, 1) and s is (-1, 0), giving a tip at (0, 0.82r) and a base at y = 0.66r,
        // inside the ring that begins at 0.9r.
        const float a = static_cast<float>(i) * kPi / 2;
        const V d{std::cos(a), std::sin(a)};
        const V s{-d.y, d.x};
        const std::array<V, 3> tri{
            {d * (r * 0.82f), d * (r * 0.66f) + s * (r * 0.1f), d * (r * 0.66f) - s * (r * 0.1f)}};
        p.Convex(tri, Hex(0xffffff, 170));
    }
}

// --- the in-match panel's own sprites ---

void LightStreak(const Pen& p, Box b, Rgba glow, Rgba core) {
    p.Ellipse({0, 0}, b.hw, b.hh, WithAlpha(glow, 0.35f));
    p.Ellipse({0, 0}, b.hw * 0.85f, b.hh * 0.55f, WithAlpha(glow, 0.7f));
    p.Ellipse({0, 0}, b.hw * 0.7f, b.hh * 0.22f, core);
}

void ActionButton(const Pen& p, Box b, Rgba body, Glyph glyph) {
    const float r = std::min(b.hw, b.hh);
    p.Circle({0, 0}, r, WithAlpha(kInk, 0.85f));
    p.Circle({0, 0}, r * 0.93f, Shade(body, -0.45f));
    p.Circle({0, r * 0.02f}, r * 0.86f, body);
    p.Ellipse({0, r * 0.42f}, r * 0.58f, r * 0.3f, WithAlpha(Shade(body, 0.6f), 0.55f));
    p.Ring({0, 0}, r * 0.86f, r * 0.93f, WithAlpha(Shade(body, 0.5f), 0.8f));
    // Glyphs are drawn in a unit square, so this scale gives them a side of 1.25r. The attack
    // glyph's small star reaches farthest, about 0.45 from the centre, which becomes 0.56r and
    // stays on the body.
    DrawGlyph(p.Through(eng::Affine2D::FromTRS(0, 0, 0, r * 1.25f, r * 1.25f)), glyph, false);
}

void AvatarFrame(const Pen& p, Box b) {
    // Four filled plates, each covering the middle of the one before, so only their edges remain
    // as rims. The insets are fractions of each half extent, so the rims are even only in a square
    // box. The centre is filled too: a portrait has to be drawn afterwards.
    const float r = std::min(b.hw, b.hh) * 0.24f;
    p.RoundRect(-b.hw, -b.hh, b.hw, b.hh, r, kInk);
    p.RoundRect(-b.hw * 0.97f, -b.hh * 0.97f, b.hw * 0.97f, b.hh * 0.97f, r * 0.9f, Hex(0xe0b040));
    p.RoundRect(-b.hw * 0.9f, -b.hh * 0.9f, b.hw * 0.9f, b.hh * 0.9f, r * 0.7f, Hex(0x7a5410));
    p.RoundRect(-b.hw * 0.86f, -b.hh * 0.86f, b.hw * 0.86f, b.hh * 0.86f, r * 0.6f, Hex(0x1c1a2a));
}

void BarFill(const Pen& p, Box b, Rgba body) {
    // Bands of one colour's shades. Reading up in units of hh: dark from -1 to -0.45, body to 0.2,
    // light to 0.62, a white gloss to 0.8, then body again. They run the full width, so every
    // vertical slice looks the same.
    p.Rect(-b.hw, -b.hh, b.hw, b.hh, Shade(body, -0.3f));
    p.Rect(-b.hw, -b.hh * 0.45f, b.hw, b.hh, body);
    p.Rect(-b.hw, b.hh * 0.2f, b.hw, b.hh * 0.62f, Shade(body, 0.4f));
    p.Rect(-b.hw, b.hh * 0.62f, b.hw, b.hh * 0.8f, WithAlpha(Hex(0xffffff), 0.55f));
}

void BarTrack(const Pen& p, Box b) {
    p.Rect(-b.hw, -b.hh, b.hw, b.hh, kInk);
    p.Rect(-b.hw + b.hh * 0.12f, -b.hh * 0.76f, b.hw - b.hh * 0.12f, b.hh * 0.76f, Hex(0x3a1e28));
    p.Rect(-b.hw + b.hh * 0.12f, -b.hh * 0.76f, b.hw - b.hh * 0.12f, -b.hh * 0.2f, Hex(0x2a1520));
}

void ClockFrame(const Pen& p, Box b) {
    const float r = std::min(b.hw, b.hh) * 0.35f;
    p.RoundRect(-b.hw, -b.hh, b.hw, b.hh, r, kInk);
    p.RoundRect(-b.hw * 0.96f, -b.hh * 0.92f, b.hw * 0.96f, b.hh * 0.92f, r * 0.85f, Hex(0xe0b040));
    p.RoundRect(-b.hw * 0.9f, -b.hh * 0.8f, b.hw * 0.9f, b.hh * 0.8f, r * 0.7f, Hex(0x1c1a2a));
    p.VGradient(-b.hw * 0.82f, 0, b.hw * 0.82f, b.hh * 0.7f, Hex(0x1c1a2a), Hex(0x2e2a48));
}

void SuperLight(const Pen& p, Box b, Rgba c) {
    const float r = std::min(b.hw, b.hh);
    // The rotation is worked out from the pen's time on each call, so no angle has to be stored.
    // The glow goes through `p`, as a round shape needs no turning.
    const Pen spun = p.Through(eng::Affine2D::FromTRS(0, 0, p.Time() * 40.0f, 1, 1));
    spun.Star({0, 0}, r, r * 0.35f, 12, 0, WithAlpha(c, 0.45f));
    // Twelve points stand 30 degrees apart, so an offset of 15 places the inner star's points in
    // the gaps of the outer one.
    spun.Star({0, 0}, r * 0.8f, r * 0.3f, 12, 15, WithAlpha(Shade(c, 0.4f), 0.55f));
    p.Glow({0, 0}, r * 0.7f, WithAlpha(Shade(c, 0.6f), 0.8f), 3);
}

void Danger(const Pen& p, Box b) {
    const float r = std::min(b.hw, b.hh);
    const std::array<V, 3> outer{
        {{0, r * 0.95f}, {r * 0.95f, -r * 0.75f}, {-r * 0.95f, -r * 0.75f}}};
    p.Convex(outer, kInk);
    const std::array<V, 3> body{{{0, r * 0.78f}, {r * 0.8f, -r * 0.66f}, {-r * 0.8f, -r * 0.66f}}};
    p.Convex(body, Hex(0xe8302a));
    const std::array<V, 3> inner{
        {{0, r * 0.5f}, {r * 0.55f, -r * 0.52f}, {-r * 0.55f, -r * 0.52f}}};
    p.Convex(inner, Hex(0xffd23a));
    p.RoundRect(-r * 0.07f, -r * 0.2f, r * 0.07f, r * 0.32f, r * 0.05f, kInk);
    p.Circle({0, -r * 0.36f}, r * 0.08f, kInk);
}

void Hand(const Pen& p, Box b) {
    const float r = std::min(b.hw, b.hh);
    const Pen h = p.Through(eng::Affine2D::FromTRS(0, 0, -15, r, r));
    // Finger and palm are both inked before either is painted white. Finishing the finger first
    // would let the palm's ink, which reaches up to 0.25, run across it.
    h.RoundRect(-0.12f, -0.05f, 0.12f, 0.9f, 0.12f, kInk);
    h.RoundRect(-0.45f, -0.85f, 0.45f, 0.25f, 0.25f, kInk);
    h.RoundRect(-0.08f, 0.0f, 0.08f, 0.85f, 0.08f, kWhite);
    h.RoundRect(-0.4f, -0.8f, 0.4f, 0.2f, 0.22f, kWhite);
    for (int i = 0; i < 3; ++i)
        h.Line({-0.3f + 0.2f * static_cast<float>(i) + 0.1f, 0.18f},
               {-0.3f + 0.2f * static_cast<float>(i) + 0.1f, -0.05f}, 0.03f, Hex(0xb0b0c0));
}

void TutorialBox(const Pen& p, Box b) {
    const float r = std::min(b.hw, b.hh) * 0.25f;
    // The insets are fractions of hw and hh separately: with hw = 2 and hh = 0.5 the ink rim is
    // 0.04 at the sides and 0.03 at top and bottom. The face's alpha of 235 mixes with the blue
    // plate under it, not with the screen behind.
    p.RoundRect(-b.hw, -b.hh, b.hw, b.hh, r, kInk);
    p.RoundRect(-b.hw * 0.98f, -b.hh * 0.94f, b.hw * 0.98f, b.hh * 0.94f, r * 0.9f, Hex(0x3a82e0));
    p.RoundRect(-b.hw * 0.95f, -b.hh * 0.86f, b.hw * 0.95f, b.hh * 0.86f, r * 0.8f,
                Hex(0x141a34, 235));
}

// Words.
struct Word {
    std::string_view word;
    WordmarkStyle style;
};

constexpr WordmarkStyle kGold{Hex(0xfff2a0), Hex(0xffa020), kInk, 0.07f};
constexpr WordmarkStyle kRed{Hex(0xffd050), Hex(0xe8302a), kInk, 0.07f};
constexpr WordmarkStyle kCyan{Hex(0xe0fbff), Hex(0x3ac8f0), kInk, 0.07f};
constexpr WordmarkStyle kWhiteWord{Hex(0xffffff), Hex(0xffffff), {0, 0, 0, 0}, 0};
constexpr WordmarkStyle kBlackWord{kInk, kInk, kInk, 0.12f};

void BlankWordPlate(const Pen& p, Box b) {
    p.RoundRect(-b.hw, -b.hh, b.hw, b.hh, std::min(b.hw, b.hh) * 0.2f, Hex(0x1c1a2a, 220));
    p.RoundRect(-b.hw * 0.8f, -b.hh * 0.2f, b.hw * 0.8f, b.hh * 0.2f, b.hh * 0.2f, Hex(0xffd23a));
}

// Draws `word` in a box that may be wider than the sprite, so that two sprites can each hold half
// of it. Without a TextCache the same blank plate is drawn for every word.
void Words(const Pen& p, Box b, TextCache* text, std::string_view word, const WordmarkStyle& style,
           float left = -0.5f, float right = 0.5f) {
    if (!text) {
        BlankWordPlate(p, b);
        return;
    }
    // [left, right] of the word's own box, in units of this box's width.
    const float w = b.hw * 2;
    // For -0.5 to 1.5 and w = 2 the word's box starts at -1 and is 4 wide, so this sprite covers
    // its left half; -1.5 to 0.5 starts at -3 and leaves the right half here. The last argument is
    // the sprite's own box.
    DrawWordmark(*text, p, word, {left * w, -b.hh, (right - left) * w, b.hh * 2}, style,
                 eng::ui::Rect{-b.hw, -b.hh, w, b.hh * 2});
}

// Draws one of the exactly named in-match sprites and returns true, or draws nothing and returns
// false so that DrawUIArt can go on to its other rules. A new name must also be added to IsHudArt;
// otherwise MatchUIArt may report None, and DrawUIArt returns before reaching this function.
bool DrawHudArt(const std::string& s, const Pen& p, Box b, TextCache* text) {
    struct Button {
        std::string_view name;
        Rgba body;
        Glyph glyph;
    };
    static constexpr std::array<Button, 9> kButtons{{
        {"button/attack", Hex(0xe8503a), Glyph::Attack},
        {"button/block", Hex(0x4a86d8), Glyph::Shield},
        {"button/charge", Hex(0xe8b030), Glyph::Bolt},
        {"button/surf", Hex(0x38b8c8), Glyph::Dash},
        {"button/skill1", Hex(0xf0a030), Glyph::Skill1},
        {"button/skill2", Hex(0x3a7ae0), Glyph::Skill2},
        {"button/skill3", Hex(0x8a5ae0), Glyph::Skill3},
        {"button/transform", Hex(0xf0c030), Glyph::Flame},
        {"button/pause", Hex(0x6a6a80), Glyph::Pause},
    }};
    for (const Button& button : kButtons) {
        if (s == button.name) {
            ActionButton(p, b, button.body, button.glyph);
            return true;
        }
    }
    // Seven characters are the six of "digit/" plus one digit, so "digit/7" draws "7" and
    // "digit/12" is not taken. The cast is needed because isdigit is undefined for negative char
    // values.
    if (s.size() == 7 && s.rfind("digit/", 0) == 0 &&
        std::isdigit(static_cast<unsigned char>(s[6]))) {
        Words(p, b, text, s.substr(6), kGold);
    } else if (s == "avatar/frame") {
        AvatarFrame(p, b);
    } else if (s == "bar/frame") {
        BarTrack(p, b);
    } else if (s == "bar/health") {
        BarFill(p, b, Hex(0x8ad83a));
    } else if (s == "bar/mana") {
        BarFill(p, b, Hex(0x3a9ef0));
    } else if (s == "clock/frame") {
        ClockFrame(p, b);
    } else if (s == "intro/bluelight") {
        LightStreak(p, b, Hex(0x3a9ef0), Hex(0xe0f6ff));
    } else if (s == "ko/lightline") {
        LightStreak(p, b, Hex(0xffd050), Hex(0xffffff));
    } else if (s == "intro/ready") {
        Words(p, b, text, "READY", kGold);
    } else if (s == "intro/readywhite") {
        Words(p, b, text, "READY", kWhiteWord);
    } else if (s == "intro/fightleft") {
        Words(p, b, text, "FIGHT!", kRed, -0.5f, 1.5f);
    } else if (s == "intro/fightright") {
        Words(p, b, text, "FIGHT!", kRed, -1.5f, 0.5f);
    } else if (s == "intro/fightwhite") {
        Words(p, b, text, "FIGHT!", kWhiteWord);
    } else if (s == "ko/k" || s == "ko/o") {
        Words(p, b, text, s == "ko/k" ? "K" : "O", kRed);
    } else if (s == "ko/kblack" || s == "ko/oblack") {
        Words(p, b, text, s == "ko/kblack" ? "K" : "O", kBlackWord);
    } else if (s == "ko/kwhite" || s == "ko/owhite") {
        Words(p, b, text, s == "ko/kwhite" ? "K" : "O", kWhiteWord);
    } else if (s == "ko/dot" || s == "ko/dotblack" || s == "ko/dotwhite") {
        const float r = std::min(b.hw, b.hh);
        const Rgba c = s == "ko/dot" ? Hex(0xffc030) : s == "ko/dotwhite" ? kWhite : kInk;
        // The three dots line up when laid over one another: black covers 0.85r, white 0.7r, and
        // the coloured one has both, a 0.7r face on a 0.85r ink rim.
        if (s == "ko/dot")
            p.Circle({0, 0}, r * 0.85f, kInk);
        p.Circle({0, 0}, r * (s == "ko/dotblack" ? 0.85f : 0.7f), c);
    } else if (s == "sign/danger") {
        Danger(p, b);
    } else if (s == "sign/stage") {
        Words(p, b, text, "STAGE", kCyan);
    } else if (s == "sign/stageclear") {
        Words(p, b, text, "STAGE CLEAR", kGold);
    } else if (s == "sign/timesup") {
        Words(p, b, text, "TIME UP", kRed);
    } else if (s.rfind("superlight/", 0) == 0) {
        const Rgba c = Has(s, "polo")    ? Hex(0x7cff6b)
                       : Has(s, "cyras") ? Hex(0xff8cc0)
                                         : Hex(0xffe066);
        SuperLight(p, b, c);
    } else if (s == "tutorial/box") {
        TutorialBox(p, b);
    } else if (s == "tutorial/hand") {
        Hand(p, b);
    } else if (s == "tutorial/hole") {
        const float r = std::min(b.hw, b.hh);
        p.Ring({0, 0}, r * 0.86f, r, Hex(0xffd23a));
        p.Ring({0, 0}, r * 0.78f, r * 0.86f, WithAlpha(Hex(0xffd23a), 0.4f));
    } else {
        return false;
    }
    return true;
}

// The lucky wheel: eight wedges centred every 45 degrees counter-clockwise from the top, where
// the pointer stands, so slot i's label sits on wedge i.
bool DrawWheelArt(const std::string& s, const Pen& p, Box b) {
    const float r = std::min(b.hw, b.hh);
    if (s == "luckyspin/wheel") {
        static constexpr std::array<Rgba, 4> kWedges{Hex(0xe0443c), Hex(0xf2c230), Hex(0x3a82e0),
                                                     Hex(0x3fbf4a)};
        p.Circle({0, 0}, r, kInk, 72);
        p.Circle({0, 0}, r * 0.96f, Hex(0xffd54a), 72);
        for (int i = 0; i < 8; ++i) {
            // Wedge 0 is centred on 90 degrees and covers 67.5 to 112.5; wedge 2 is centred on
            // 180, to the left. Colours repeat after four, so opposite wedges match.
            const float centre = 90.0f + 45.0f * static_cast<float>(i);
            p.Ring({0, 0}, 0, r * 0.9f, kWedges[static_cast<std::size_t>(i % 4)], centre - 22.5f,
                   centre + 22.5f);
        }
        for (int i = 0; i < 8; ++i) {
            // Adding 22.5 puts each spoke on the border between two wedges: the first is at 112.5
            // degrees, between wedges 0 and 1. The spokes have their own pass so that no later
            // wedge covers half of one.
            const float a = (90.0f + 45.0f * static_cast<float>(i) + 22.5f) * kPi / 180;
            p.Line({0, 0}, {std::cos(a) * r * 0.9f, std::sin(a) * r * 0.9f}, r * 0.02f, kWhite);
        }
        for (int i = 0; i < 16; ++i) {
            const float a = (22.5f * static_cast<float>(i)) * kPi / 180;
            // Centred at 0.93r with radius 0.022r, the studs reach from 0.908r to 0.952r and so
            // stay on the gold rim between 0.9r and 0.96r.
            p.Circle({std::cos(a) * r * 0.93f, std::sin(a) * r * 0.93f}, r * 0.022f, kWhite, 10);
        }
    } else if (s == "luckyspin/hub") {
        p.Circle({0, 0}, r, kInk, 40);
        p.Circle({0, 0}, r * 0.85f, Hex(0xffd54a), 40);
        p.Star({0, 0}, r * 0.6f, r * 0.28f, 5, 0, Hex(0xe0443c));
    } else if (s == "luckyspin/pointer") {
        const std::array<eng::Vector2, 3> outline{{{-b.hw, b.hh}, {b.hw, b.hh}, {0, -b.hh}}};
        p.Convex(outline, kInk);
        const std::array<eng::Vector2, 3> body{
            {{-b.hw * 0.78f, b.hh * 0.86f}, {b.hw * 0.78f, b.hh * 0.86f}, {0, -b.hh * 0.7f}}};
        p.Convex(body, Hex(0xffffff));
    } else {
        return false;
    }
    return true;
}

// Tells whether DrawHudArt has a sprite for this lower-case name, without needing a pen. The list
// and the two prefix rules repeat the tests made there and must be kept in step with them; the
// array's size has to grow with each new entry.
bool IsHudArt(const std::string& s) {
    static constexpr std::array<std::string_view, 38> kNames{"button/attack",
                                                             "button/block",
                                                             "button/charge",
                                                             "button/surf",
                                                             "button/skill1",
                                                             "button/skill2",
                                                             "button/skill3",
                                                             "button/transform",
                                                             "button/pause",
                                                             "avatar/frame",
                                                             "bar/frame",
                                                             "bar/health",
                                                             "bar/mana",
                                                             "clock/frame",
                                                             "intro/bluelight",
                                                             "ko/lightline",
                                                             "intro/ready",
                                                             "intro/readywhite",
                                                             "intro/fightleft",
                                                             "intro/fightright",
                                                             "intro/fightwhite",
                                                             "ko/k",
                                                             "ko/o",
                                                             "ko/kblack",
                                                             "ko/oblack",
                                                             "ko/kwhite",
                                                             "ko/owhite",
                                                             "ko/dot",
                                                             "ko/dotblack",
                                                             "ko/dotwhite",
                                                             "sign/danger",
                                                             "sign/stage",
                                                             "sign/stageclear",
                                                             "sign/timesup",
                                                             "tutorial/box",
                                                             "tutorial/hand",
                                                             "tutorial/hole",
                                                             "superlight/gokusayan"};
    if (std::find(kNames.begin(), kNames.end(), s) != kNames.end())
        return true;
    if (s.rfind("superlight/", 0) == 0)
        return true;
    return s.size() == 7 && s.rfind("digit/", 0) == 0 &&
           std::isdigit(static_cast<unsigned char>(s[6]));
}

}  // namespace

// Sorts a name without drawing, ignoring ASCII case. Exact covers the names listed here and in
// IsHudArt, plus everything under "luckyspin/"; Family means some known word was found. Exact is
// tested first, so "ButtonRed" is Exact while "ButtonBlue" is only Family.
UIArtMatch MatchUIArt(std::string_view name) {
    const std::string s = eng::ToLowerAscii(name);
    static constexpr std::array<std::string_view, 8> kExact{
        "buttongreen", "buttonred",    "iconclose",   "iconmusicoff",
        "iconmusicon", "iconsoundoff", "iconsoundon", "popupframe"};
    if (std::find(kExact.begin(), kExact.end(), s) != kExact.end() || IsHudArt(s) ||
        s.rfind("luckyspin/", 0) == 0)
        return UIArtMatch::Exact;
    // Each word here has a branch in DrawUIArt; one added without its own would end up as the dark
    // plate that closes that chain. GlyphOf is asked too, since a name such as "coin" holds no
    // family word but still has a picture.
    static constexpr std::array<std::string_view, 24> kFamilies{
        "button",   "icon", "frame", "panel", "popup",  "window", "board", "dialog",
        "bar",      "fill", "gauge", "glow",  "light",  "flash",  "dot",   "shine",
        "joystick", "knob", "stick", "ring",  "circle", "line",   "back",  "bg"};
    if (HasAny(s, kFamilies) || GlyphOf(s) != Glyph::None)
        return UIArtMatch::Family;
    return UIArtMatch::None;
}

// A pale plate with a darker strip along the bottom, needing neither a name nor a TextCache.
// DrawUIArt does not call it, so using it after a None is up to the caller. `aspect` must be above
// zero, as it is divided by just as given.
void DrawUIFallback(const Pen& pen, float aspect) {
    const Pen p = pen.Through(eng::Affine2D::FromTRS(0, 0, 0, 1 / aspect, 1));
    const float hw = aspect * 0.5f, hh = 0.5f;
    const float r = std::min(hw, hh) * 0.2f;
    p.RoundRect(-hw, -hh, hw, hh, r, Hex(0xf4f4f8));
    p.RoundRect(-hw, -hh, hw, -hh * 0.6f, r * 0.5f, Hex(0xc8c8d0));
}

// Draws into the pen's unit square and returns the same match as MatchUIArt. `aspect` is the
// sprite's width over its height. `text` may be null, which affects only the sprites that show
// words.
UIArtMatch DrawUIArt(std::string_view name, const Pen& pen, float aspect, TextCache* text) {
    const UIArtMatch match = MatchUIArt(name);
    if (match == UIArtMatch::None)
        return match;
    // Keeps 1 / aspect finite when a sprite has almost no width or height. Beyond the limits the
    // picture is stretched: a true ratio of 100 is drawn as 50 and comes out twice as wide.
    aspect = std::clamp(aspect, 0.02f, 50.0f);
    const std::string s = eng::ToLowerAscii(name);
    // Undoes the stretch of the unit square: with aspect 4 the box is 4 by 1, and scaling x by 1/4
    // fits it back into a width of 1, so circles drawn in the box look round on the sprite.
    const Pen p = pen.Through(eng::Affine2D::FromTRS(0, 0, 0, 1 / aspect, 1));
    const Box box{aspect * 0.5f, 0.5f};
    // Exact sprites go first, because their names can also contain family words: "bar/health"
    // would otherwise be caught by the "bar" test and drawn as the grey fill.
    if (DrawHudArt(s, p, box, text) || DrawWheelArt(s, p, box))
        return match;
    // Side of the largest square that fits the box: 1 for a wide sprite and the width for a narrow
    // one, so 0.5 at aspect 0.5. Scaling both axes by it keeps glyphs in proportion.
    const float square = std::min(aspect, 1.0f);
    const Pen glyphPen = p.Through(eng::Affine2D::FromTRS(0, 0, 0, square, square));
    const Glyph glyph = GlyphOf(s);
    const bool off = Has(s, "off") || Has(s, "mute");

    // The first test that fits decides, so the order here is the priority. "iconframe" is drawn as
    // an icon and not as a panel, and "panelbar" as a panel and not as a bar. Moving a branch
    // changes the look of names that hold words of both.
    if (Has(s, "joystick") || Has(s, "knob") || Has(s, "stick")) {
        Joystick(p, box, Has(s, "knob") || Has(s, "handle") || Has(s, "thumb"));
    } else if (Has(s, "button")) {
        // A known glyph makes a button round even if its name does not say so, but green and red
        // ones stay rectangular: "buttonclose" is a blue disc with a cross, "buttonplaygreen" a
        // green rounded rectangle with the play mark.
        const bool round = Has(s, "round") || Has(s, "circle") || glyph != Glyph::None;
        Button(p, box, ColourWord(s, Hex(0x3a82e0)), round && !Has(s, "green") && !Has(s, "red"));
        if (glyph != Glyph::None)
            DrawGlyph(glyphPen.Through(eng::Affine2D::FromTRS(0, 0, 0, 0.8f, 0.8f)), glyph, off);
    } else if (Has(s, "icon") || glyph != Glyph::None) {
        // An icon whose name holds no known glyph word becomes a star. The second half of the test
        // catches names such as "coin" that have a glyph but no "icon" in them.
        DrawGlyph(glyphPen, glyph == Glyph::None ? Glyph::Star : glyph, off);
    } else if (Has(s, "frame") || Has(s, "panel") || Has(s, "popup") || Has(s, "window") ||
               Has(s, "board") || Has(s, "dialog")) {
        Panel(p, box);
    } else if (Has(s, "bar") || Has(s, "fill") || Has(s, "gauge")) {
        Bar(p, box, Has(s, "back") || Has(s, "bg") || Has(s, "frame") || Has(s, "border"));
    } else if (Has(s, "glow") || Has(s, "light") || Has(s, "flash") || Has(s, "dot") ||
               Has(s, "shine")) {
        Glow(p, box);
    } else if (Has(s, "ring") || Has(s, "circle")) {
        const float r = std::min(box.hw, box.hh);
        p.Ring({0, 0}, r * 0.82f, r, kWhite);
    } else if (Has(s, "line")) {
        p.Ellipse({0, 0}, box.hw, box.hh * 0.6f, WithAlpha(kWhite, 0.4f));
        p.Ellipse({0, 0}, box.hw * 0.8f, box.hh * 0.25f, kWhite);
    } else {
        // "back" / "bg": a plain dark plate.
        p.RoundRect(-box.hw, -box.hh, box.hw, box.hh, std::min(box.hw, box.hh) * 0.1f,
                    Hex(0x1c1a2a, 220));
    }
    return match;
}

}  // namespace render
