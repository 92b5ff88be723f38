// CameraController: the fight camera's director — hands the camera to CameraFollow normally and
// takes it over for skill close-ups, the wide skill view, the transformation and a death.
#pragma once

#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/math/Vector.h"

// Lives on the fight's main camera object beside its Camera and CameraFollow (both found when it
// wakes; without a Camera every call logs an error and does nothing, without a CameraFollow the
// close-ups still run but nothing follows). Registers itself in GameManager::camera when it
// wakes. Sizes are divided by `zoomInAspect` so a view is equally wide on every screen shape.
//
// Close-up moves are tweens on the camera object; the return's two tweens carry
// kReturnTweenId so the next skill view can cut a return short.
class CameraController : public eng::Behaviour {
public:
    static constexpr int kReturnTweenId = 0;
    // The screen shape the view sizes are tuned for.
    static constexpr float kReferenceAspect = eng::Camera::kDefaultAspect;
    // The follow camera's closest view, as a factor of its reference size on a 16:9 screen.
    static constexpr float kFollowZoomInFactor = 1.3f;
    // The top share of the screen the match HUD covers (bars, avatars, clock, pause button),
    // until the HUD measures it (SetScreenInsets).
    static constexpr float kHudTopFraction = 0.25f;
    // Where the follow camera keeps the floor line with nothing at the bottom of the screen, and
    // how far above the on-screen controls it keeps it otherwise (shares of the view's height).
    static constexpr float kFloorFraction = 0.2f;
    static constexpr float kFloorGap = 0.03f;
    // A fighter from its feet to the top of its hair, and its reach to either side.
    static constexpr float kFighterHeight = 5.5f;
    static constexpr float kFighterReach = 3.0f;

    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::CameraFollow> cameraScript;
    float lastCameraSize = 0;
    eng::Vector3 lastCameraPosition;
    eng::Vector3 targetPosition;
    eng::Vector3 originalCamPos;
    float cameraTime = 0.15f;
    float cameraZoomInAspect = 4;
    float cameraZoomOutAspect = 17.5f;
    float cameraMoveOffset = 3;
    float zoomInAspect = 1;  // screen aspect / 16:9, set when it wakes

    // Following off; a return still running stops; the camera moves (over `cameraTime`, linear)
    // to `cameraMoveOffset` above the fighter when `isZoomIn`, else back to where the fight
    // started, and sizes to the close-up or the wide view. The state it leaves is remembered for
    // StopCameraSkill, also when one skill view follows another. A close-up grows and shifts as
    // far as needed to show the whole fighter between the HUD and the on-screen controls
    // (SetScreenInsets) and the other fighter of the match
    // too (GameManager's), keeping `characterTransform` as near the middle as that allows.
    void StartCameraSkill(const eng::Transform& characterTransform, bool isZoomIn);
    // Tweens back to the remembered state; following resumes when the size tween completes. Does
    // nothing when no skill view is held (none started, already returning, or following was
    // resumed by AddCameraTarget), as there is nothing to return to.
    void StopCameraSkill();
    // Following on, the fighter among the targets (influence 1 on both axes, no offset), and the
    // camera moved by one frame's follow step at once. Ends any skill view held.
    void AddCameraTarget(eng::Transform& characterTransform);

    // The shares of the screen's height the HUD covers at the top and the on-screen controls at
    // the bottom (each clamped to 0..0.45). The follow camera keeps the floor above the bottom
    // one, and close-ups fit the fighters between the two. Applies from the next camera move.
    void SetScreenInsets(float top, float bottom);
    float TopInset() const { return topInset_; }
    float BottomInset() const { return bottomInset_; }
    // The share of the view's height below the floor line while following.
    float FloorFraction() const;

    // The close-up on `fighter` once it is knocked back to `x` (the KO sequence): centred on it
    // when the other fighter still fits, else shifted and grown so both do. The camera's position
    // (its own z) and its size in `size`; nothing is moved. Size 0 without a camera.
    eng::Vector3 KnockBackView(const eng::Transform& fighter, float x, float& size) const;

    // A close-up or wide view is held (StartCameraSkill since the last return or AddCameraTarget).
    bool IsInSkillView() const { return inSkillView_; }

protected:
    void Awake() override;

private:
    // Where and how large the close-up on `fighter`, standing at `at` and reaching `reach` to
    // either side, is (size in `size`).
    eng::Vector3 CloseUp(const eng::Camera& cam, const eng::Transform& fighter, eng::Vector3 at,
                         float reach, float& size) const;

    bool inSkillView_ = false;
    float topInset_ = kHudTopFraction;
    float bottomInset_ = 0;
};
