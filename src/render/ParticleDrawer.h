// ParticleDrawer: the look of every particle effect by its effectId — sparks, embers, shards,
// bolts, puffs, flames, orbs, speed lines, meteors — plus the flash or shield an effect shows at
// its emitter as it bursts.
#pragma once

#include <span>
#include <string_view>

#include "render/Painter.h"
#include "render/WorldView.h"

namespace eng {
class ParticleSystem;
}

namespace render {

class ParticleDrawer {
public:
    // The effect ids with a look of their own: every Particle kind, the dash trail "Surf", the
    // "Meteor" shower, and the projectiles' bursts and trails. Any other id draws as glowing
    // dots.
    static std::span<const std::string_view> KnownEffects();
    static bool HasLook(std::string_view effectId);

    // Draws the system's live particles (world space) through the view.
    void Draw(Painter& painter, const WorldView& view, const eng::ParticleSystem& system) const;
};

}  // namespace render
