// GamePlayPanel: opens the in-match panel ("GamePlay/GamePlayUI": names, avatars, bars, the
// control buttons, the clock and the match's screen effects) over the app's fight scene.
#pragma once

class GameUIController;
namespace eng {
class World;
}

// Creates the scene's panel manager and opens the panel on it; the panel then runs the match
// (intro, clock, controls, end) and hears the window's focus through eng::AppEvents. Call inside
// the fight scene's builder with GameManager set up. Null when the panel cannot be opened
// (logged): the app then runs the match with its own stand-ins.
GameUIController* OpenGamePlayPanel(eng::World& world);
