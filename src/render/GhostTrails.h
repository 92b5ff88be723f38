// GhostTrails: the afterimages of fighters thrown back — recent poses kept while a fighter's
// GhostTrail is on and drawn as fading flat silhouettes behind it.
#pragma once

#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/animation/SkeletonData.h"
#include "platform/engine/Ref.h"
#include "render/Painter.h"
#include "render/SkeletonDrawer.h"

class GhostTrail;

namespace render {

// Render-side state: poses are sampled when frames are drawn, on the world's game time, every
// trail.spawnInterval seconds while the trail is on; each fades over trail.ghostLifetime. A pose
// keeps its skeleton data alive, so it never points into freed attachments.
class GhostTrails {
public:
    // Samples `parts` (the fighter as drawn now) when one is due, and drops expired poses.
    void Update(const GhostTrail& trail, double gameTime, std::span<const PartPose> parts,
                std::shared_ptr<const eng::SkeletonData> data);
    // The live afterimages of that trail, oldest (faintest) first, in `tint`; how many.
    int Draw(Painter& painter, const eng::Affine2D& worldToScreen, SkeletonDrawer& drawer,
             const GhostTrail& trail, double gameTime, Rgba tint) const;
    // Forgets trails that are gone, or were not updated since the last call and have nothing
    // left to show. Once per frame.
    void EndFrame(double gameTime);
    std::size_t PoseCount() const;

private:
    struct Pose {
        double time = 0;
        std::vector<PartPose> parts;
    };
    struct Entry {
        eng::Ref<GhostTrail> trail;
        std::shared_ptr<const eng::SkeletonData> data;
        std::vector<Pose> poses;
        double lastSpawn = -1e9;
        float lifetime = 0.2f;
        bool seen = false;
    };
    std::unordered_map<const GhostTrail*, Entry> entries_;
};

}  // namespace render
