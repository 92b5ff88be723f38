/*
 * Keeps a list of timed poses per trail, keyed by the trail's address, and draws them as flat
 * shapes that fade with age. Update samples poses and marks the entry as seen, Draw only reads,
 * and EndFrame clears the mark and erases entries with nothing left to show.
 */
#include "render/GhostTrails.h"

#include <algorithm>

#include "game/combat/GhostTrail.h"

namespace render {

void GhostTrails::Update(const GhostTrail& trail, double gameTime, std::span<const PartPose> parts,
                         std::shared_ptr<const eng::SkeletonData> data) {
    Entry& e = entries_[&trail];
    // A later trail may reuse the same address, so a reference that does not match starts the
    // entry afresh.
    if (e.trail.Get() != &trail) {
        e = Entry{};
        e.trail = const_cast<GhostTrail*>(&trail);
    }
    e.seen = true;
    e.lifetime = std::max(trail.ghostLifetime, 0.0f);
    // Runs before the early returns below, so poses still expire while the trail is off.
    std::erase_if(e.poses, [&](const Pose& p) { return gameTime - p.time >= e.lifetime; });
    if (!trail.IsOn() || parts.empty())
        return;
    if (gameTime - e.lastSpawn < std::max(trail.spawnInterval, 1e-3f))
        return;
    e.lastSpawn = gameTime;
    if (data != e.data)
        e.data = std::move(data);
    e.poses.push_back({gameTime, {parts.begin(), parts.end()}});
}

int GhostTrails::Draw(Painter& painter, const eng::Affine2D& worldToScreen, SkeletonDrawer& drawer,
                      const GhostTrail& trail, double gameTime, Rgba tint) const {
    const auto it = entries_.find(&trail);
    if (it == entries_.end() || it->second.poses.empty())
        return 0;
    int drawn = 0;
    const Entry& e = it->second;
    for (const Pose& p : e.poses) {
        const float age = static_cast<float>(gameTime - p.time);
        if (e.lifetime <= 0 || age >= e.lifetime)
            continue;
        SkeletonStyle style;
        style.outline = false;
        style.flat = tint;
        // Fades linearly from 0.45 to 0: with a lifetime of 0.2 s, a pose 0.1 s old gets 0.225.
        style.alpha = 0.45f * (1.0f - age / e.lifetime);
        drawer.Draw(painter, worldToScreen, p.parts, style);
        ++drawn;
    }
    return drawn;
}

void GhostTrails::EndFrame(double gameTime) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        std::erase_if(e.poses, [&](const Pose& p) { return gameTime - p.time >= e.lifetime; });
        // While its trail exists, an entry that is no longer updated stays until its last pose has
        // expired.
        const bool gone = !e.trail || (!e.seen && e.poses.empty());
        e.seen = false;
        it = gone ? entries_.erase(it) : std::next(it);
    }
}

std::size_t GhostTrails::PoseCount() const {
    std::size_t n = 0;
    for (const auto& [trail, e] : entries_)
        n += e.poses.size();
    return n;
}

}  // namespace render
