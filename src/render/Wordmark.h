// Wordmark: a word drawn as a sign — bold, as large as fits its box, two-tone with a dark outline
// — for the interface sprites that are words ("READY", "FIGHT!", "K", "TIME UP").
#pragma once

#include <optional>
#include <string_view>

#include "platform/ui/Rect.h"
#include "render/Pen.h"
#include "render/TextCache.h"

namespace render {

struct WordmarkStyle {
    Rgba top{255, 236, 120, 255};    // the upper half of the letters
    Rgba bottom{255, 150, 40, 255};  // the lower half
    Rgba outline{20, 16, 24, 255};   // drawn around every letter; alpha 0 for none
    float outlineWidth = 0.06f;      // of the letters' height
};

// `box` and `clip` are in the pen's local frame (y up); the letters stay upright on screen. The
// pen's tint multiplies every colour. A font that cannot be opened draws nothing (TextCache logs).
void DrawWordmark(TextCache& text, const Pen& pen, std::string_view word, const eng::ui::Rect& box,
                  const WordmarkStyle& style,
                  const std::optional<eng::ui::Rect>& clip = std::nullopt);

}  // namespace render
