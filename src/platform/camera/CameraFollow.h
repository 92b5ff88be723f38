// CameraFollow: keeps a Camera on its targets (the two fighters), zooming to fit them, inside
// optional stage bounds.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vector.h"

namespace eng {

class Camera;
class Transform;

// A transform the camera keeps in view. Influences weigh it in the centre the camera aims at.
struct CameraTarget {
    Ref<GameObject> object;  // Transform is part of its object, so the object is what we watch
    float horizontalInfluence = 1;
    float verticalInfluence = 1;
    Vector2 offset;
};

// World rectangle the view must stay inside.
struct CameraBounds {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// Works on the Camera of its own object (does nothing without one, logged once). Moves the
// camera in LateUpdate, after the fighters moved, by game time. Destroyed targets drop out by
// themselves.
//
// Manual control: SetFollowing(false) leaves the camera's position and size alone (a camera tween
// may run), SetFollowing(true) resumes from wherever the camera then is.
class CameraFollow : public Behaviour {
public:
    bool followHorizontal = true;
    bool followVertical = true;
    Vector2 offset;           // added to the targets' centre
    float smoothness = 0.1f;  // seconds for the camera to close 63% of the gap; 0 snaps

    // Zoom to fit: the orthographic size that shows every target plus `zoomMargin` world units on
    // each side, around the centre the camera aims at, at the camera's aspect. Clamped to
    // [ReferenceSize() / maxZoomInAmount, ReferenceSize() * maxZoomOutAmount]: amounts are
    // factors of the reference size, so an amount scaled by the screen's aspect keeps the
    // closest view equally wide on every screen.
    bool zoomToFit = false;
    float zoomMargin = 2;
    float maxZoomInAmount = 1.5f;
    float maxZoomOutAmount = 2;
    float zoomSmoothness = 0.2f;  // seconds, as `smoothness`
    // The fit never comes closer than this size either (0: no such limit), e.g. so a target of
    // known height stays inside the part of the view nothing covers.
    float minFitSize = 0;

    // When set (and vertical follow is off), the camera's height keeps the world line y = floorY
    // at `floorFraction` of the view's height above its bottom edge, whatever the zoom: a close
    // view does not push the fighters' feet off the screen.
    std::optional<float> floorY;
    float floorFraction = 0.2f;

    // When set, the view is kept inside (a view larger than the bounds is shrunk to fit first).
    std::optional<CameraBounds> bounds;

    // Adding a transform that is already a target updates its influences and offset.
    void AddTarget(Transform& target, float horizontalInfluence = 1, float verticalInfluence = 1,
                   Vector2 offset = {});
    bool RemoveTarget(const Transform& target);
    void ClearTargets() { targets_.clear(); }
    // Live targets.
    int TargetCount() const;
    const std::vector<CameraTarget>& Targets() const { return targets_; }

    void SetFollowing(bool following) { following_ = following; }
    bool IsFollowing() const { return following_; }

    // The size zoom amounts are factors of; taken from the camera at the first zoom-to-fit step
    // unless set. Non-positive sizes are refused (logged).
    bool SetReferenceSize(float size);
    float ReferenceSize() const { return referenceSize_; }
    // Largest zoom-in: by maxZoomInAmount (0 while no reference size is known) or minFitSize.
    float MinSize() const;
    float MaxSize() const;  // largest zoom-out

    // Where following aims (targets' weighted centre plus offset), or nothing without targets.
    std::optional<Vector2> Goal() const;
    // The zoom-to-fit size for the present targets and camera, clamped; nothing without targets
    // or camera.
    std::optional<float> FitSize() const;

    // One step of following over `dt` seconds, now (LateUpdate does this while following).
    void Advance(float dt);

protected:
    void LateUpdate() override;

private:
    Camera* FindCamera() const;
    Vector2 AimFrom(Vector2 goal, Vector3 cameraPosition) const;
    float FitSizeAround(Vector2 centre, float aspect) const;

    std::vector<CameraTarget> targets_;
    bool following_ = true;
    float referenceSize_ = 0;
    mutable bool warnedNoCamera_ = false;
};

}  // namespace eng
