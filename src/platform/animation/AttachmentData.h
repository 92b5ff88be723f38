// AttachmentData: a drawable shape (or a hit-area box) shown in a slot, as the skeleton data holds
// it.
#pragma once

#include <string>
#include <vector>

#include "platform/animation/Affine2D.h"
#include "platform/math/Vector.h"

namespace eng {

// Shapes are drawn procedurally by the renderer; BoundingBox is never drawn and marks a hit area.
enum class AttachmentKind { Box, Ellipse, Capsule, Polygon, BoundingBox };

// Geometry is in the attachment's own frame, centred on its origin: width × height for every kind
// but Polygon, which has `points`. The frame sits at (x, y) rotated by `rotation` degrees in the
// space of the slot's bone. A capsule rounds the ends of its longer side.
struct AttachmentData {
    std::string name;
    int nameId = -1;  // SkeletonData::AttachmentId(name)
    int slot = -1;
    AttachmentKind kind = AttachmentKind::Box;
    float width = 0, height = 0;
    float x = 0, y = 0, rotation = 0;
    std::vector<Vector2> points;
    // Drawn in `color` unless a palette key is set: then in the skeleton's palette colour of that
    // key, so one rig can be recoloured per hero. Unused by bounding boxes.
    Color color;
    std::string paletteKey;  // empty: use `color`
    int paletteIndex = -1;   // index of paletteKey in SkeletonData::Palette(), or -1

    bool IsBoundingBox() const { return kind == AttachmentKind::BoundingBox; }
    // Attachment frame → bone space.
    Affine2D LocalTransform() const { return Affine2D::FromTRS(x, y, rotation, 1, 1); }
};

// A look's proportion on one bone: what the bone carries is drawn scaled by `scale` in the
// bone's frame (x along the bone, y across it). The bone itself and its hit areas keep their size.
struct PartScale {
    int bone = -1;
    Vector2 scale{1, 1};
};

// A named set of attachments keyed by (slot, attachment name), and the part scales the skin
// draws with. Built by SkeletonData.
struct SkinData {
    std::string name;
    std::vector<AttachmentData> attachments;
    std::vector<std::vector<int>> bySlot;  // slot → indices into `attachments`
    std::vector<PartScale> scales;

    // Null when the skin has no attachment of that name for that slot.
    const AttachmentData* Find(int slot, int nameId) const {
        if (slot < 0 || slot >= static_cast<int>(bySlot.size()))
            return nullptr;
        for (int i : bySlot[slot]) {
            if (attachments[i].nameId == nameId)
                return &attachments[i];
        }
        return nullptr;
    }
};

}  // namespace eng
