// ProfileFolder: where a player's profile lives on disk — the user's data folder by default, or a
// folder named on the command line — and the check that a folder can hold one.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Reads an environment variable; nullopt when unset.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The process environment.
std::optional<std::string> ProcessEnv(std::string_view name);

// The profile database's name inside its folder.
inline constexpr std::string_view kProfileFileName = "profile.db";

// $XDG_DATA_HOME/clashline, else $HOME/.local/share/clashline. An XDG_DATA_HOME that is empty or
// relative is ignored, as the base-directory rules say; nullopt when neither variable gives an
// absolute folder.
std::optional<std::filesystem::path> DefaultProfileFolder(const EnvLookup& env = ProcessEnv);

// Creates `folder` (and its parents) when missing. Nullopt when it is a usable folder; else the
// reason, fit to show the player ("'/x' is a file, not a folder").
std::optional<std::string> PrepareProfileFolder(const std::filesystem::path& folder);

inline std::filesystem::path ProfileFileIn(const std::filesystem::path& folder) {
    return folder / kProfileFileName;
}

}  // namespace eng
