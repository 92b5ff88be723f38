/*
 * Moves a camera towards the weighted centre of its targets and can zoom so that they fit. Each
 * Advance drops dead targets, finds the goal, eases position and size towards it, then applies the
 * floor and the bounds before writing the result to the Camera and the transform. The order
 * matters: the floor and the bounds depend on the newly eased size, and the bounds have the last
 * word.
 */
#include "platform/camera/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/log/Log.h"

namespace eng {
namespace {

// Frame-rate independent exponential approach: the share of the gap closed in dt.
float Approach(float dt, float smoothness) {
    // Zero smoothness means an instant snap, and returning here avoids a division by zero.
    if (smoothness <= 0)
        return 1;
    // When dt equals smoothness, about 63% of the gap closes. Two half steps leave the same gap as
    // one full step, because the exponentials multiply. A negative dt counts as 0 and moves
    // nothing.
    return 1 - std::exp(-std::max(0.0f, dt) / smoothness);
}

// A target on its way out (destroyed this frame) no longer counts.
bool Live(const CameraTarget& t) {
    const GameObject* o = t.object.Get();
    return o && !o->IsDestroying();
}

// Dereferences the object, so callers check Live first.
Vector2 TargetPoint(const CameraTarget& t) {
    const Vector3 p = t.object->transform().Position();
    return {p.x + t.offset.x, p.y + t.offset.y};
}

}  // namespace

// Keeps one entry per object: adding a target again overwrites its weights and offset, so it never
// counts twice in the average.
void CameraFollow::AddTarget(Transform& target, float horizontalInfluence, float verticalInfluence,
                             Vector2 targetOffset) {
    GameObject* o = &target.gameObject();
    for (CameraTarget& t : targets_) {
        if (t.object == o) {
            t.horizontalInfluence = horizontalInfluence;
            t.verticalInfluence = verticalInfluence;
            t.offset = targetOffset;
            return;
        }
    }
    targets_.push_back({Ref<GameObject>(o), horizontalInfluence, verticalInfluence, targetOffset});
}

bool CameraFollow::RemoveTarget(const Transform& target) {
    const GameObject* o = &target.gameObject();
    const auto it = std::find_if(targets_.begin(), targets_.end(),
                                 [o](const CameraTarget& t) { return t.object == o; });
    if (it == targets_.end())
        return false;
    targets_.erase(it);
    return true;
}

// Dead entries stay in the list until the next Advance, so the list's size could be too high.
int CameraFollow::TargetCount() const {
    return static_cast<int>(std::count_if(targets_.begin(), targets_.end(),
                                          [](const CameraTarget& t) { return Live(t); }));
}

bool CameraFollow::SetReferenceSize(float size) {
    if (!std::isfinite(size) || size <= 0) {
        Log::Error("CameraFollow: reference size {} refused", size);
        return false;
    }
    referenceSize_ = size;
    return true;
}

float CameraFollow::MinSize() const {
    // With reference size 5 and a zoom-in amount of 2, the closest size is 2.5, unless minFitSize
    // is larger.
    const float closest = maxZoomInAmount > 0 ? referenceSize_ / maxZoomInAmount : referenceSize_;
    return std::max(closest, minFitSize);
}

float CameraFollow::MaxSize() const {
    return maxZoomOutAmount > 0 ? referenceSize_ * maxZoomOutAmount : referenceSize_;
}

Camera* CameraFollow::FindCamera() const {
    Camera* c = gameObject().GetComponent<Camera>();
    if (!c && !warnedNoCamera_) {
        // Remembered so that a missing camera is logged once, not on every frame.
        warnedNoCamera_ = true;
        Log::Error("CameraFollow: no Camera on '{}'; nothing to move", gameObject().name);
    }
    return c;
}

// A weighted mean, taken separately on each axis: targets at x 0 with weight 1 and x 8 with weight
// 3 give 24 / 4 = 6, plus the offset.
std::optional<Vector2> CameraFollow::Goal() const {
    float wx = 0, wy = 0, sx = 0, sy = 0;
    bool any = false;
    for (const CameraTarget& t : targets_) {
        if (!Live(t))
            continue;
        any = true;
        const Vector2 p = TargetPoint(t);
        sx += p.x * t.horizontalInfluence;
        wx += t.horizontalInfluence;
        sy += p.y * t.verticalInfluence;
        wy += t.verticalInfluence;
    }
    if (!any)
        return std::nullopt;
    // The offset is subtracted in the fallback because the return adds it back; otherwise the
    // camera would drift by the offset on an axis without weight.
    const Vector3 here = transform().Position();
    // No weight on an axis: stay where we are on it.
    const Vector2 centre{wx > 0 ? sx / wx : here.x - offset.x,
                         wy > 0 ? sy / wy : here.y - offset.y};
    return centre + offset;
}

Vector2 CameraFollow::AimFrom(Vector2 goal, Vector3 cameraPosition) const {
    return {followHorizontal ? goal.x : cameraPosition.x,
            followVertical ? goal.y : cameraPosition.y};
}

float CameraFollow::FitSizeAround(Vector2 centre, float aspect) const {
    float halfX = 0, halfY = 0;
    for (const CameraTarget& t : targets_) {
        if (!Live(t))
            continue;
        const Vector2 p = TargetPoint(t);
        halfX = std::max(halfX, std::abs(p.x - centre.x));
        halfY = std::max(halfY, std::abs(p.y - centre.y));
    }
    // Width is turned into a half height by the aspect. With aspect 2, margin 1, halfX 9 and halfY
    // 3, the sizes are 4 and 5, and the larger one shows everything.
    const float size = std::max(halfY + zoomMargin, (halfX + zoomMargin) / aspect);
    if (referenceSize_ <= 0)
        return size;
    // minFitSize can push the minimum above MaxSize. The inner max keeps the range valid for
    // std::clamp, and the minimum then wins.
    return std::clamp(size, MinSize(), std::max(MinSize(), MaxSize()));
}

// The size the zoom is heading for, before easing and bounds. It is measured around the aim point,
// not around the current position.
std::optional<float> CameraFollow::FitSize() const {
    const Camera* cam = gameObject().GetComponent<Camera>();
    const auto goal = Goal();
    if (!cam || !goal)
        return std::nullopt;
    return FitSizeAround(AimFrom(*goal, transform().Position()), cam->Aspect());
}

void CameraFollow::Advance(float dt) {
    Camera* cam = FindCamera();
    if (!cam)
        return;
    targets_.erase(std::remove_if(targets_.begin(), targets_.end(),
                                  [](const CameraTarget& t) { return !Live(t); }),
                   targets_.end());
    const auto goal = Goal();
    if (!goal)
        return;

    Vector3 pos = transform().Position();
    float size = cam->OrthographicSize();
    const Vector2 aim = AimFrom(*goal, pos);
    const float k = Approach(dt, smoothness);
    pos.x += (aim.x - pos.x) * k;
    pos.y += (aim.y - pos.y) * k;

    if (zoomToFit) {
        // Without a reference size, the first zooming step adopts the current one. This comes
        // before FitSizeAround, which would otherwise skip its limits.
        if (referenceSize_ <= 0)
            referenceSize_ = size;
        const float want = FitSizeAround(aim, cam->Aspect());
        size += (want - size) * Approach(dt, zoomSmoothness);
    }

    if (floorY && !followVertical)
        pos.y = *floorY + size * (1 - 2 * floorFraction);

    if (bounds) {
        const CameraBounds& b = *bounds;
        const float maxHalfH = (b.top - b.bottom) / 2, maxHalfW = (b.right - b.left) / 2;
        // Shrinks the view to fit the stage on both axes; this must precede the position limits,
        // which use the final half sizes.
        if (maxHalfH > 0 && maxHalfW > 0)
            size = std::min({size, maxHalfH, maxHalfW / cam->Aspect()});
        // A view as wide as the stage (give or take rounding) sits in its middle.
        constexpr float kSlack = 1e-4f;
        const float hw = size * cam->Aspect(), hh = size;
        // Centring also covers the case where rounding would put the lower limit above the upper
        // one, which std::clamp does not allow.
        pos.x = b.right - b.left <= 2 * hw + kSlack ? (b.left + b.right) / 2
                                                    : std::clamp(pos.x, b.left + hw, b.right - hw);
        pos.y = b.top - b.bottom <= 2 * hh + kSlack ? (b.bottom + b.top) / 2
                                                    : std::clamp(pos.y, b.bottom + hh, b.top - hh);
    }

    cam->SetOrthographicSize(size);
    transform().SetPosition(pos);
}

void CameraFollow::LateUpdate() {
    if (following_)
        Advance(GetTime().DeltaTime());
}

}  // namespace eng
