#include "game/match/FightScene.h"

#include "game/audio/FighterSounds.h"
#include "game/combat/CameraController.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/FighterTemplate.h"
#include "game/combat/GamePlayBackground.h"
#include "game/combat/PlayerControls.h"
#include "game/match/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/camera/CameraShake.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/sprite/SpriteRenderer.h"
#include "platform/tween/TweenService.h"

namespace {

constexpr float kCameraReferenceSize = 12.0f;

void BuildCamera(eng::World& world, float aspect) {
    world.Instantiate(
        [aspect](eng::GameObject& go) {
            go.transform().localPosition = {0, 4, -10};
            auto& camera = go.AddComponent<eng::Camera>();
            camera.SetAspect(aspect);
            camera.SetOrthographicSize(kCameraReferenceSize);
            auto& follow = go.AddComponent<eng::CameraFollow>();
            follow.zoomToFit = true;
            follow.followVertical = false;
            follow.SetReferenceSize(kCameraReferenceSize);
            go.AddComponent<eng::CameraShake>();
            go.AddComponent<CameraController>();
        },
        "Main Camera");
}

void BuildBackdrop(eng::World& world) {
    world.Instantiate(
        [](eng::GameObject& go) {
            go.transform().localPosition = {0, 6, 10};
            auto& bg = go.AddComponent<GamePlayBackground>();
            bg.gameBackground = &go.AddComponent<eng::SpriteRenderer>();
            bg.backGround = {"Backdrops/Dojo", "Backdrops/Canyon", "Backdrops/City",
                             "Backdrops/Temple"};
        },
        "Background");
}

}  // namespace

FightScene BuildFightScene(eng::World& world, const FightSceneOptions& options) {
    eng::Tweens(world);
    BuildCamera(world, options.aspect);
    BuildBackdrop(world);

    FightScene scene;
    if (!GameManager::playerCharacter || !GameManager::playerStats) {
        eng::Log::Error("Fight scene: no player record set up; the player is not built");
    } else {
        world.Instantiate(
            [&](eng::GameObject& go) {
                scene.player = &BuildFighter<PlayerControls>(go, GameFighterTemplate(true));
            },
            "Player");
    }
    if (!GameManager::enemyStats || !GameManager::enemyAI) {
        eng::Log::Error("Fight scene: no opponent record set up; the opponent is not built");
    } else {
        world.Instantiate(
            [&](eng::GameObject& go) {
                scene.enemy = &BuildFighter<EnemyControls>(go, GameFighterTemplate(false));
            },
            "Enemy");
    }
    return scene;
}
