// RequestCheck: validation of a request's JSON body against what its endpoint expects — the
// members allowed, their types and ranges; the first problem becomes a 400 answer.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace server {

class RequestCheck {
public:
    // `body` must be a JSON object holding no member outside `allowed`.
    RequestCheck(const nlohmann::json& body, std::initializer_list<std::string_view> allowed);

    // Each returns the value, or nothing after recording the first problem.
    std::optional<std::string> Token(std::string_view key, std::size_t minLen, std::size_t maxLen);
    std::optional<std::string> Name(std::string_view key, bool required);
    std::optional<std::string> Url(std::string_view key, bool required);
    std::optional<std::int64_t> Int(std::string_view key, std::int64_t min, std::int64_t max,
                                    std::optional<std::int64_t> fallback = std::nullopt);
    std::optional<std::string> OneOf(std::string_view key,
                                     std::initializer_list<std::string_view> values);
    // Optional binary as base64 text of at most `maxBytes` decoded; absent reads as empty.
    std::optional<std::string> Base64(std::string_view key, std::size_t maxBytes);
    // A member that must itself be an object (checked by a nested RequestCheck).
    const nlohmann::json* Object(std::string_view key);

    bool Ok() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

    static constexpr std::size_t kMaxNameBytes = 32;
    static constexpr std::size_t kMaxUrlBytes = 256;

private:
    const nlohmann::json* Member(std::string_view key, bool required);
    // Member() that must also be a string; one of another type fails.
    const nlohmann::json* StringMember(std::string_view key, bool required);
    void Fail(std::string problem);

    const nlohmann::json& body_;
    std::string problem_;
};

// True for valid UTF-8 without control characters.
bool IsCleanUtf8(std::string_view text);

}  // namespace server
