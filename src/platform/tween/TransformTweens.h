// TransformTweens: tween builders for a Transform's position, scale and z rotation.
#pragma once

#include "platform/engine/Transform.h"
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace eng {

// Each builder runs on the tween service of the transform's world (Tweens(world)) and targets
// the transform's object, so the tween ends silently with the object and dies with its scene.
// Start values are read when the tween starts; the single-axis moves leave the other axes to
// whatever else moves them.
class TransformTweens {
public:
    // World position.
    static Tween Move(Transform& transform, Vector3 end, float duration);
    static Tween MoveX(Transform& transform, float x, float duration);
    static Tween MoveY(Transform& transform, float y, float duration);
    static Tween LocalMove(Transform& transform, Vector3 end, float duration);
    static Tween LocalMoveX(Transform& transform, float x, float duration);
    static Tween LocalMoveY(Transform& transform, float y, float duration);
    // Local scale.
    static Tween Scale(Transform& transform, Vector3 end, float duration);
    static Tween Scale(Transform& transform, float uniform, float duration);
    // Local z rotation in degrees, the plain way round (350 → 10 turns back 340 degrees).
    static Tween RotateZ(Transform& transform, float degrees, float duration);
};

}  // namespace eng
