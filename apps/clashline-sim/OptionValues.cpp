/*
 * Turns option text into numbers with from_chars, giving nothing unless the whole text is consumed
 * and in range.
 */
#include "OptionValues.h"

#include <charconv>
#include <cmath>

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Parsing "12x" succeeds but stops at the x, short of the end.
    if (text.empty() || ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<float> ParseSkill(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // NaN would pass both range comparisons, hence isfinite.
    if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < 0 ||
        value > 1)
        return std::nullopt;
    return value;
}
