// CameraTweens: tween builders for a Camera's position and orthographic size (close-ups).
#pragma once

#include "platform/camera/Camera.h"
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace eng {

// On the tween service of the camera's world, targeting the camera's object. Tag them with an id
// (SetId) to kill a close-up's moves together; switch CameraFollow off while they run or it will
// pull the camera back each frame.
class CameraTweens {
public:
    static Tween Move(Camera& camera, Vector3 end, float duration);
    static Tween MoveX(Camera& camera, float x, float duration);
    static Tween Size(Camera& camera, float orthographicSize, float duration);
};

}  // namespace eng
