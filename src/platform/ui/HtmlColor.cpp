/*
 * Parses a colour written as # plus 3, 6 or 8 hex digits, or as a name from a fixed table. Both
 * routes build one packed number with red in the highest byte and alpha in the lowest, which
 * FromRgba turns into floats from 0 to 1. Text that matches neither form yields nullopt, so
 * callers can tell a bad colour from a transparent one.
 */
#include "platform/ui/HtmlColor.h"
#include "platform/text/AsciiCase.h"

#include <array>
#include <cctype>
#include <string>

namespace eng::ui {
namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgba;
};

// Names are lower case because the lookup lowers its input first. Here green is the half-bright
// 0x008000 and lime the full 0x00FF00.
constexpr std::array<NamedColor, 24> kNames{{
    {"red", 0xFF0000FF},   {"green", 0x008000FF},   {"blue", 0x0000FFFF},
    {"white", 0xFFFFFFFF}, {"black", 0x000000FF},   {"yellow", 0xFFFF00FF},
    {"cyan", 0x00FFFFFF},  {"magenta", 0xFF00FFFF}, {"grey", 0x808080FF},
    {"gray", 0x808080FF},  {"orange", 0xFFA500FF},  {"purple", 0x800080FF},
    {"brown", 0xA52A2AFF}, {"lime", 0x00FF00FF},    {"navy", 0x000080FF},
    {"teal", 0x008080FF},  {"silver", 0xC0C0C0FF},  {"maroon", 0x800000FF},
    {"olive", 0x808000FF}, {"aqua", 0x00FFFFFF},    {"fuchsia", 0xFF00FFFF},
    {"pink", 0xFFC0CBFF},  {"clear", 0x00000000},   {"transparent", 0x00000000},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Color FromRgba(unsigned v) {
    return {static_cast<float>((v >> 24) & 0xFF) / 255.0f,
            static_cast<float>((v >> 16) & 0xFF) / 255.0f,
            static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    if (text[0] == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        unsigned digits[8] = {};
        for (std::size_t i = 0; i < hex.size(); ++i) {
            const int d = HexDigit(hex[i]);
            if (d < 0)
                return std::nullopt;
            digits[i] = static_cast<unsigned>(d);
        }
        unsigned v = 0;
        if (hex.size() == 3) {
            // Multiplying by 17 doubles a digit (0xA becomes 0xAA), so #f80 packs to 0xFF8800
            // before the opaque alpha is appended.
            for (int i = 0; i < 3; ++i)
                v = (v << 8) | (digits[i] * 17);
            v = (v << 8) | 0xFF;
        } else {
            // Eight digits fill all 32 bits, alpha last; six fill only 24, so the shift below
            // makes room for full alpha.
            for (std::size_t i = 0; i < hex.size(); ++i)
                v = (v << 4) | digits[i];
            if (hex.size() == 6)
                v = (v << 8) | 0xFF;
        }
        return FromRgba(v);
    }
    const std::string lower = ToLowerAscii(text);
    // A linear scan with exact matching after lowering: surrounding spaces make a name fail.
    for (const NamedColor& n : kNames) {
        if (n.name == lower)
            return FromRgba(n.rgba);
    }
    return std::nullopt;
}

}  // namespace eng::ui
