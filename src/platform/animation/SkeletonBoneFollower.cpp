/*
 * Places one object on one bone of the skeleton it follows. The skeleton is either set by a call
 * or found above the object in Awake, and following registers the object with it. That skeleton
 * then calls Sync, which looks the bone up by name when needed and writes the bone's pose into the
 * transform: directly when the object is a child of the skeleton's object, otherwise by way of
 * world space.
 */
#include "platform/animation/SkeletonBoneFollower.h"

#include "platform/animation/SameName.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace eng {

SkeletonAnimation* SkeletonBoneFollower::GetSkeletonAnimation() const {
    return skeleton_.Get();
}

void SkeletonBoneFollower::SetSkeletonAnimation(SkeletonAnimation* skeleton) {
    skeleton_ = skeleton;
    boneIndex_ = -1;
    // Generations count up from 0 with each rebuild, so 0 forces a fresh lookup at the next Sync.
    resolvedGeneration_ = 0;
    if (skeleton) {
        skeleton->Register(*this);
    }
}

void SkeletonBoneFollower::Awake() {
    if (!skeleton_) {
        if (SkeletonAnimation* s = SkeletonAnimation::FindAbove(transform()))
            SetSkeletonAnimation(s);
    }
}

void SkeletonBoneFollower::Sync(const SkeletonAnimation& owner) {
    const Skeleton* skeleton = owner.GetSkeleton();
    if (!skeleton)
        return;
    // The index is cached, so the name search runs only after a rebuild or a changed boneName; a
    // missing bone is therefore warned about again after a rebuild.
    if (resolvedGeneration_ != owner.Generation() || !SameName(resolvedName_, boneName)) {
        resolvedGeneration_ = owner.Generation();
        resolvedName_ = boneName;
        boneIndex_ = skeleton->Data().BoneIndex(boneName);
        if (boneIndex_ < 0 && !boneName.empty()) {
            Log::Warning("SkeletonBoneFollower '{}': {} has no bone '{}'", gameObject().name,
                         skeleton->Data().Source(), boneName);
        }
    }
    if (boneIndex_ < 0)
        return;
    const Bone& bone = skeleton->Bones()[boneIndex_];
    Transform& t = transform();
    const Transform& base = owner.transform();
    const Transform* parent = t.Parent();
    // The engine adds rotations and multiplies scales; under a mirror, R(-θ)·M == M·R(θ). Only
    // worked out for followers that turn: the arc tangent is a large part of a match's step.
    const auto rotation = [&] {
        return owner.syncedMirror_ ? -bone.WorldRotation() : bone.WorldRotation();
    };
    if (parent == &base) {
        // The usual case (SpawnBoneFollowers): skeleton space is the parent's local space.
        t.localPosition.x = bone.world.x;
        t.localPosition.y = bone.world.y;
        if (followRotation)
            t.localRotation = rotation();
        if (followScale) {
            t.localScale.x = bone.WorldScaleX();
            t.localScale.y = bone.WorldScaleY();
        }
        return;
    }
    const Vector2 at = owner.SkeletonToWorld(bone.WorldPosition());
    t.SetPosition({at.x, at.y, t.Position().z});
    // Takes the parent's rotation back out of the world angle: base 30, bone 20 and parent 10 give
    // 40, or 0 under a mirror.
    if (followRotation)
        t.localRotation = base.Rotation() + rotation() - (parent ? parent->Rotation() : 0.0f);
    if (followScale) {
        const Vector3 want = base.LossyScale().Scaled({bone.WorldScaleX(), bone.WorldScaleY(), 1});
        const Vector3 above = parent ? parent->LossyScale() : Vector3::One();
        // World scale 3 under a parent scaled 4 gives 0.75; a parent flattened to 0 gives 0
        // instead of a division by zero.
        t.localScale.x = above.x != 0 ? want.x / above.x : 0;
        t.localScale.y = above.y != 0 ? want.y / above.y : 0;
    }
}

}  // namespace eng
