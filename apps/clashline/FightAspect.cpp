/*
 * Refits a live fight to a new aspect: it updates the fight camera, derives the zoom limits from
 * the aspect, then walks the scenes to rescale the backdrops by the relative change.
 */
#include "FightAspect.h"

#include <cmath>

#include "game/combat/CameraController.h"
#include "game/combat/GamePlayBackground.h"
#include "game/match/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"

namespace {

// Visits the whole subtree, scaling x and y of each object that has a GamePlayBackground and
// leaving z alone.
void RescaleBackdrops(eng::GameObject& object, float ratio) {
    if (object.GetComponent<GamePlayBackground>()) {
        eng::Vector3& s = object.transform().localScale;
        s = {s.x * ratio, s.y * ratio, s.z};
    }
    for (const eng::Transform* child : object.transform().Children())
        RescaleBackdrops(child->gameObject(), ratio);
}

}  // namespace

bool ApplyFightAspect(eng::World& world, float aspect) {
    if (!std::isfinite(aspect) || aspect <= 0) {
        eng::Log::Warning("App: window aspect {} ignored", aspect);
        return false;
    }
    CameraController* controller = GameManager::camera.Get();
    eng::Camera* camera = controller ? controller->mainCamera.Get() : nullptr;
    // GameManager::camera is static, so it may belong to a world other than the one passed in.
    if (!camera || &camera->GetWorld() != &world)
        return false;
    // Read before SetAspect overwrites it; the ratio below needs the old value.
    const float before = camera->Aspect();
    if (std::fabs(before - aspect) < 1e-5f)
        return true;
    camera->SetAspect(aspect);
    controller->zoomInAspect = aspect / CameraController::kReferenceAspect;
    if (eng::CameraFollow* follow = controller->cameraScript.Get())
        follow->maxZoomInAmount = controller->zoomInAspect * CameraController::kFollowZoomInFactor;
    // Backdrops already carry the old factor, so only the change is applied: from factor 1.0 to
    // 1.25 multiplies by 1.25, and going back multiplies by 0.8.
    const float ratio =
        GamePlayBackground::ScaleFactor(aspect) / GamePlayBackground::ScaleFactor(before);
    for (eng::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (eng::GameObject* root : scene->RootObjects())
            RescaleBackdrops(*root, ratio);
    }
    return true;
}
