/*
 * Builds tweens for a camera: position moves go to the transform tweens, while size gets a getter
 * and setter of its own on the tween service of the camera's world.
 */
#include "platform/camera/CameraTweens.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenService.h"

namespace eng {

Tween CameraTweens::Move(Camera& camera, Vector3 end, float duration) {
    return TransformTweens::Move(camera.transform(), end, duration);
}

Tween CameraTweens::MoveX(Camera& camera, float x, float duration) {
    return TransformTweens::MoveX(camera.transform(), x, duration);
}

Tween CameraTweens::Size(Camera& camera, float orthographicSize, float duration) {
    // The callbacks run after this function returns, so they hold a Ref and check it: once the
    // camera is gone, reading gives 0 and writing does nothing.
    Ref<Camera> ref(&camera);
    return Tweens(camera.GetWorld())
        .To<float>([ref] { return ref ? ref->OrthographicSize() : 0.0f; },
                   [ref](float v) {
                       // An overshooting ease must not push the size through zero.
                       if (Camera* c = ref.Get())
                           c->SetOrthographicSize(std::max(v, 1e-3f));
                   },
                   orthographicSize, duration)
        .SetTarget(&camera.gameObject());
}

}  // namespace eng
