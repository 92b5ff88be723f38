/*
 * Sends messages to live captures and to a spdlog console logger through one shared state. Write
 * is the common path: it records in the captures first, then applies the console switch and the
 * level filter.
 */
#include "platform/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace eng {
namespace {

struct LogState {
    LogLevel level = LogLevel::Debug;
    bool console = true;
    std::vector<LogCapture*> captures;
    std::shared_ptr<spdlog::logger> logger = spdlog::stderr_color_mt("clashline");
};

LogState& State() {
    // Built on first use, so logging works even from another file's static initialiser.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    for (LogCapture* c : s.captures)
        c->entries_.push_back({level, std::string(message)});
    // Placed after the captures, so they also receive what the console drops.
    if (!s.console || level < s.level)
        return;
    // The level was checked above, so spdlog's own filter is opened fully.
    s.logger->set_level(spdlog::level::trace);
    // Passed as an argument, so braces in the message aren't read as placeholders.
    s.logger->log(ToSpd(level), "{}", message);
}

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
void Log::SetConsoleEnabled(bool enabled) {
    State().console = enabled;
}

LogCapture::LogCapture() {
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message.find(fragment) != std::string::npos;
    });
}

}  // namespace eng
