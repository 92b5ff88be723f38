// SkeletonAnimation: the component that animates a skeleton on its object — it owns the Skeleton
// and its AnimationState, advances them each frame and drives bone followers and hit areas.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/animation/AnimationState.h"
#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonData.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

namespace eng {

class GameObject;
class SkeletonBoneFollower;
class SkeletonHitArea;

// Set up with SetSkeletonData then Initialize (Awake initialises on its own when data is set).
// Each Update: the state advances by the frame's game time × TimeScale (real time when
// UnscaledTime), its handlers run, the pose is applied, then the followers and hit areas are
// moved to it; LateUpdate moves them again when the object was turned round (or rotated) by a
// later Update, so they agree with the facing in the same frame.
//
// The object's transform places skeleton space: a negative x scale mirrors the figure.
// Destroying the component (or its object) ends every entry from OnDestroy, while the sibling
// components that handlers usually call are still alive.
class SkeletonAnimation : public Behaviour {
public:
    // Global speed of this skeleton: 0 freezes it in its pose — no events, no completion.
    float TimeScale = 1;
    // Menus: advance on real time, so the figure moves while the game is paused.
    bool UnscaledTime = false;

    ~SkeletonAnimation() override;

    // Takes effect at the next Initialize. May be null.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }
    // Builds the skeleton (setup pose, no skin) and points the state at the data. With
    // `overwrite` false an existing skeleton of the same data is kept; otherwise the tracks are
    // cleared (End fires) and everything is rebuilt. False (logged) without data.
    bool Initialize(bool overwrite);
    bool IsValid() const { return skeleton_ != nullptr; }

    // Null until initialised. The pointer changes with every rebuilding Initialize.
    Skeleton* GetSkeleton() const { return skeleton_.get(); }
    AnimationState& State() { return state_; }
    const AnimationState& State() const { return state_; }

    // Poses the skeleton from the state as it is now (no time passes) and moves the followers
    // and hit areas; for a pose that must show before the next Update.
    void Refresh();

    // A child object per bone, named after it, that follows it (position, rotation, scale);
    // bones that already have a follower of this skeleton are skipped. The new objects take this
    // object's layer. Returns the objects created; empty (logged) before Initialize.
    std::vector<GameObject*> SpawnBoneFollowers();

    // The nearest SkeletonAnimation on `from`'s object or its parents, or null.
    static SkeletonAnimation* FindAbove(Transform& from);

    // Skeleton space → world, through this object's transform.
    Vector2 SkeletonToWorld(Vector2 point) const;
    // The transform mirrors (an odd number of negative scale components).
    bool IsMirrored() const;
    // Bumped by every rebuilding Initialize, so followers re-find their bones.
    std::uint64_t Generation() const { return generation_; }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class SkeletonBoneFollower;
    friend class SkeletonHitArea;
    void Register(SkeletonBoneFollower& follower);
    void Register(SkeletonHitArea& area);
    void SyncAttached();
    template <class Attached>
    void SyncEach(std::vector<Ref<Attached>>& list);

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    AnimationState state_;
    std::uint64_t generation_ = 0;
    bool syncedMirror_ = false;
    float syncedRotation_ = 0;
    std::vector<Ref<SkeletonBoneFollower>> followers_;
    std::vector<Ref<SkeletonHitArea>> hitAreas_;
};

}  // namespace eng
