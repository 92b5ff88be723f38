// SkeletonHitArea: a trigger BoxCollider2D on its object that takes the size and place of the
// bounding-box attachment a slot shows, enabled exactly while the slot shows it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Ref.h"

namespace eng {

class SkeletonAnimation;

// Animations switch a hit area on by keying the slot's bounding box during the striking frames.
// The collider (added on Awake when the object has none) is axis-aligned like every collider:
// it covers the rotated box's bounds. Usually put on a bone follower of the slot's bone, but any
// object below the skeleton works. Updated by the skeleton after each pose.
class SkeletonHitArea : public Behaviour {
public:
    std::string slotName;
    // Only this bounding box counts; empty: any bounding box the slot shows.
    std::string attachmentName;

    // As SkeletonBoneFollower::SetSkeletonAnimation.
    void SetSkeletonAnimation(SkeletonAnimation* skeleton);
    SkeletonAnimation* GetSkeletonAnimation() const;  // null when following none
    // Null before Awake (or if the collider was destroyed).
    BoxCollider2D* Collider() const { return collider_.Get(); }
    // The slot shows the bounding box (the collider is enabled).
    bool IsShown() const { return shown_; }

protected:
    void Awake() override;

private:
    friend class SkeletonAnimation;
    void Sync(const SkeletonAnimation& skeleton);
    void Hide();

    Ref<SkeletonAnimation> skeleton_;
    Ref<BoxCollider2D> collider_;
    bool shown_ = false;
    int slotIndex_ = -1;
    std::uint64_t resolvedGeneration_ = 0;
    std::string resolvedName_;
};

}  // namespace eng
