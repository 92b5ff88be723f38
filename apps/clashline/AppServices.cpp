#include "AppServices.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/ProfileFolder.h"
#include "platform/store/Store.h"

std::optional<std::filesystem::path> ChooseProfileFile(const std::filesystem::path& folder,
                                                       bool headless, std::string& error) {
    if (!folder.empty()) {
        if (auto problem = eng::PrepareProfileFolder(folder)) {
            error = *problem;
            return std::nullopt;
        }
        return eng::ProfileFileIn(folder);
    }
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
                              std::unique_ptr<eng::AudioDevice> audio) {
    std::unique_ptr<eng::ProfileDatabase> db = profile.empty()
                                                   ? eng::ProfileDatabase::OpenInMemory()
                                                   : eng::ProfileDatabase::Open(profile);
    eng::Services services = eng::Services::Make(std::make_unique<eng::SystemWallClock>(),
                                                 std::move(db), eng::Resources::DefaultRoot());
    services.audio = audio ? std::move(audio) : std::make_unique<eng::NullAudioDevice>();
    return services;
}
