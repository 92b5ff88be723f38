// SkeletonDrawer: draws a skinned skeleton's procedural attachments — palette colours, a dark
// silhouette outline so fighters read against any backdrop, glowing ki and auras — and the flat
// afterimages of the ghost trail.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/animation/Affine2D.h"
#include "platform/animation/AttachmentData.h"
#include "platform/math/Vector.h"
#include "render/Painter.h"
#include "render/Rgba.h"

namespace eng {
class Skeleton;
class Transform;
}  // namespace eng

namespace render {

// How a part is drawn, from its slot's name.
enum class PartRole {
    Body,    // outlined with the silhouette
    Under,   // drawn before the outline: the ground shadow, the aura
    Glow,    // ki in the hands: a soft halo and a bright core
    Detail,  // face and decoration: never outlined
};

// One attachment as the skeleton shows it this frame, placed in the world. The attachment
// pointer belongs to the skeleton's data, which must outlive the part.
struct PartPose {
    const eng::AttachmentData* attachment = nullptr;
    eng::Affine2D toWorld;
    Rgba color{};
    PartRole role = PartRole::Body;
};

struct SkeletonStyle {
    bool outline = true;
    // Every part in this colour instead of its own (the afterimages); Under parts are skipped.
    std::optional<Rgba> flat;
    float alpha = 1;
    float time = 0;  // seconds, for the auras' flicker
};

class SkeletonDrawer {
public:
    static constexpr Rgba kOutline = Hex(0x141018);

    // The placement of an object's skeleton space in the world: position, z rotation and lossy
    // scale of its transform (a negative x scale mirrors the figure).
    static eng::Affine2D SkeletonToWorld(const eng::Transform& transform);
    // Appends what `skeleton` shows, back to front; bounding boxes are left out.
    static void CollectParts(const eng::Skeleton& skeleton, const eng::Affine2D& skeletonToWorld,
                             std::vector<PartPose>& out);
    static PartRole RoleOf(std::string_view slotName);

    // Draws parts through `worldToScreen` (any 2D frame: the camera's view, or an avatar box).
    void Draw(Painter& painter, const eng::Affine2D& worldToScreen, std::span<const PartPose> parts,
              const SkeletonStyle& style = {});

private:
    // The outline of a part's shape in its own frame, grown by `grow` local units.
    void Outline(const eng::AttachmentData& a, float grow, int segments,
                 std::vector<eng::Vector2>& out) const;
    void FillPart(Painter& painter, const eng::Affine2D& toScreen, const eng::AttachmentData& a,
                  float growPx, Rgba color);

    std::vector<eng::Vector2> local_, screen_;
    float time_ = 0;
};

}  // namespace render
