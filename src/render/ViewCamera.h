// ViewCamera: finds the camera a world is seen through — the fight camera when there is one.
#pragma once

namespace eng {
class Camera;
class World;
}  // namespace eng

namespace render {

// The fight's main camera (the one CameraController directs, as the game registers it), else the
// first active, enabled Camera in the world's scenes; null when there is none.
eng::Camera* FindViewCamera(eng::World& world);

}  // namespace render
