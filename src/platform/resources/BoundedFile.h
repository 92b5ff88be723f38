// BoundedFile: reads a whole file the game was given, refusing one larger than it could mean, so
// a wrong path (a device, a huge log) ends in a clear message instead of memory running out.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Scripts, bindings and the other small text files a player or tool hands the game.
inline constexpr std::size_t kInputFileLimit = 4u << 20;
// The game's own records; the largest skeleton is about half a megabyte.
inline constexpr std::size_t kRecordFileLimit = 32u << 20;

// The bytes of `file`, or nullopt when it cannot be read or holds more than `limit` bytes (read
// no further than that, so endless devices are refused too). Failures are logged as
// "<what> <file>: <reason>".
std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t limit,
                                           std::string_view what);

}  // namespace eng
