#include "game/combat/HeroLook.h"

#include <fmt/format.h>

#include <cctype>

namespace {

bool IsHexColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool ReadColour(eng::RecordReader& r, const char* name, std::string& out) {
    if (!r.Field(name, out))
        return false;
    if (!IsHexColour(out))
        return r.Fail(name, fmt::format("expected a colour \"#RRGGBB\", got \"{}\"", out));
    return true;
}

bool ReadScale(eng::RecordReader& r, const char* name, float& out) {
    if (!r.Field(name, out))
        return false;
    if (!(out >= HeroBuild::minScale && out <= HeroBuild::maxScale)) {
        return r.Fail(name, fmt::format("must lie within {} and {}, got {}", HeroBuild::minScale,
                                        HeroBuild::maxScale, out));
    }
    return true;
}

}  // namespace

bool HeroPalette::Read(eng::RecordReader& r) {
    return ReadColour(r, "skin", skin) && ReadColour(r, "hair", hair) &&
           ReadColour(r, "cloth1", cloth1) && ReadColour(r, "cloth2", cloth2) &&
           ReadColour(r, "accent", accent);
}

bool HeroBuild::Read(eng::RecordReader& r) {
    return ReadScale(r, "height", height) && ReadScale(r, "width", width);
}
