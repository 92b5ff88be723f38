// HtmlColor: colours written as text — "#RRGGBB", "#RRGGBBAA" or a colour name — as rich-text
// tags and layout files spell them.
#pragma once

#include <optional>
#include <string_view>

#include "platform/math/Vector.h"

namespace eng::ui {

// "#RGB", "#RRGGBB", "#RRGGBBAA" (hex digits, any case) or one of the usual web colour names
// (red, green, blue, white, black, yellow, cyan, magenta, grey/gray, orange, purple, brown, lime,
// navy, teal, silver, maroon, olive, aqua, fuchsia, pink, clear), case-insensitive. None for
// anything else.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace eng::ui
