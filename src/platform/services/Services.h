// Services: every platform-facing service the game uses, built once at start-up and owned by the
// World (the real set in the apps, the scripted set in tests). Never reached through globals.
#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/resources/Resources.h"
#include "platform/store/Store.h"

namespace eng {

// Members may be null in a World that does not need them (engine-only tests); the game's boot
// checks that what it needs is there.
struct Services {
    std::unique_ptr<WallClock> clock;
    std::unique_ptr<ProfileDatabase> database;
    std::unique_ptr<SaveStore> save;   // over `database`
    std::unique_ptr<PrefStore> prefs;  // over `database`
    std::unique_ptr<Resources> resources;
    std::unique_ptr<AudioDevice> audio;  // null: the game runs silent

    // A profile on `database` with the given clock and asset root.
    static Services Make(std::unique_ptr<WallClock> clock, std::unique_ptr<ProfileDatabase> db,
                         std::filesystem::path assetRoot);
};

}  // namespace eng
