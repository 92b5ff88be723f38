/*
 * Converts between raw bytes and padded base64 text by passing three-byte groups through a 24-bit
 * accumulator. The decoder's lookup table is derived from the encoder's alphabet at compile time,
 * so the two cannot drift apart.
 */
#include "platform/text/Base64.h"

#include <array>
#include <cstdint>

namespace eng {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> Reverse() {
    std::array<std::int8_t, 256> r{};
    r.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        r[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return r;
}
constexpr std::array<std::int8_t, 256> kReverse = Reverse();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k)
            v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // A group of n bytes fills n + 1 characters and the rest become '='. The single byte "M"
        // (0x4D) splits into 010011 and 010000, giving "TQ==".
        for (std::size_t k = 0; k < 4; ++k)
            out.push_back(k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=');
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0)
        return std::nullopt;
    // At most two trailing '=' count as padding. One anywhere else goes through kReverse, reads -1
    // and rejects the text.
    std::size_t pad = 0;
    while (pad < 2 && pad < text.size() && text[text.size() - 1 - pad] == '=')
        ++pad;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::int8_t d =
            i < text.size() - pad ? kReverse[static_cast<unsigned char>(text[i])] : 0;
        if (d < 0)
            return std::nullopt;
        v = (v << 6) | static_cast<std::uint32_t>(d);
        if (i % 4 == 3) {
            // Padding went in as zero digits to complete the 24 bits, so its bytes are dropped
            // here: "TQ==" has pad 2 and keeps one byte.
            const std::size_t keep = i + 1 == text.size() ? 3 - pad : 3;
            for (std::size_t k = 0; k < keep; ++k)
                out.push_back(static_cast<char>((v >> (16 - 8 * k)) & 0xff));
            v = 0;
        }
    }
    return out;
}

}  // namespace eng
