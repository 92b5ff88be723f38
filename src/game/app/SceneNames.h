// SceneNames: the game's four scenes, as the scene loader knows them.
#pragma once

#include <string_view>

struct SceneNames {
    // The first scene loaded; it holds the loading screen and the long-lived managers and is
    // never loaded by name again.
    static constexpr std::string_view STARTUP_SCENE = "StartupScene";
    static constexpr std::string_view HOME_SCENE = "HomeScene";
    // Tutorial, first battle, story, versus and training fights.
    static constexpr std::string_view GAME_SCENE = "GameScene";
    static constexpr std::string_view SURVIVAL_SCENE = "SurvivalScene";
};
