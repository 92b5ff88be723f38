/*
 * Picks the profile folder from environment variables, then checks on disk that a folder can hold
 * the profile. Choosing only builds a path; the prepare step is what touches the disk, and it
 * reports trouble as text, with nullopt meaning success.
 */
#include "platform/store/ProfileFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

namespace eng {

namespace {

constexpr std::string_view kAppFolder = "clashline";

std::optional<std::filesystem::path> AbsoluteFrom(const EnvLookup& env, std::string_view name) {
    const std::optional<std::string> value = env(name);
    if (!value || value->empty())
        return std::nullopt;
    std::filesystem::path path(*value);
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

}  // namespace

std::optional<std::string> ProcessEnv(std::string_view name) {
    // The copy supplies the terminating null that getenv needs and a string_view may lack.
    const char* value = std::getenv(std::string(name).c_str());
    if (!value)
        return std::nullopt;
    return std::string(value);
}

std::optional<std::filesystem::path> DefaultProfileFolder(const EnvLookup& env) {
    if (auto data = AbsoluteFrom(env, "XDG_DATA_HOME"))
        return *data / kAppFolder;
    if (auto home = AbsoluteFrom(env, "HOME"))
        return *home / ".local" / "share" / kAppFolder;
    return std::nullopt;
}

std::optional<std::string> PrepareProfileFolder(const std::filesystem::path& folder) {
    if (folder.empty())
        return "no profile folder was given";
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(folder, ec);
    // Also false when the status could not be read: create_directories then runs into the same
    // trouble and its error becomes the message. That call returns false without an error when
    // there was nothing to create, so ec is tested too.
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status))
            return fmt::format("'{}' is not a folder", folder.string());
    } else if (!std::filesystem::create_directories(folder, ec) && ec) {
        return fmt::format("cannot create the folder '{}': {}", folder.string(), ec.message());
    }
    // The database and its journal files are created beside each other: the folder itself must
    // take new files.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return fmt::format("cannot write in the folder '{}'", folder.string());
    return std::nullopt;
}

}  // namespace eng
