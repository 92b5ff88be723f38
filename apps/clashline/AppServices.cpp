#include "AppServices.h"

#include <SDL2/SDL.h>

#include "platform/audio/NullAudioDevice.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/Store.h"

std::filesystem::path ProfileFile() {
    char* folder = SDL_GetPrefPath("Clashline", "Clashline");
    if (!folder) {
        eng::Log::Error("App: no preference folder ({}); the profile lives in memory",
                        SDL_GetError());
        return {};
    }
    std::filesystem::path file = std::filesystem::path(folder) / "profile.db";
    SDL_free(folder);
    return file;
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
