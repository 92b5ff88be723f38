// BulletArt: the projectiles' sprites ("Bullet/SpiritCanon", "Bullet/Thunder", ...) — energy
// orbs, bolts, bombs and a grenade, animated by time, facing +x in their box.
#pragma once

#include <span>
#include <string_view>

#include "render/Pen.h"

namespace render {

// Names after "Bullet/".
std::span<const std::string_view> BulletNames();
// Draws into the pen's unit box ([-0.5, 0.5] each way; the shot flies towards +x). False for an
// unknown name.
bool DrawBullet(std::string_view name, const Pen& pen);

}  // namespace render
