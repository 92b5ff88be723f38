// Analytics: named events the game reports (ad outcomes). The desktop appends them as JSON lines
// to a bounded file in the profile folder; tests record them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class WallClock;

// Main loop only. Logging never fails the caller: problems are written to the developer log.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
};

// Each event is one line {"time":"YYYY-MM-DD HH:MM:SS","event":NAME} (NAME JSON-escaped), also
// written to the developer log at debug level. When the file would grow past `maxBytes`, the
// oldest lines are dropped so that about half of it is left; a line is never cut. An empty path
// only logs. `clock` is borrowed and must outlive this; null stamps no time.
class JsonLinesAnalytics final : public Analytics {
public:
    static constexpr std::size_t kDefaultMaxBytes = 256 * 1024;

    JsonLinesAnalytics(std::filesystem::path file, const WallClock* clock,
                       std::size_t maxBytes = kDefaultMaxBytes);

    void LogEvent(std::string_view name) override;
    const std::filesystem::path& File() const { return file_; }

private:
    void Trim(std::size_t incoming);

    std::filesystem::path file_;
    const WallClock* clock_;
    std::size_t maxBytes_;
};

class RecordingAnalytics final : public Analytics {
public:
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

}  // namespace eng
