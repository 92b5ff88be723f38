#include "game/combat/CameraController.h"

#include <algorithm>
#include <cmath>

#include "game/combat/CharacterControls.h"

#include "game/match/GameManager.h"
#include "platform/camera/CameraTweens.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenService.h"

void CameraController::Awake() {
    GameManager::camera = this;
    mainCamera = gameObject().GetComponent<eng::Camera>();
    cameraScript = gameObject().GetComponent<eng::CameraFollow>();
    if (!mainCamera) {
        eng::Log::Error("CameraController: no Camera on '{}'", gameObject().name);
    } else {
        zoomInAspect = mainCamera->Aspect() / kReferenceAspect;
    }
    if (cameraScript) {
        // Scaled like the skill views, so the closest follow view is equally wide everywhere.
        cameraScript->maxZoomInAmount = zoomInAspect * kFollowZoomInFactor;
    } else {
        eng::Log::Warning("CameraController: no CameraFollow on '{}'; the camera will not follow",
                          gameObject().name);
    }
    originalCamPos = transform().Position();
}

void CameraController::StartCameraSkill(const eng::Transform& characterTransform, bool isZoomIn) {
    eng::Camera* cam = mainCamera.Get();
    if (!cam) {
        eng::Log::Error("CameraController: skill view without a camera");
        return;
    }
    if (eng::CameraFollow* follow = cameraScript.Get())
        follow->SetFollowing(false);
    // Its completion would switch following back on in the middle of this view.
    eng::Tweens(GetWorld()).Kill(kReturnTweenId);

    const eng::Vector3 here = cam->Position();
    float size = cameraZoomOutAspect / zoomInAspect;
    targetPosition = isZoomIn ? CloseUp(*cam, characterTransform, size) : originalCamPos;
    targetPosition.z = isZoomIn ? here.z : targetPosition.z;
    lastCameraSize = cam->OrthographicSize();
    lastCameraPosition = here;
    inSkillView_ = true;

    eng::CameraTweens::Move(*cam, targetPosition, cameraTime).SetEase(eng::Ease::Linear);
    eng::CameraTweens::Size(*cam, size, cameraTime).SetEase(eng::Ease::Linear);
}

eng::Vector3 CameraController::CloseUp(const eng::Camera& cam, const eng::Transform& fighter,
                                       float& size) const {
    const eng::Vector3 at = fighter.Position();
    size = cameraZoomInAspect / zoomInAspect;
    // On a wide screen the close-up is short: the whole fighter must fit under the HUD.
    size = std::max(size, (kFighterHeight + 1) / (2 * (1 - kHudTopFraction)));
    float x = at.x;
    const CharacterControls* player = GameManager::playerController.Get();
    const CharacterControls* enemy = GameManager::enemyController.Get();
    const CharacterControls* other = player && &player->transform() == &fighter ? enemy : player;
    if (other && &other->transform() != &fighter && cam.Aspect() > 0) {
        const float ox = other->transform().Position().x;
        size = std::max(size, (std::abs(ox - at.x) / 2 + kFighterReach) / cam.Aspect());
        const float half = size * cam.Aspect();
        x = std::clamp(at.x, std::max(at.x, ox) - half + kFighterReach,
                       std::min(at.x, ox) + half - kFighterReach);
    }
    // The free band below the HUD is centred on the fighter, and never lower than it used to be.
    const float lift = std::max(cameraMoveOffset, kFighterHeight / 2 + size * kHudTopFraction);
    return {x, at.y + lift, at.z};
}

void CameraController::StopCameraSkill() {
    eng::Camera* cam = mainCamera.Get();
    if (!cam) {
        eng::Log::Error("CameraController: return without a camera");
        return;
    }
    // Without a view to return from, the remembered state is stale (or the initial zero size).
    if (!inSkillView_)
        return;
    inSkillView_ = false;

    eng::CameraTweens::Move(*cam, lastCameraPosition, cameraTime)
        .SetEase(eng::Ease::Linear)
        .SetId(kReturnTweenId);
    eng::Ref<eng::CameraFollow> follow = cameraScript;
    eng::CameraTweens::Size(*cam, lastCameraSize, cameraTime)
        .SetEase(eng::Ease::Linear)
        .SetId(kReturnTweenId)
        .OnComplete([follow] {
            if (eng::CameraFollow* f = follow.Get())
                f->SetFollowing(true);
        });
}

void CameraController::AddCameraTarget(eng::Transform& characterTransform) {
    eng::CameraFollow* follow = cameraScript.Get();
    if (!follow) {
        eng::Log::Error("CameraController: cannot follow '{}' without a CameraFollow",
                        characterTransform.gameObject().name);
        return;
    }
    inSkillView_ = false;
    follow->SetFollowing(true);
    follow->AddTarget(characterTransform, 1, 1, {});
    follow->Advance(GetTime().DeltaTime());
}
