// SkeletonBoneFollower: keeps its object on one bone of a SkeletonAnimation — world position,
// rotation and scale — every frame (e.g. the hands projectiles leave from).
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace eng {

class SkeletonAnimation;

// Moved by its skeleton after each pose, so it needs no Update of its own. Under a mirrored
// skeleton the rotation is mirrored too, so children of the follower land where the bone's
// frame puts them. A bone name the skeleton lacks leaves the object where it is (warned once per
// name).
class SkeletonBoneFollower : public Behaviour {
public:
    std::string boneName;
    bool followRotation = true;
    bool followScale = true;

    // Follow `skeleton` (null: stop). Without a call, Awake picks the nearest SkeletonAnimation
    // on this object or its parents.
    void SetSkeletonAnimation(SkeletonAnimation* skeleton);
    SkeletonAnimation* GetSkeletonAnimation() const;  // null when following none
    // The bone was found at the last move.
    bool IsFollowing() const { return boneIndex_ >= 0; }

protected:
    void Awake() override;

private:
    friend class SkeletonAnimation;
    void Sync(const SkeletonAnimation& skeleton);

    Ref<SkeletonAnimation> skeleton_;
    int boneIndex_ = -1;
    std::uint64_t resolvedGeneration_ = 0;
    std::string resolvedName_;
};

}  // namespace eng
