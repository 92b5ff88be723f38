// SceneRenderer: draws a platform world through its camera — sprites (the backdrop, the
// projectiles), skinned skeletons with their ghost trails, beams and circle powers, and
// particles — back to front.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "render/GhostTrails.h"
#include "render/Painter.h"
#include "render/ParticleDrawer.h"
#include "render/PowerDrawer.h"
#include "render/SkeletonDrawer.h"
#include "render/SpriteArt.h"
#include "render/WorldView.h"

namespace eng {
class Camera;
class GameObject;
class SkeletonAnimation;
class World;
}  // namespace eng

namespace render {

// What a frame drew, for tests and benchmarks.
struct SceneStats {
    int sprites = 0;
    int skeletons = 0;
    int ghosts = 0;
    int beams = 0;
    int circles = 0;
    int particleSystems = 0;
    int particles = 0;
};

// Order: by sprite sortingOrder (others count as 0), then further objects first (larger z),
// then skeletons, powers, sprites, particles, then hierarchy order. Objects under a UI Canvas
// belong to the UI and are left out. A sprite id without art draws nothing (logged once).
class SceneRenderer {
public:
    explicit SceneRenderer(SpriteArt& art) : art_(&art) {}

    // Clears to the camera's background colour and draws the world as `camera` sees it (null:
    // only a dark clear). `time`: seconds for animated art (the world's game time suits).
    void Draw(Painter& painter, eng::World& world, const eng::Camera* camera, double gameTime);

    const SceneStats& LastStats() const { return stats_; }
    // The view of the last frame drawn.
    const WorldView& LastView() const { return view_; }

private:
    enum class Kind { Skeleton, Beam, Circle, Sprite, Particles };
    struct Item {
        int order;
        float z;
        Kind kind;
        int sequence;
        const void* component;
    };

    void Collect(const eng::GameObject& object);
    bool CoversView(const Item& item) const;
    void DrawItem(Painter& painter, const Item& item, double gameTime);
    void DrawSkeleton(Painter& painter, const eng::SkeletonAnimation& anim, double gameTime);

    SpriteArt* art_;
    SkeletonDrawer skeletons_;
    GhostTrails ghosts_;
    ParticleDrawer particles_;
    PowerDrawer powers_;
    WorldView view_{{0, 0}, 5, 1280, 720};
    std::vector<Item> items_;
    std::vector<PartPose> parts_;
    SceneStats stats_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace render
