// GameBoot: the game's scenes and its start — the start-up scene with the loading screen and the
// long-lived managers, the home scene, and the two fight scenes.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {
class UrlOpener;
class World;
}  // namespace eng
class SoundLibrary;

struct GameBootOptions {
    // Empty: the loading screen chooses (the tutorial on the first play, else the home scene).
    // A scene name: loaded behind the splash instead, with GameManager already set up for it
    // (the fights named on the command line).
    std::string startScene;
    // The clips of the game-wide sound player; null: SoundLibrary::Shared().
    std::shared_ptr<SoundLibrary> sounds;
    // Make every clip behind the splash, so no sound is synthesised during play.
    bool preloadSounds = true;
    // Where the store page opens; null: the address is only logged.
    std::shared_ptr<eng::UrlOpener> urlOpener;
    // Why the player's profile could not be used as it was found (ProfileDatabase::OpenProblem);
    // when set, the first home screen shows the message popup's error kind, once.
    std::string profileProblem;
};

// Registers the four scenes on `world` (its services in place) and requests the start-up scene;
// the next Step brings it in. The start-up scene makes, in the persistent scene: the application
// object, the game-wide sound player, the tutorial controller and the loading screen; it links
// the generic popups (click sound, rating, scene loading, the tutorial reset, quitting through
// eng::AppEvents), registers the game's panel classes and binds the store page setting
// ("Settings/Store"). Call once per world. Main loop only.
void BootGame(eng::World& world, GameBootOptions options = {});
