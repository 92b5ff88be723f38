/*
 * Reads a file into a string in 64 KB chunks, logging a message and returning nullopt on failure
 * or once the content passes the limit.
 */
#include "platform/resources/BoundedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/log/Log.h"

namespace eng {

std::optional<std::string> ReadBoundedFile(const std::filesystem::path& file, std::size_t limit,
                                           std::string_view what) {
    std::error_code ec;
    // Some platforms let fopen open a folder and fail only on reading. If this check itself fails,
    // ec absorbs the error and fopen decides.
    if (std::filesystem::is_directory(file, ec)) {
        Log::Error("{} {}: is a folder, not a file", what, file.string());
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"),
                                                             &std::fclose);
    if (!in) {
        Log::Error("{} {}: cannot be read: {}", what, file.string(), std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes;
    char buffer[64 * 1024];
    while (true) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, in.get());
        if (got == 0)
            break;
        // Tested before appending, so bytes never exceeds limit; a file of exactly limit bytes
        // passes.
        if (bytes.size() + got > limit) {
            Log::Error("{} {}: larger than {} MB; refused", what, file.string(), limit >> 20);
            return std::nullopt;
        }
        bytes.append(buffer, got);
    }
    // fread returns 0 both at the end and on an error; without this check a partial read would
    // pass as the whole file.
    if (std::ferror(in.get())) {
        Log::Error("{} {}: cannot be read: {}", what, file.string(), std::strerror(errno));
        return std::nullopt;
    }
    return bytes;
}

}  // namespace eng
