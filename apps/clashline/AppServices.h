// AppServices: the real service set of the game app — the system clock, the player's profile
// database in the user's data folder (or the one named by --profile), the assets, and the sound
// device.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/services/Services.h"

// The profile database to open. `folder` given: "profile.db" in it, the folder created when
// missing; nullopt with `error` set when it cannot be used. No folder: an in-memory profile for
// headless runs (they leave no trace), else the user's data folder (eng::DefaultProfileFolder);
// when that cannot be had the profile lives in memory (logged) and the result is empty.
std::optional<std::filesystem::path> ChooseProfileFile(const std::filesystem::path& folder,
                                                       bool headless, std::string& error);

// How the platform services are chosen besides the player's settings.
struct ServiceChoices {
    // Only a run in a window opens the browser, uses the desktop's clipboard and notification
    // service and shows ads; without one, `ads` still asks for them (the ad screenshots).
    bool window = false;
    bool ads = false;
    // The game server for this run ("host:port"), over the settings' one; named, a run without a
    // window gets the HTTP client too (its survival leaderboard works). Empty: the settings'
    // server, and headless runs stay offline.
    std::string server;
};

// `profile` empty: an in-memory profile. `audio` null: silent (eng::NullAudioDevice). Assets from
// Resources::DefaultRoot(): beside the binary, else the source tree's. The services follow the
// player's settings (eng::ServiceSettings, synced with "settings.json" beside the profile): house
// ads with their fill or none, reminders through the desktop's notification service or none, the
// network check and the HTTP client (windows only, unless `choices.server` names one) against the
// configured game server; analytics go to "analytics.jsonl" beside the
// profile (only to the log for an in-memory one).
eng::Services MakeAppServices(const std::filesystem::path& profile,
                              std::unique_ptr<eng::AudioDevice> audio, ServiceChoices choices = {});
