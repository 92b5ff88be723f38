// ModeScenes: how the mode panels leave the menus — the player's current hero, and the start of
// a fight (menu music off, the fight scene through the loading screen).
#pragma once

#include <string_view>

#include "game/combat/Hero.h"

struct ModeScenes {
    static constexpr std::string_view kGameScene = "GameScene";
    static constexpr std::string_view kSurvivalScene = "SurvivalScene";

    // The roster's current hero; without a roster link, the match setup's player hero.
    static Hero CurrentHero();
    // Stops the menu music and loads `scene` through the loading screen (both through links;
    // an absent one is logged and skipped).
    static void StartFight(std::string_view scene);
};
