/*
 * Ties an animation state and a skeleton to a game object and keeps the attached bone followers
 * and hit areas in step with them. Each Update advances the state, which may run handlers, then
 * poses the skeleton, computes world matrices and syncs what is attached. LateUpdate syncs again
 * if the object has turned or flipped in the meantime. Attached objects are held by weak-style
 * references in two lists, which are pruned during each sync.
 */
#include "platform/animation/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/animation/SkeletonBoneFollower.h"
#include "platform/animation/SkeletonHitArea.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

namespace eng {

SkeletonAnimation::~SkeletonAnimation() = default;

// Only stores the data: an existing skeleton plays on with its old data until Initialize is
// called, which rebuilds it even without `overwrite` because the data differ.
void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
}

bool SkeletonAnimation::Initialize(bool overwrite) {
    if (!data_) {
        Log::Error("SkeletonAnimation on '{}': no skeleton data to initialise", gameObject().name);
        return false;
    }
    if (skeleton_ && !overwrite && skeleton_->DataPtr() == data_)
        return true;
    state_.SetData(data_);
    // The old skeleton is destroyed here, so bone and slot pointers taken from it are no longer
    // valid.
    skeleton_ = std::make_unique<Skeleton>(data_);
    ++generation_;
    Refresh();
    return true;
}

void SkeletonAnimation::Awake() {
    if (data_ && !skeleton_)
        Initialize(false);
}

void SkeletonAnimation::Update() {
    if (!skeleton_)
        return;
    const float dt = UnscaledTime ? GetTime().UnscaledDeltaTime() : GetTime().DeltaTime();
    // A negative or NaN TimeScale counts as 0, so time never runs backwards through it. Refresh
    // still follows, so a frozen figure is posed and synced every frame.
    state_.Update(dt * (TimeScale > 0 ? TimeScale : 0.0f));
    Refresh();
}

void SkeletonAnimation::LateUpdate() {
    // Positions ride on the hierarchy; only a turn or a rotation since Update needs a new sync.
    if (skeleton_ && (IsMirrored() != syncedMirror_ || transform().Rotation() != syncedRotation_))
        SyncAttached();
}

void SkeletonAnimation::OnDestroy() {
    state_.Close();
}

// The order is fixed: Apply writes the local poses, the world matrices are made from them, and the
// attached objects read those matrices.
void SkeletonAnimation::Refresh() {
    if (!skeleton_)
        return;
    state_.Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    SyncAttached();
}

// Registering twice leaves one entry. The follower is synced at once, so it does not wait for the
// next Update to be placed.
void SkeletonAnimation::Register(SkeletonBoneFollower& follower) {
    const Ref<SkeletonBoneFollower> ref(&follower);
    if (std::find(followers_.begin(), followers_.end(), ref) == followers_.end())
        followers_.push_back(ref);
    syncedMirror_ = IsMirrored();
    follower.Sync(*this);
}

void SkeletonAnimation::Register(SkeletonHitArea& area) {
    const Ref<SkeletonHitArea> ref(&area);
    if (std::find(hitAreas_.begin(), hitAreas_.end(), ref) == hitAreas_.end())
        hitAreas_.push_back(ref);
    area.Sync(*this);
}

void SkeletonAnimation::SyncAttached() {
    syncedMirror_ = IsMirrored();
    syncedRotation_ = transform().Rotation();
    // Followers first: hit areas usually sit on them.
    SyncEach(followers_);
    SyncEach(hitAreas_);
}

template <class Attached>
void SkeletonAnimation::SyncEach(std::vector<Ref<Attached>>& list) {
    // Gone or re-pointed ones drop out. Every frame for a few dozen objects, so the list is only
    // written where one dropped out.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Attached* a = list[i].Get();
        // An entry that now refers to another SkeletonAnimation is dropped without a sync, so two
        // components never both drive it. With a, a dropped one and c in the list, c moves to
        // index 1 and the list shrinks to 2.
        if (!a || !a->skeleton_.RefersTo(*this))
            continue;
        if (kept != i)
            list[kept] = list[i];
        ++kept;
        // An object being destroyed keeps its place but is no longer moved; it drops out once its
        // reference reads null.
        if (!a->IsDestroying())
            a->Sync(*this);
    }
    list.resize(kept);
}

std::vector<GameObject*> SkeletonAnimation::SpawnBoneFollowers() {
    std::vector<GameObject*> created;
    if (!skeleton_) {
        Log::Error("SkeletonAnimation on '{}': SpawnBoneFollowers before Initialize",
                   gameObject().name);
        return created;
    }
    for (const Bone& bone : skeleton_->Bones()) {
        // Followers are matched by bone name, so one set up by hand for a bone keeps a second from
        // being spawned. Only the new objects are returned.
        const bool exists = std::any_of(followers_.begin(), followers_.end(), [&](const auto& f) {
            return f && f->GetSkeletonAnimation() == this && f->boneName == bone.Name();
        });
        if (exists)
            continue;
        GameObject& go = GetWorld().CreateGameObject(bone.Name(), &transform());
        go.layer = gameObject().layer;
        auto& follower = go.AddComponent<SkeletonBoneFollower>();
        follower.boneName = bone.Name();
        follower.SetSkeletonAnimation(this);
        created.push_back(&go);
    }
    SyncAttached();
    return created;
}

// The search starts at `from` itself, and the nearest component up the hierarchy wins.
SkeletonAnimation* SkeletonAnimation::FindAbove(Transform& from) {
    for (Transform* t = &from; t; t = t->Parent()) {
        if (auto* s = t->gameObject().GetComponent<SkeletonAnimation>())
            return s;
    }
    return nullptr;
}

// Scale comes before rotation, so a mirrored object flips along its own axes. With position (10,
// 0), scale (-1, 1) and a rotation of 90, the point (2, 1) becomes (-2, 1) and lands at about (9,
// -2).
Vector2 SkeletonAnimation::SkeletonToWorld(Vector2 point) const {
    // The engine's own composition: parent position + rotate(scale ⊙ local).
    const Transform& t = transform();
    const Vector3 s = t.LossyScale();
    const Vector3 p = t.Position();
    const float x = point.x * s.x, y = point.y * s.y;
    const float degrees = t.Rotation();
    if (degrees == 0)
        return {p.x + x, p.y + y};
    const float r = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r), sn = std::sin(r);
    return {p.x + x * c - y * sn, p.y + x * sn + y * c};
}

// Two negative scales amount to a half turn, not a mirror image: (-1, 1) is mirrored, (-1, -1) is
// not.
bool SkeletonAnimation::IsMirrored() const {
    const Vector3 s = transform().LossyScale();
    return (s.x < 0) != (s.y < 0);
}

}  // namespace eng
