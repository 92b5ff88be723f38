/*
 * Assembles the game scene in a fixed order: replay tape, canvas and panel manager, in-match
 * panel, then stage and fighters. Callbacks link the panel, the window focus and the popup back to
 * these objects, looking their targets up when they fire instead of holding raw pointers. Later
 * survival opponents are built here as well and replace the enemy in the stored fight scene.
 */
#include "game/match/GamePlayCanvas.h"

#include "game/audio/FighterSounds.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/FighterTemplate.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameUIController.h"
#include "game/match/MatchTape.h"
#include "game/ui/UICanvasManager.h"
#include "game/ui/UILinks.h"
#include "platform/app/AppEvents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"

GamePlayCanvas& GamePlayCanvas::Build(eng::World& world, const FightSceneOptions& options) {
    // Before the stage draws its backdrop: the replay starts from this random state.
    if (MatchTape* tape = MatchTape::Find(world))
        tape->BeginMatch(options.aspect);
    GamePlayCanvas* canvas = nullptr;
    world.Instantiate(
        [&](eng::GameObject& o) {
            canvas = &o.AddComponent<GamePlayCanvas>();
            canvas->manager_ = &o.AddComponent<UICanvasManager>();
        },
        "Canvas");
    // Set before the panel and the fight are built, so Ins() already returns this canvas while
    // they are created.
    instance_ = canvas;
    // The yes/no popup's "back home" answer reaches whichever match is running.
    if (!UILinks::Get().backToHome) {
        // Captures nothing and asks for the current panel when called, so installing it once also
        // serves later matches.
        UILinks::Get().backToHome = [] {
            if (GameUIController* hud = GameUIController::Ins())
                hud->BackToHome();
        };
    }
    GameUIController* panel = GameUIController::Open(*canvas->manager_);
    canvas->panel_ = panel;
    if (panel) {
        // A weak reference: if the canvas is gone when the panel asks for an opponent, the request
        // does nothing.
        const eng::Ref<GamePlayCanvas> self(canvas);
        panel->spawnSurvivalEnemy = [self](bool isRight) {
            if (GamePlayCanvas* c = self.Get())
                c->InstantiateEnemySurvival(isRight);
        };
        const eng::Ref<GameUIController> ref(panel);
        eng::AppEvents::Of(world).AddFocusListener(*panel, [ref](bool focused) {
            // Losing focus (false) becomes pause = true, and regaining it becomes false.
            if (GameUIController* p = ref.Get())
                p->OnApplicationPause(!focused);
        });
    }
    canvas->fighters_ = BuildFightScene(world, options);
    return *canvas;
}

void GamePlayCanvas::InstantiateEnemySurvival(bool isRight) {
    using S = StaticStrings;
    EnemyControls* enemy = nullptr;
    GetWorld().Instantiate(
        [&](eng::GameObject& go) {
            // The side it enters from decides its facing: towards the stage's centre.
            const float side = isRight ? 1.0f : -1.0f;
            go.transform().localRotation = transform().localRotation;
            go.transform().SetPosition({side * S::enemySpawningPosition, S::yPosition, 0});
            // From the right, side is 1: x is positive and the x scale negative, which mirrors the
            // fighter to face left. From the left both signs flip.
            go.transform().localScale = {-side * S::xScale, S::yScale, 1};
            enemy = &BuildFighter<EnemyControls>(go, GameFighterTemplate(false));
            enemy->isReadyToFight = false;
            enemy->SetIsAbleToMove(true);
        },
        "Enemy");
    // Only the stored pointer changes; the previous opponent's object is not removed here.
    fighters_.enemy = enemy;
}
