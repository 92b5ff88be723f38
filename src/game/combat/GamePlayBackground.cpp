/*
 * Chooses a backdrop sprite and rescales the backdrop once, at scene start. Awake settles which
 * renderer is used, and Start relies on that to swap the sprite. The scaling step then reads the
 * fight camera and runs even when no sprite was set.
 */
#include "game/combat/GamePlayBackground.h"

#include <algorithm>
#include <cmath>

#include "game/combat/CameraController.h"
#include "game/match/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

// With a 16:9 reference, a 4:3 screen gives about 1.33. A zero, negative or non-finite aspect
// gives 1, so the scale cannot become infinite or NaN.
float GamePlayBackground::ScaleFactor(float aspect) {
    if (!std::isfinite(aspect) || aspect <= 0)
        return 1;
    return CameraController::kReferenceAspect / aspect;
}

void GamePlayBackground::Awake() {
    if (!gameBackground)
        gameBackground = gameObject().GetComponent<eng::SpriteRenderer>();
}

void GamePlayBackground::Start() {
    if (backGround.empty()) {
        eng::Log::Warning("GamePlayBackground: no backdrop sprites on '{}'", gameObject().name);
    } else if (eng::SpriteRenderer* sprite = gameBackground.Get()) {
        sprite->spriteId = backGround[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(backGround.size())))];
    } else {
        eng::Log::Error("GamePlayBackground: no SpriteRenderer to show the backdrop on '{}'",
                        gameObject().name);
    }

    const CameraController* controller = GameManager::camera.Get();
    const eng::Camera* cam = controller ? controller->mainCamera.Get() : nullptr;
    if (!cam) {
        eng::Log::Warning("GamePlayBackground: no fight camera; the backdrop keeps its scale");
        return;
    }
    const float k = ScaleFactor(cam->Aspect());
    eng::Vector3& scale = transform().localScale;
    // Multiplies the authored scale, so a second run would compound the factor.
    scale = {scale.x * k, scale.y * k, 1};
}
