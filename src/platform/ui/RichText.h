// RichText: the colour markup of UI texts — <color=#FF0000>x</color>, <color=red>x</color> —
// parsed into coloured runs and the plain text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace eng::ui {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

struct RichText {
    std::vector<TextRun> runs;  // non-empty texts; neighbours never share a colour
    std::string plain;          // the runs' texts joined: what is shown, without markup
};

// Tags nest. The tag name is case-insensitive and the value may be quoted ("red" or 'red'); the
// value is anything ParseHtmlColor reads, alpha included. Markup that does not pair up — a tag
// with a bad value, an open tag never closed, a close with nothing open, any other tag, a lone
// '<' — is shown as the literal characters it was written with. Never fails.
RichText ParseRichText(std::string_view text, Color base);

}  // namespace eng::ui
