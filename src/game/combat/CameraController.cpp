#include "game/combat/CameraController.h"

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
    const eng::Vector3 fighter = characterTransform.Position();
    targetPosition =
        isZoomIn ? eng::Vector3{fighter.x, fighter.y + cameraMoveOffset, here.z} : originalCamPos;
    lastCameraSize = cam->OrthographicSize();
    lastCameraPosition = here;
    inSkillView_ = true;

    eng::CameraTweens::Move(*cam, targetPosition, cameraTime).SetEase(eng::Ease::Linear);
    const float size = (isZoomIn ? cameraZoomInAspect : cameraZoomOutAspect) / zoomInAspect;
    eng::CameraTweens::Size(*cam, size, cameraTime).SetEase(eng::Ease::Linear);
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
