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
    targetPosition = isZoomIn ? CloseUp(*cam, characterTransform, characterTransform.Position(),
                                        kFighterReach, size)
                              : originalCamPos;
    targetPosition.z = isZoomIn ? here.z : targetPosition.z;
    // The wide view keeps the floor where following keeps it, above the on-screen controls.
    const eng::CameraFollow* follow = cameraScript.Get();
    if (!isZoomIn && follow && follow->floorY && !follow->followVertical)
        targetPosition.y = *follow->floorY + size * (1 - 2 * FloorFraction());
    lastCameraSize = cam->OrthographicSize();
    lastCameraPosition = here;
    inSkillView_ = true;

    eng::CameraTweens::Move(*cam, targetPosition, cameraTime).SetEase(eng::Ease::Linear);
    eng::CameraTweens::Size(*cam, size, cameraTime).SetEase(eng::Ease::Linear);
}

eng::Vector3 CameraController::KnockBackView(const eng::Transform& fighter, float x,
                                             float& size) const {
    const eng::Camera* cam = mainCamera.Get();
    if (!cam) {
        size = 0;
        return {};
    }
    eng::Vector3 at = fighter.Position();
    at.x = x;
    // Lying down, the fighter stretches its height along the floor.
    eng::Vector3 to = CloseUp(*cam, fighter, at, kFighterHeight, size);
    to.z = cam->Position().z;
    return to;
}

eng::Vector3 CameraController::CloseUp(const eng::Camera& cam, const eng::Transform& fighter,
                                       eng::Vector3 at, float reach, float& size) const {
    size = cameraZoomInAspect / zoomInAspect;
    // On a wide screen the close-up is short: the whole fighter must fit between the HUD and the
    // on-screen controls.
    const float free = 1 - topInset_ - bottomInset_;
    size = std::max(size, (kFighterHeight + 1) / (2 * free));
    float x = at.x;
    const CharacterControls* player = GameManager::playerController.Get();
    const CharacterControls* enemy = GameManager::enemyController.Get();
    const CharacterControls* other = player && &player->transform() == &fighter ? enemy : player;
    if (other && &other->transform() != &fighter && cam.Aspect() > 0) {
        const float ox = other->transform().Position().x;
        const float left = std::min(at.x - reach, ox - kFighterReach);
        const float right = std::max(at.x + reach, ox + kFighterReach);
        size = std::max(size, (right - left) / 2 / cam.Aspect());
        const float half = size * cam.Aspect();
        x = std::clamp(at.x, right - half, left + half);
    }
    // The free band between the HUD and the controls is centred on the fighter's middle; with
    // nothing at the bottom the view never sits lower than `cameraMoveOffset` above the feet.
    float lift = kFighterHeight / 2 + size * (topInset_ - bottomInset_);
    if (bottomInset_ <= 0)
        lift = std::max(lift, cameraMoveOffset);
    return {x, at.y + lift, at.z};
}

void CameraController::SetScreenInsets(float top, float bottom) {
    topInset_ = std::clamp(top, 0.0f, 0.45f);
    bottomInset_ = std::clamp(bottom, 0.0f, 0.45f);
    if (eng::CameraFollow* follow = cameraScript.Get()) {
        follow->floorFraction = FloorFraction();
        // Close enough to fill the band, but the whole fighter stays under the HUD.
        const float band = 1 - topInset_ - FloorFraction();
        follow->minFitSize = band > 0 ? (kFighterHeight + 0.5f) / (2 * band) : 0;
    }
}

float CameraController::FloorFraction() const {
    return bottomInset_ > 0 ? std::max(kFloorFraction, bottomInset_ + kFloorGap) : kFloorFraction;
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
