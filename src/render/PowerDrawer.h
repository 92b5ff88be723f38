// PowerDrawer: the fighters' beams and circle powers, drawn from their growing hit areas (the
// "KamekamehaHitbox" box and the "CirclePowerHitbox" circle) while those are switched on.
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Collider2D.h"
#include "render/Painter.h"
#include "render/Rgba.h"
#include "render/WorldView.h"

namespace render {

// The colours of a power: a glow, the body and the white-hot core.
struct PowerColors {
    Rgba glow, body, core;
};

// By the caster's skill animation ("Kamekameha", "Heatdom", "GreenLantern", ...); anything else
// takes the caster's accent colour.
PowerColors PowerColorsFor(std::string_view animation, Rgba accent);

class PowerDrawer {
public:
    // A beam runs from the caster's hands (`hands`, world; the box's near edge without them) to
    // the far edge of its box, as thick as the box, on the side the caster faces (`facing` +1 or
    // -1); a muzzle flare sits at the hands and a ball at the head.
    void DrawBeam(Painter& painter, const WorldView& view, const eng::BoxCollider2D& box,
                  float facing, std::optional<eng::Vector2> hands, const PowerColors& colors,
                  float time) const;
    // A circle power: a dome of light the size of the collider, edged by rippling rings.
    void DrawCircle(Painter& painter, const WorldView& view, const eng::CircleCollider2D& circle,
                    const PowerColors& colors, float time) const;
};

}  // namespace render
