/*
 * Looks up the camera a world is drawn through: first the one the game's controller holds, then a
 * depth-first search of the active scene's roots and, after that, the persistent scene's.
 */
#include "render/ViewCamera.h"

#include "game/combat/CameraController.h"
#include "game/match/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace render {
namespace {

// An object's own camera wins over those below it, and an inactive object ends the search of its
// whole branch.
eng::Camera* FindIn(const eng::GameObject& object) {
    if (!object.ActiveInHierarchy())
        return nullptr;
    if (auto* camera = object.GetComponent<eng::Camera>())
        return camera;
    for (const eng::Transform* child : object.transform().Children()) {
        if (eng::Camera* camera = FindIn(child->gameObject()))
            return camera;
    }
    return nullptr;
}

}  // namespace

eng::Camera* FindViewCamera(eng::World& world) {
    if (const CameraController* controller = GameManager::camera.Get()) {
        eng::Camera* camera = controller->mainCamera.Get();
        // The controller is reached through a static, so its camera may belong to another world.
        if (camera && &camera->GetWorld() == &world && camera->gameObject().ActiveInHierarchy())
            return camera;
    }
    for (eng::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (const eng::GameObject* root : scene->RootObjects()) {
            if (eng::Camera* camera = FindIn(*root))
                return camera;
        }
    }
    return nullptr;
}

}  // namespace render
