// FightAspect: keeps a running fight framed when the window changes shape — the camera's aspect,
// the skill views' and follow camera's sizes, and the backdrop's scale follow the window.
#pragma once

namespace eng {
class World;
}

// The same adjustments the fight scene makes when it is built for a screen of `aspect`, made
// again on a live scene. Call between steps, after the scene's first frame. Does nothing (false)
// without a fight camera; a refused aspect (not finite, not above 0) is logged and ignored.
bool ApplyFightAspect(eng::World& world, float aspect);
