// BackdropArt: the four fight stages ("Backdrops/Dojo", "Canyon", "City", "Temple") drawn
// procedurally, mostly in flat bands and large opaque shapes that the software renderer fills fast.
#pragma once

#include <span>
#include <string_view>

#include "platform/math/Vector.h"
#include "render/Pen.h"

namespace render {

// A backdrop's size in world units. The fight scene centres it at y = 6 and the fighters stand
// at y = -6, so the art puts their floor 12 below its centre (on a 16:9 screen; other shapes
// scale the backdrop about its centre) with the far edge of the floor 4 units behind; it is
// drawn far wider and taller than the widest view.
inline constexpr eng::Vector2 kBackdropSize{160, 90};

// Stage names after "Backdrops/".
std::span<const std::string_view> BackdropNames();
// Draws into the pen's unit box ([-0.5, 0.5] each way). False for an unknown name.
bool DrawBackdrop(std::string_view name, const Pen& pen);

}  // namespace render
