// BootProgress: creates the long-lived saved-data managers of a World — the player's data
// (GameDataManager) and the hero roster (HeroesData) — and links them for the generic popups.
#pragma once

#include <functional>

namespace eng {
class World;
}

class GameDataManager;

struct ProgressBootSettings {
    // Every start runs the daily reset (GameDataManager::NewDay).
    bool newDay = false;
    // Runs on the data manager's template, before it wakes: the place to add daily-reset steps
    // (OnNewDay) so this start's day check reaches them. May be empty.
    std::function<void(GameDataManager&)> configureData;
};

// Call once the World's services are in place and GameManager is bound to its Resources; the
// start-up scene calls it. Each manager is created in the persistent scene (it survives every
// scene load) unless one already exists, so a second call changes nothing. The data manager
// runs its day check as it is created, then the roster reads itself and hands the current hero
// to the match setup. False, creating nothing, when the World has no save store or clock
// (logged). Main loop only.
bool BootProgress(eng::World& world, const ProgressBootSettings& settings = {});
