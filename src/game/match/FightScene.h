// FightScene: builds the stage of a match — the fight camera, the backdrop, the meteor effect and
// the two fighters from the records in GameManager.
#pragma once

namespace eng {
class World;
}
class PlayerControls;
class EnemyControls;

struct FightSceneOptions {
    float aspect = 16.0f / 9.0f;  // of the screen the camera shows the fight on
};

// What was built; the fighters also register themselves in GameManager when they wake.
struct FightScene {
    PlayerControls* player = nullptr;
    EnemyControls* enemy = nullptr;
};

// Call inside a scene builder (or on an empty scene). The records must already be set up in
// GameManager (AssignHero, ChooseDifficultyVersus, PlayStoryMode, ...); a missing record leaves
// its fighter unbuilt (null) and is logged.
FightScene BuildFightScene(eng::World& world, const FightSceneOptions& options = {});
