/*
 * Fits a trigger box around the bounding box a slot currently shows, and disables it when there is
 * none. Awake finds or adds the collider, then looks for a skeleton if none was set; Sync resolves
 * the slot, reads its attachment and converts the corners into this object's frame. Early exits
 * from Sync go through Hide, so shown_ and the collider's enabled flag change together.
 */
#include "platform/animation/SkeletonHitArea.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/SameName.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace eng {

SkeletonAnimation* SkeletonHitArea::GetSkeletonAnimation() const {
    return skeleton_.Get();
}

void SkeletonHitArea::SetSkeletonAnimation(SkeletonAnimation* skeleton) {
    skeleton_ = skeleton;
    // An index found in the previous skeleton's data means nothing in the new one; any generation
    // other than 0 makes the next Sync look it up.
    resolvedGeneration_ = 0;
    if (skeleton) {
        skeleton->Register(*this);
    } else {
        Hide();
    }
}

void SkeletonHitArea::Awake() {
    BoxCollider2D* box = gameObject().GetComponent<BoxCollider2D>();
    if (!box)
        box = &gameObject().AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    collider_ = box;
    Hide();
    // Sync can only hide while there is no collider, so a skeleton assigned earlier is applied
    // now.
    if (!skeleton_) {
        if (SkeletonAnimation* s = SkeletonAnimation::FindAbove(transform()))
            SetSkeletonAnimation(s);
    } else if (SkeletonAnimation* s = skeleton_.Get()) {
        Sync(*s);
    }
}

void SkeletonHitArea::Hide() {
    shown_ = false;
    if (BoxCollider2D* box = collider_.Get())
        box->enabled = false;
}

void SkeletonHitArea::Sync(const SkeletonAnimation& owner) {
    const Skeleton* skeleton = owner.GetSkeleton();
    BoxCollider2D* box = collider_.Get();
    if (!skeleton || !box)
        return Hide();
    if (resolvedGeneration_ != owner.Generation() || !SameName(resolvedName_, slotName)) {
        // Stored before the lookup, so a missing slot is warned about once per generation or name,
        // not after every pose.
        resolvedGeneration_ = owner.Generation();
        resolvedName_ = slotName;
        slotIndex_ = skeleton->Data().SlotIndex(slotName);
        if (slotIndex_ < 0 && !slotName.empty()) {
            Log::Warning("SkeletonHitArea '{}': {} has no slot '{}'", gameObject().name,
                         skeleton->Data().Source(), slotName);
        }
    }
    if (slotIndex_ < 0)
        return Hide();
    const AttachmentData* a = skeleton->GetAttachment(slotIndex_);
    if (!a || !a->IsBoundingBox() || (!attachmentName.empty() && a->name != attachmentName))
        return Hide();

    // The box's corners in the world, then their bounds in this object's collider frame.
    const Affine2D frame = skeleton->AttachmentTransform(slotIndex_);
    const float hw = a->width / 2, hh = a->height / 2;
    const Vector2 corners[] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    Vector2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (Vector2 c : corners) {
        const Vector2 w = owner.SkeletonToWorld(frame.Apply(c));
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    const Vector3 at = transform().Position();
    const Vector3 s = transform().LossyScale();
    if (s.x == 0 || s.y == 0)
        return Hide();
    // The offset keeps the sign of the scale while the size drops it: world x from 2 to 4, seen
    // from 1 with scale -2, gives offset -1 and size 1.
    box->offset = {((lo.x + hi.x) / 2 - at.x) / s.x, ((lo.y + hi.y) / 2 - at.y) / s.y};
    box->size = {(hi.x - lo.x) / std::abs(s.x), (hi.y - lo.y) / std::abs(s.y)};
    box->enabled = true;
    shown_ = true;
}

}  // namespace eng
