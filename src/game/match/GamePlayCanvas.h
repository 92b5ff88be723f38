// GamePlayCanvas: the game scene's own singleton — when the scene starts it opens the in-match
// panel and builds the stage and both fighters, and it creates each new survival opponent.
#pragma once

#include "game/match/FightScene.h"
#include "game/match/GameUIController.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

// The newest instance is the one reached through Ins(); it lives and dies with its scene. The
// panel hears the window's focus through eng::AppEvents (leaving the window pauses the match).
// Main loop only.
class GamePlayCanvas : public eng::Behaviour {
public:
    // Call inside a scene builder with GameManager set up: the panel manager, the panel
    // "GamePlay/GamePlayUI" on top of its layer, then the stage and the fighters. The panel may
    // be null (logged) when it cannot be built; the fight is built all the same.
    static GamePlayCanvas& Build(eng::World& world, const FightSceneOptions& options = {});
    static GamePlayCanvas* Ins() { return instance_.Get(); }

    GameUIController* Panel() const { return panel_.Get(); }
    UICanvasManager* Manager() const { return manager_.Get(); }
    const FightScene& Fighters() const { return fighters_; }

    // The next survival opponent from the opponent template, at x = ±enemySpawningPosition
    // (+ when `isRight`) on the floor line, facing the stage, not yet ready to fight: it walks in
    // and starts the clock when it reaches its fighting distance.
    void InstantiateEnemySurvival(bool isRight);

private:
    static inline eng::Ref<GamePlayCanvas> instance_;
    eng::Ref<GameUIController> panel_;
    eng::Ref<UICanvasManager> manager_;
    FightScene fighters_;
};
