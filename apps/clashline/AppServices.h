// AppServices: the real service set of the game app — the system clock, the player's profile
// database under SDL's preference folder, the assets, and the sound device.
#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/services/Services.h"

// Where the profile lives: SDL_GetPrefPath("Clashline", "Clashline") + "profile.db"; empty when
// SDL has no such folder for this user (the profile then lives in memory, logged).
std::filesystem::path ProfileFile();

// `profile` empty: an in-memory profile (headless runs leave no trace). `audio` null: silent
// (eng::NullAudioDevice). Assets from Resources::DefaultRoot(): beside the binary, else the
// source tree's.
eng::Services MakeAppServices(const std::filesystem::path& profile,
                              std::unique_ptr<eng::AudioDevice> audio);
