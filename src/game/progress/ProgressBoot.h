// BootProgress: creates the long-lived data of a World — the story and survival data, the
// player's data (GameDataManager) and the hero roster (HeroesData) — and links them for the
// generic popups and the mode panels.
#pragma once

namespace eng {
class World;
}

struct ProgressBootSettings {
    // Every start runs the daily reset (GameDataManager::NewDay).
    bool newDay = false;
};

// Call once the World's services are in place and GameManager is bound to its Resources; the
// start-up scene calls it. Each object is created in the persistent scene (it survives every
// scene load) unless one already exists, so a second call changes nothing. In this order: the
// mode data (CreateModeData); the data manager, whose day check runs as it is created and
// resets the survival chances first on a new day; the roster, which reads itself and hands the
// current hero to the match setup. False, creating nothing, when the World has no save store or
// clock (logged). Main loop only.
bool BootProgress(eng::World& world, const ProgressBootSettings& settings = {});
