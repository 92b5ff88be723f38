// Skeleton: one posed instance of a SkeletonData — bone transforms, the attachment each slot
// shows, the skin and the colour palette.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Affine2D.h"
#include "platform/animation/SkeletonData.h"
#include "platform/math/Vector.h"

namespace eng {

struct Bone {
    const BoneData* data = nullptr;
    BonePose local;  // the pose the animation state writes
    Affine2D world;  // skeleton space, valid after Skeleton::UpdateWorldTransform

    const std::string& Name() const { return data->name; }
    int Parent() const { return data->parent; }
    Vector2 WorldPosition() const { return {world.x, world.y}; }
    // Kept until the world matrix next changes: the arc tangent and the square roots are a
    // large part of a match's step, and many bones hold still between frames.
    float WorldRotation() const {
        if (!memo.rotationKnown) {
            memo.rotation = world.Rotation();
            memo.rotationKnown = true;
        }
        return memo.rotation;
    }
    float WorldScaleX() const {
        KnowScales();
        return memo.scaleX;
    }
    float WorldScaleY() const {
        KnowScales();
        return memo.scaleY;
    }

    // What UpdateWorldTransform and the readings above last worked out, and from what (compared
    // bit for bit, so a bone whose inputs did not change gets the very same results).
    struct Memo {
        float rotation = 0, scaleX = 1, scaleY = 1;
        bool rotationKnown = false, scalesKnown = false;
        bool worldKnown = false;
        bool worldChanged = false;  // in the last UpdateWorldTransform
        BonePose local;             // the local pose `world` was made from
        float localRotation = 0;    // the rotation `cos` and `sin` are of
        float cos = 1, sin = 0;
    };
    mutable Memo memo;

private:
    void KnowScales() const {
        if (!memo.scalesKnown) {
            memo.scaleX = world.ScaleX();
            memo.scaleY = world.ScaleY(memo.scaleX);
            memo.scalesKnown = true;
        }
    }
};

struct Slot {
    const SlotData* data = nullptr;
    int attachmentId = -1;                       // name id, -1 for none
    const AttachmentData* attachment = nullptr;  // through the skin; null: nothing shown
    bool offSetup = false;                       // listed in Skeleton::offSetup_

    const std::string& Name() const { return data->name; }
    int BoneIndex() const { return data->bone; }
};

// Skeleton space has the root bones' parent at the origin; the owning object's transform places
// it in the world, so a negative x scale mirrors the whole figure with no special code.
// Attachments resolve through the layers (newest first), the current skin, then the "default"
// skin. A new skeleton
// has no skin (only "default" shows) and is in its setup pose.
class Skeleton {
public:
    // `data` must not be null.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return data_; }

    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }
    // Null when absent.
    Bone* FindBone(std::string_view name);
    const Bone* FindBone(std::string_view name) const;
    Slot* FindSlot(std::string_view name);
    const Slot* FindSlot(std::string_view name) const;

    // False (logged, skin unchanged) when the data has no such skin. Slots re-resolve their
    // attachments; call SetSlotsToSetupPose to also show the setup attachments. Drops the layers.
    bool SetSkin(std::string_view name);
    // Lays a skin over the current one: its attachments win over the skin's and every layer
    // added before, so a look can be put together from parts (a build, a hat, a cape). False
    // (logged, nothing added) when the data has no such skin.
    bool AddSkin(std::string_view name);
    const SkinData* Skin() const { return skin_; }
    // The skins laid over Skin(), in the order they were added.
    const std::vector<const SkinData*>& Layers() const { return layers_; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Only the slots shown otherwise since the last call are reset (the rest are there).
    void SetSlotsToSetupPose();
    // World matrices from the local poses, parents first.
    void UpdateWorldTransform();

    // Shows `attachment` (empty: nothing) in the slot until an animation state next applies.
    // False (logged) for an unknown slot or an attachment no skin defines for it.
    bool SetAttachment(std::string_view slot, std::string_view attachment);
    // By attachment name id (-1: nothing); for the animation state.
    void SetSlotAttachment(int slot, int attachmentId);
    // What the slot shows, or null.
    const AttachmentData* GetAttachment(int slot) const { return slots_[slot].attachment; }
    // The attachment's frame in skeleton space: its bone's world matrix times its local offset.
    // Hit areas use this one.
    Affine2D AttachmentTransform(int slot) const;
    // Where the attachment is drawn: as AttachmentTransform with the part scales of the skin and
    // its layers applied in the bone's frame, so a look can be broad or slim while the bones,
    // and with them every hit area, stay as they are.
    Affine2D DrawTransform(int slot) const;

    // False (logged) when the data's palette has no such key.
    bool SetPaletteColor(std::string_view key, Color color);
    std::optional<Color> PaletteColor(std::string_view key) const;
    // The colour an attachment is drawn in: its palette colour here, or its own colour.
    Color AttachmentColor(const AttachmentData& attachment) const;

    // Slot indices, back to front.
    const std::vector<int>& DrawOrder() const { return drawOrder_; }

private:
    const AttachmentData* Resolve(int slot, int attachmentId) const;
    void ResolveSlots();
    void Show(Slot& slot, int attachmentId);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> offSetup_;  // slots not showing their setup attachment
    std::vector<int> drawOrder_;
    std::vector<Color> palette_;
    const SkinData* skin_ = nullptr;
    std::vector<const SkinData*> layers_;
    std::vector<Vector2> partScales_;  // per bone, from the skin and its layers
    const SkinData* defaultSkin_ = nullptr;
};

}  // namespace eng
