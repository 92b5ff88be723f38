/*
 * Keeps the view size and aspect valid and converts between viewport and world points. Both
 * conversions start from ViewPosition, so they follow a shaken view and undo each other in x and
 * y.
 */
#include "platform/camera/Camera.h"

#include <cmath>

#include "platform/engine/Transform.h"
#include "platform/log/Log.h"

namespace eng {

bool Camera::SetOrthographicSize(float size) {
    // NaN needs the isfinite test, as NaN <= 0 is false. A positive size also keeps
    // WorldToViewport from dividing by zero.
    if (!std::isfinite(size) || size <= 0) {
        Log::Error("Camera: orthographic size {} refused", size);
        return false;
    }
    orthographicSize_ = size;
    return true;
}

bool Camera::SetAspect(float aspect) {
    if (!std::isfinite(aspect) || aspect <= 0) {
        Log::Error("Camera: aspect {} refused", aspect);
        return false;
    }
    aspect_ = aspect;
    return true;
}

bool Camera::SetScreenSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        Log::Error("Camera: screen size {}x{} refused", widthPixels, heightPixels);
        return false;
    }
    // Cast before dividing: 1920x1080 gives about 1.78, where integer division would give 1.
    return SetAspect(static_cast<float>(widthPixels) / static_cast<float>(heightPixels));
}

Vector3 Camera::Position() const {
    return transform().Position();
}

Vector3 Camera::ViewPosition() const {
    return Position() + Vector3(viewOffset_);
}

Vector3 Camera::ViewportToWorld(Vector2 viewport) const {
    const Vector3 c = ViewPosition();
    // Maps 0..1 to -1..1 around the centre: with size 5, viewport y 0.75 lies 2.5 above it.
    return {c.x + (viewport.x * 2 - 1) * HalfWidth(), c.y + (viewport.y * 2 - 1) * HalfHeight(),
            c.z};
}

Vector2 Camera::WorldToViewport(Vector3 world) const {
    const Vector3 c = ViewPosition();
    return {((world.x - c.x) / HalfWidth() + 1) * 0.5f,
            ((world.y - c.y) / HalfHeight() + 1) * 0.5f};
}

}  // namespace eng
