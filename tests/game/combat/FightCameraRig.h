// FightCameraRig: builds the fight's main camera (Camera, CameraFollow, CameraController) at a
// chosen screen shape for the combat tests.
#pragma once

#include "game/combat/CameraController.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/engine/World.h"

struct FightCameraRig {
    CameraController* controller = nullptr;
    eng::Camera* camera = nullptr;
    eng::CameraFollow* follow = nullptr;

    // Following snaps (no smoothing) so a test reads exact follow positions.
    static FightCameraRig Build(eng::World& world, float aspect,
                                eng::Vector3 position = {0, 2, -10}, float size = 10) {
        FightCameraRig rig;
        world.Instantiate(
            [&](eng::GameObject& go) {
                go.transform().localPosition = position;
                rig.camera = &go.AddComponent<eng::Camera>();
                rig.camera->SetAspect(aspect);
                rig.camera->SetOrthographicSize(size);
                rig.follow = &go.AddComponent<eng::CameraFollow>();
                rig.follow->smoothness = 0;
                rig.follow->zoomSmoothness = 0;
                rig.follow->zoomToFit = true;
                rig.controller = &go.AddComponent<CameraController>();
            },
            "Main Camera");
        return rig;
    }
};
