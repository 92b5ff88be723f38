#include "AppServices.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/services/DbusNotifications.h"
#include "platform/services/HouseAds.h"
#include "platform/services/LoggingUrlOpener.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/TcpReachability.h"
#include "platform/services/ThreadedHttpClient.h"
#include "platform/store/ProfileFolder.h"
#include "platform/store/Store.h"

#ifdef CLASHLINE_HAVE_SDL_INPUT
#include "sdl/SdlDesktop.h"
#endif

// A folder asked for by name must work, so a problem with it returns nullopt and fills `error`.
// Trouble with the default folder is only logged, and the game goes on with an empty path, a
// profile in memory.
std::optional<std::filesystem::path> ChooseProfileFile(const std::filesystem::path& folder,
                                                       bool headless, std::string& error) {
    if (!folder.empty()) {
        if (auto problem = eng::PrepareProfileFolder(folder)) {
            error = *problem;
            return std::nullopt;
        }
        return eng::ProfileFileIn(folder);
    }
    // Checked after the named folder, so a headless run keeps a profile only when given one and
    // otherwise leaves the user's own untouched.
    if (headless)
        return std::filesystem::path();
    const std::optional<std::filesystem::path> home = eng::DefaultProfileFolder();
    if (!home) {
        eng::Log::Error(
            "App: neither XDG_DATA_HOME nor HOME names a folder; the profile lives "
            "in memory");
        return std::filesystem::path();
    }
    if (auto problem = eng::PrepareProfileFolder(*home)) {
        eng::Log::Error("App: {}; the profile lives in memory", *problem);
        return std::filesystem::path();
    }
    return eng::ProfileFileIn(*home);
}

eng::Services MakeAppServices(const std::filesystem::path& profile,
                              std::unique_ptr<eng::AudioDevice> audio, ServiceChoices choices) {
    std::unique_ptr<eng::ProfileDatabase> db = profile.empty()
                                                   ? eng::ProfileDatabase::OpenInMemory()
                                                   : eng::ProfileDatabase::Open(profile);
    eng::Services services = eng::Services::Make(std::make_unique<eng::SystemWallClock>(),
                                                 std::move(db), eng::Resources::DefaultRoot());
    services.audio = audio ? std::move(audio) : std::make_unique<eng::NullAudioDevice>();
    // Analytics and the notifier are handed this clock, which `services` owns, so it must not be
    // replaced after this point.
    const eng::WallClock& clock = *services.clock;
    // Without preferences the built-in settings apply. A profile in memory has no folder for a
    // settings file, so its settings are read from the preferences alone.
    const eng::ServiceSettings settings =
        !services.prefs ? eng::ServiceSettings{}
        : profile.empty()
            ? eng::ServiceSettings::Read(*services.prefs)
            : eng::ServiceSettings::Sync(*services.prefs,
                                         profile.parent_path() / eng::ServiceSettings::kFileName);

#ifdef CLASHLINE_HAVE_SDL_INPUT
    if (choices.window) {
        services.urls = std::make_shared<sdl::SdlUrlOpener>();
        services.clipboard = std::make_unique<sdl::SdlClipboard>();
    }
#endif
    // Fills in whatever the window branch left unset, also in builds without SDL. This has to
    // precede the review service, which takes the URL opener.
    if (!services.urls)
        services.urls = std::make_shared<eng::LoggingUrlOpener>();
    if (!services.clipboard)
        services.clipboard = std::make_unique<eng::RecordingClipboard>();
    services.review = std::make_unique<eng::StorePageReview>(services.urls);
    if (profile.empty())
        services.replays = std::make_unique<eng::MemoryShelf>();
    else
        services.replays = std::make_unique<eng::FolderShelf>(profile.parent_path() / "replays");

    const auto named = eng::ServerAddress::Parse(choices.server);
    if (!choices.server.empty() && !named)
        eng::Log::Error("App: '{}' is no game server address; the settings' one is used",
                        choices.server);
    // The order is the address given for this run, then the settings' one, then kDefault. The
    // argument of value_or is evaluated even when the settings' address is good, so kDefault must
    // always parse.
    const auto server =
        named ? *named
              : eng::ServerAddress::Parse(settings.gameServer)
                    .value_or(*eng::ServerAddress::Parse(eng::ServerAddress::kDefault));
    services.network = std::make_unique<eng::TcpReachability>(server);
    // Headless runs stay offline unless asked, so scripted sessions play the same whatever
    // server runs here.
    if (choices.window || named)
        services.http = std::make_unique<eng::ThreadedHttpClient>(server);
    // The settings can switch ads off for every run; when they are on, a headless run still has to
    // ask for them.
    if (settings.ads && (choices.window || choices.ads)) {
        eng::HouseAds::Config config;
        config.fillPercent = settings.adFill;
        services.ads = std::make_unique<eng::HouseAds>(config);
    }
    services.analytics = std::make_unique<eng::JsonLinesAnalytics>(
        profile.empty() ? std::filesystem::path() : profile.parent_path() / "analytics.jsonl",
        &clock);
    if (settings.notifications) {
        eng::DesktopNotifier::Show show;
        // The lambda shares ownership of the bus, keeping it alive as long as the notifier holds
        // the function. Without a window `show` stays empty.
        if (choices.window) {
            auto bus = std::make_shared<eng::DbusNotifications>("Clashline");
            show = [bus](const eng::LocalNotification& n) { return bus->Show(n); };
        }
        services.notifier = std::make_unique<eng::DesktopNotifier>(clock, std::move(show));
    }
    return services;
}
