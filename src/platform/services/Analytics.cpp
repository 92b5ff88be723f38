/*
 * Appends each event as one JSON line to a file of limited size. The line is built first because
 * Trim needs its exact length to decide whether room must be made, and only then is it appended
 * and flushed. The file is opened anew for each event, so no handle is held open while Trim
 * replaces it.
 */
#include "platform/services/Analytics.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/store/WallClock.h"

namespace eng {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, const WallClock* clock,
                                       std::size_t maxBytes)
    : file_(std::move(file)), clock_(clock), maxBytes_(maxBytes) {}

void JsonLinesAnalytics::LogEvent(std::string_view name) {
    Log::Debug("Analytics: {}", name);
    if (file_.empty())
        return;
    nlohmann::json line;
    if (clock_)
        line["time"] = clock_->Now().ToString();
    line["event"] = std::string(name);
    // Invalid UTF-8 in a name is replaced rather than failing the whole line.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    Trim(text.size());
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out || !(out << text).flush())
        Log::Error("Analytics: cannot write to {}", file_.string());
}

void JsonLinesAnalytics::Trim(std::size_t incoming) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file_, ec);
    // An error here usually means the file does not exist yet, so there is nothing to trim.
    if (ec || size + incoming <= maxBytes_)
        return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    in.close();
    const std::string text = all.str();
    // Keep the newest lines that fit in half the budget, from a line start.
    std::size_t from = text.size() > maxBytes_ / 2 ? text.size() - maxBytes_ / 2 : 0;
    if (from > 0) {
        // Searching from one byte earlier keeps a line that starts exactly at the cut. With a
        // limit of 100 and 95 bytes on disk, from is 45; a newline at 44 leaves it at 45,
        // otherwise it moves past the next newline.
        const std::size_t nl = text.find('\n', from - 1);
        from = nl == std::string::npos ? text.size() : nl + 1;
    }
    const std::filesystem::path tmp = file_.string() + ".tmp";
    {
        // The shortened copy goes to a second file, so a failed write leaves the original whole.
        // The enclosing block closes the stream before the rename.
        std::ofstream out(tmp, std::ios::trunc | std::ios::binary);
        if (!out || !(out << text.substr(from)).flush()) {
            Log::Error("Analytics: cannot trim {}", file_.string());
            return;
        }
    }
    std::filesystem::rename(tmp, file_, ec);
    if (ec)
        Log::Error("Analytics: cannot replace {}: {}", file_.string(), ec.message());
}

}  // namespace eng
