/*
 * Reads a hero's seven colours from a record, checking the form of each as soon as it is read.
 */
#include "game/combat/HeroLook.h"

#include <fmt/format.h>

#include <cctype>

namespace {

bool IsHexColour(const std::string& text) {
    if (text.size() != 7 || text[0] != '#')
        return false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        // The cast is needed because isxdigit is undefined for negative char values, which
        // non-ASCII bytes can be.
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

}  // namespace

bool HeroPalette::Read(eng::RecordReader& r) {
    // The chain stops at the first field that fails, so the colours after it keep their earlier
    // values.
    return ReadColour(r, "skin", skin) && ReadColour(r, "hair", hair) &&
           ReadColour(r, "cloth1", cloth1) && ReadColour(r, "cloth2", cloth2) &&
           ReadColour(r, "accent", accent) && ReadColour(r, "top", top) &&
           ReadColour(r, "gear", gear);
}
