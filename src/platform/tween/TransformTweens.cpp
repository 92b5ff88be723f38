/*
 * Builds tweens that move, scale or turn a Transform, each from a getter and a setter given to one
 * shared helper. The helper finds the owning object and its world's tween service, then makes that
 * object the tween's target. Both callbacks fetch the Transform from the object again on each
 * call, so the reference passed to a builder is used only while building.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenService.h"

namespace eng {
namespace {

// Reads and writes go through a Ref: a setter may run for an object that is on its way out.
template <class T, class Get, class Set>
Tween Build(Transform& transform, T end, float duration, Get get, Set set) {
    GameObject& owner = transform.gameObject();
    // The callbacks capture this Ref and not the Transform reference, which would dangle once the
    // object is destroyed.
    Ref<GameObject> ref(&owner);
    return Tweens(owner.GetWorld())
        .To<T>(
            [ref, get]() -> T {
                GameObject* o = ref.Get();
                // The zero value only gives the getter something to return when the object is
                // gone; the setter then writes nothing.
                return o ? get(o->transform()) : T{};
            },
            [ref, set](T v) {
                if (GameObject* o = ref.Get())
                    set(o->transform(), v);
            },
            end, duration)
        .SetTarget(ref);
}

}  // namespace

Tween TransformTweens::Move(Transform& transform, Vector3 end, float duration) {
    return Build<Vector3>(
        transform, end, duration, [](Transform& t) { return t.Position(); },
        [](Transform& t, Vector3 v) { t.SetPosition(v); });
}

Tween TransformTweens::MoveX(Transform& transform, float x, float duration) {
    return Build<float>(
        transform, x, duration, [](Transform& t) { return t.Position().x; },
        [](Transform& t, float v) {
            // The position is read again on every write, so y and z keep their current values. A
            // position saved at the start would undo a MoveY running at the same time.
            Vector3 p = t.Position();
            p.x = v;
            t.SetPosition(p);
        });
}

Tween TransformTweens::MoveY(Transform& transform, float y, float duration) {
    return Build<float>(
        transform, y, duration, [](Transform& t) { return t.Position().y; },
        [](Transform& t, float v) {
            // Fresh read for the same reason as in MoveX: only y may change here.
            Vector3 p = t.Position();
            p.y = v;
            t.SetPosition(p);
        });
}

Tween TransformTweens::LocalMove(Transform& transform, Vector3 end, float duration) {
    return Build<Vector3>(
        transform, end, duration, [](Transform& t) { return t.localPosition; },
        [](Transform& t, Vector3 v) { t.localPosition = v; });
}

Tween TransformTweens::LocalMoveX(Transform& transform, float x, float duration) {
    // The local position is a plain field, so the setter can assign x alone without the copy that
    // MoveX needs.
    return Build<float>(
        transform, x, duration, [](Transform& t) { return t.localPosition.x; },
        [](Transform& t, float v) { t.localPosition.x = v; });
}

Tween TransformTweens::LocalMoveY(Transform& transform, float y, float duration) {
    return Build<float>(
        transform, y, duration, [](Transform& t) { return t.localPosition.y; },
        [](Transform& t, float v) { t.localPosition.y = v; });
}

Tween TransformTweens::Scale(Transform& transform, Vector3 end, float duration) {
    return Build<Vector3>(
        transform, end, duration, [](Transform& t) { return t.localScale; },
        [](Transform& t, Vector3 v) { t.localScale = v; });
}

Tween TransformTweens::Scale(Transform& transform, float uniform, float duration) {
    // The uniform value is the final scale on all three axes, z included, and not a factor: a
    // transform at scale 3 given 2 ends at 2.
    return Scale(transform, Vector3{uniform, uniform, uniform}, duration);
}

Tween TransformTweens::RotateZ(Transform& transform, float degrees, float duration) {
    // The angle is a single float that is written without wrapping, so an end of 720 from 0 means
    // two full turns.
    return Build<float>(
        transform, degrees, duration, [](Transform& t) { return t.localRotation; },
        [](Transform& t, float v) { t.localRotation = v; });
}

}  // namespace eng
