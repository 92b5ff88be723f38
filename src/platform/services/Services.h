// Services: every platform-facing service the game uses, built once at start-up and owned by the
// World (the real set in the apps, the scripted set in tests). Never reached through globals.
#pragma once

#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/resources/Resources.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Analytics.h"
#include "platform/services/Clipboard.h"
#include "platform/services/HttpClient.h"
#include "platform/services/LocalNotifier.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/ReviewService.h"
#include "platform/services/UrlOpener.h"
#include "platform/store/FileShelf.h"
#include "platform/store/Store.h"

namespace eng {

// Members may be null in a World that does not need them (engine-only tests); the game's boot
// checks that what it needs is there. Null `ads` is a build or setting without advertising, null
// `notifier` one without reminders; the game runs on without them. The World's ServicePump
// polls `network`, `http`, `ads` and `notifier` once per frame, so their answers arrive on the main
// loop.
struct Services {
    std::unique_ptr<WallClock> clock;
    std::unique_ptr<ProfileDatabase> database;
    std::unique_ptr<SaveStore> save;   // over `database`
    std::unique_ptr<PrefStore> prefs;  // over `database`
    std::unique_ptr<Resources> resources;
    std::unique_ptr<AudioDevice> audio;  // null: the game runs silent
    // Shared: the class-wide store helpers keep it between worlds.
    std::shared_ptr<UrlOpener> urls;
    std::unique_ptr<Clipboard> clipboard;
    std::unique_ptr<NetworkReachability> network;
    // The game server's JSON interface; null: the game plays offline.
    std::unique_ptr<HttpClient> http;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<LocalNotifier> notifier;
    std::unique_ptr<ReviewService> review;
    // The profile's replays (a folder beside the profile database); null: none are kept.
    std::unique_ptr<FileShelf> replays;

    // A profile on `database` with the given clock and asset root.
    static Services Make(std::unique_ptr<WallClock> clock, std::unique_ptr<ProfileDatabase> db,
                         std::filesystem::path assetRoot);
};

}  // namespace eng
