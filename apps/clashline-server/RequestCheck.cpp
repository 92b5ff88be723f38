/*
 * Reads typed values out of a JSON body and remembers the first problem met. The constructor
 * checks the body's shape and member names, then each getter looks its member up through Member,
 * checks type and range, and returns the value or records a failure. Once a problem is recorded
 * every later lookup gives nothing, so a caller can read all its members in a row and test Ok()
 * once before using them. The body is held by reference and must outlive the checker.
 */
#include "RequestCheck.h"

#include "platform/text/Base64.h"

#include <fmt/format.h>

#include <algorithm>

namespace server {

RequestCheck::RequestCheck(const nlohmann::json& body,
                           std::initializer_list<std::string_view> allowed)
    : body_(body) {
    if (!body.is_object()) {
        Fail("the body must be a JSON object");
        return;
    }
    for (const auto& [key, value] : body.items()) {
        // Unknown members are refused rather than ignored, so a misspelt optional member gives an
        // error instead of silently reading as absent.
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            Fail(fmt::format("unexpected member \"{}\"", key.substr(0, 40)));
            return;
        }
    }
}

void RequestCheck::Fail(std::string problem) {
    // The first problem stays; an empty text would not count as a failure, since Ok() tests for
    // emptiness.
    if (problem_.empty())
        problem_ = std::move(problem);
}

// Null has two meanings: a problem is recorded, or an optional member is absent. Callers that
// accept absence tell them apart with Ok(). The pointer leads into the body and is not a copy.
const nlohmann::json* RequestCheck::Member(std::string_view key, bool required) {
    if (!Ok())
        return nullptr;
    const auto it = body_.find(key);
    if (it == body_.end()) {
        if (required)
            Fail(fmt::format("\"{}\" is missing", key));
        return nullptr;
    }
    return &*it;
}

const nlohmann::json* RequestCheck::StringMember(std::string_view key, bool required) {
    const nlohmann::json* v = Member(key, required);
    // A member present with the JSON value null is not a string, so it fails here even when it is
    // optional.
    if (v && !v->is_string()) {
        Fail(fmt::format("\"{}\" must be a string", key));
        return nullptr;
    }
    return v;
}

std::optional<std::string> RequestCheck::Token(std::string_view key, std::size_t minLen,
                                               std::size_t maxLen) {
    const nlohmann::json* v = StringMember(key, true);
    if (!v)
        return std::nullopt;
    const auto& s = v->get_ref<const std::string&>();
    // Plain range comparisons keep the test independent of the locale, unlike isalnum, and refuse
    // every non-ASCII byte.
    const bool charset = std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
    if (s.size() < minLen || s.size() > maxLen || !charset) {
        Fail(fmt::format("\"{}\" must be {} to {} letters, digits, '-' or '_'", key, minLen,
                         maxLen));
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> RequestCheck::Base64(std::string_view key, std::size_t maxBytes) {
    const nlohmann::json* v = StringMember(key, false);
    if (!v)
        return Ok() ? std::optional<std::string>(std::string()) : std::nullopt;
    const auto& s = v->get_ref<const std::string&>();
    // The length is tested before decoding, so an oversized text is refused without the work of
    // decoding it. A present but empty member is refused too; only an absent one reads as empty.
    std::optional<std::string> bytes =
        s.size() <= (maxBytes + 2) / 3 * 4 ? eng::Base64Decode(s) : std::nullopt;
    if (!bytes || bytes->empty()) {
        Fail(fmt::format("\"{}\" must be base64 of 1 to {} bytes", key, maxBytes));
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> RequestCheck::Name(std::string_view key, bool required) {
    const nlohmann::json* v = StringMember(key, required);
    if (!v)  // absent and optional reads as empty
        return Ok() ? std::optional<std::string>(std::string()) : std::nullopt;
    const auto& s = v->get_ref<const std::string&>();
    // The limit counts bytes, not characters: 16 two-byte letters fill the 32 allowed. IsCleanUtf8
    // accepts an empty text, so emptiness is tested separately, and first, because front() and
    // back() need at least one character.
    if (s.empty() || s.size() > kMaxNameBytes || !IsCleanUtf8(s) || s.front() == ' ' ||
        s.back() == ' ') {
        Fail(
            fmt::format("\"{}\" must be 1 to {} bytes of text without control characters or "
                        "spaces at its ends",
                        key, kMaxNameBytes));
        return std::nullopt;
    }
    return s;
}

std::optional<std::string> RequestCheck::Url(std::string_view key, bool required) {
    const nlohmann::json* v = StringMember(key, required);
    if (!v)  // absent and optional reads as empty
        return Ok() ? std::optional<std::string>(std::string()) : std::nullopt;
    const auto& s = v->get_ref<const std::string&>();
    // Present but empty is a valid value here, unlike in Name, and skips the scheme test.
    if (s.empty())
        return s;
    const bool scheme = s.starts_with("https://") || s.starts_with("http://");
    // Keeps 0x21 to 0x7E, which leaves out spaces, control characters and all non-ASCII bytes. The
    // cast matters where char is signed, as bytes from 0x80 up would otherwise compare as
    // negative.
    const bool clean = std::all_of(s.begin(), s.end(), [](char c) {
        return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f;
    });
    if (!scheme || !clean || s.size() > kMaxUrlBytes) {
        Fail(
            fmt::format("\"{}\" must be empty or an http(s) address of at most {} printable "
                        "characters",
                        key, kMaxUrlBytes));
        return std::nullopt;
    }
    return s;
}

std::optional<std::int64_t> RequestCheck::Int(std::string_view key, std::int64_t min,
                                              std::int64_t max,
                                              std::optional<std::int64_t> fallback) {
    // A fallback is what makes the member optional; it is returned as given, without a range
    // check.
    const nlohmann::json* v = Member(key, !fallback);
    if (!v)
        return Ok() ? fallback : std::nullopt;
    // The test goes by how the number was written: 5 passes, 5.0 is a float and fails.
    if (!v->is_number_integer()) {
        Fail(fmt::format("\"{}\" must be an integer", key));
        return std::nullopt;
    }
    // Unsigned members above the signed range read as negative: check through the right type.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
        Fail(fmt::format("\"{}\" must be from {} to {}", key, min, max));
        return std::nullopt;
    }
    const auto n = v->get<std::int64_t>();
    if (n < min || n > max) {
        Fail(fmt::format("\"{}\" must be from {} to {}", key, min, max));
        return std::nullopt;
    }
    return n;
}

std::optional<std::string> RequestCheck::OneOf(std::string_view key,
                                               std::initializer_list<std::string_view> values) {
    const nlohmann::json* v = Member(key, true);
    if (!v)
        return std::nullopt;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        if (std::find(values.begin(), values.end(), s) != values.end())
            return s;
    }
    // Reached both by a string outside the list and by a value of another type, so the two share
    // one message.
    Fail(fmt::format("\"{}\" must be one of: {}", key, fmt::join(values, ", ")));
    return std::nullopt;
}

const nlohmann::json* RequestCheck::Object(std::string_view key) {
    const nlohmann::json* v = Member(key, true);
    if (v && !v->is_object()) {
        Fail(fmt::format("\"{}\" must be an object", key));
        return nullptr;
    }
    return v;
}

// Decodes one code point per turn: the lead byte gives the count of continuation bytes and its own
// low bits, then each continuation byte adds six. For C3 A9, cp starts at 3 and becomes 3 * 64 +
// 0x29 = 0xE9.
bool IsCleanUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Keeps the reads below inside the text: a lead byte wanting one more at index 4 of a
        // 5-byte text gives 5 >= 5 and is refused.
        if (extra > 0 && i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr std::uint32_t kMinOf[] = {0, 0x80, 0x800, 0x10000};
        // Each length has a smallest code point, so overlong forms fail: C0 80 decodes to 0, below
        // 0x80. Surrogates and values past 0x10FFFF are not valid UTF-8 either.
        if (cp < kMinOf[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Besides both control ranges and DEL, this refuses the Unicode line and paragraph
        // separators, which can break a line in displayed text.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029)
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace server
