#include "game/match/FightScene.h"

#include "game/audio/FighterSounds.h"
#include "game/combat/CameraController.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/FighterTemplate.h"
#include "game/combat/GamePlayBackground.h"
#include "game/combat/GamePlayEffectController.h"
#include "game/combat/MovementTrigger.h"
#include "game/combat/PlayerControls.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/camera/CameraShake.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/sprite/SpriteRenderer.h"
#include "platform/tween/TweenService.h"

namespace {

// Wide enough that a player starting at the usual distance reaches it after a few steps.
constexpr float kMovementZoneWidth = 9.0f;

constexpr float kCameraReferenceSize = 12.0f;
// Where the camera starts (follow then keeps the floor line in place as it zooms).
constexpr float kCameraHeight = StaticStrings::yPosition + kCameraReferenceSize * 0.6f;

void BuildCamera(eng::World& world, float aspect) {
    world.Instantiate(
        [aspect](eng::GameObject& go) {
            go.transform().localPosition = {0, kCameraHeight, -10};
            auto& camera = go.AddComponent<eng::Camera>();
            camera.SetAspect(aspect);
            camera.SetOrthographicSize(kCameraReferenceSize);
            auto& follow = go.AddComponent<eng::CameraFollow>();
            follow.zoomToFit = true;
            follow.followVertical = false;
            // The fighters' feet stay a fifth of the way up the view, clear of the bottom edge.
            follow.floorY = StaticStrings::yPosition;
            // Room for a fighter's reach beyond its position, so neither walks half off the edge.
            follow.zoomMargin = CameraController::kFighterReach + 0.5f;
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

// The meteor shower over the stage; it falls only when the match asks for it (StartMeteo).
void BuildMeteorShower(eng::World& world) {
    world.Instantiate(
        [](eng::GameObject& go) {
            auto& effects = go.AddComponent<GamePlayEffectController>();
            eng::GameObject& sky = go.GetWorld().CreateGameObject("Meteor", &go.transform());
            sky.transform().localPosition = {0, 22, 0};
            auto& meteors = sky.AddComponent<eng::ParticleSystem>();
            meteors.effectId = "Meteor";
            meteors.looping = true;
            meteors.rateOverTime = 5;
            meteors.startLifetime = {1.2f, 1.6f};
            meteors.startSpeed = {22, 30};
            meteors.startSize = {1.2f, 2.2f};
            meteors.direction = {-0.5f, -1};
            meteors.spreadDegrees = 10;
            meteors.radius = 40;
            effects.meteoParticle = &meteors;
        },
        "GamePlayEffect");
}

}  // namespace

FightScene BuildFightScene(eng::World& world, const FightSceneOptions& options) {
    eng::Tweens(world);
    BuildCamera(world, options.aspect);
    BuildBackdrop(world);
    BuildMeteorShower(world);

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
                // The tutorial's walking target: a zone around the opponent, shown only while the
                // walking lesson runs, so walking up to the opponent completes it.
                eng::GameObject& zone =
                    go.GetWorld().CreateGameObject("MovementTrigger", &go.transform());
                auto& box = zone.AddComponent<eng::BoxCollider2D>();
                box.size = {kMovementZoneWidth, 5.0f};
                box.offset = {0.0f, 2.5f};
                zone.AddComponent<MovementTrigger>();
            },
            "Enemy");
    }
    return scene;
}
