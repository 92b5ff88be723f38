// Camera: the orthographic 2D camera of a scene — view size, screen shape and the view offset
// that shakes add on top of its position.
#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vector.h"

namespace eng {

// A component; the position is its object's transform. What the renderer draws from is
// ViewPosition(): the transform plus the view offset (CameraShake writes it), so a shake never
// moves the transform that following and camera tweens work on.
class Camera : public Component {
public:
    static constexpr float kDefaultAspect = 16.0f / 9.0f;

    Color backgroundColor{0, 0, 0, 1};

    // Half the view height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    // Refused (logged, unchanged, false) unless finite and above 0.
    bool SetOrthographicSize(float size);
    // View width / height; the app sets it from the window or screen.
    float Aspect() const { return aspect_; }
    bool SetAspect(float aspect);  // refused like the size
    bool SetScreenSize(int widthPixels, int heightPixels);

    float HalfHeight() const { return orthographicSize_; }
    float HalfWidth() const { return orthographicSize_ * aspect_; }

    Vector3 Position() const;
    Vector2 ViewOffset() const { return viewOffset_; }
    void SetViewOffset(Vector2 offset) { viewOffset_ = offset; }
    Vector3 ViewPosition() const;

    // Viewport (0, 0) is the bottom-left corner of what is drawn, (1, 1) the top-right; the
    // world point lies at the camera's z.
    Vector3 ViewportToWorld(Vector2 viewport) const;
    Vector2 WorldToViewport(Vector3 world) const;

private:
    float orthographicSize_ = 5;
    float aspect_ = kDefaultAspect;
    Vector2 viewOffset_;
};

}  // namespace eng
