// UIArt: the interface sprites ("UI/...") — buttons, panels, bars, icons and the on-screen
// controls — drawn procedurally; the family of a name is read from its words, so a new sprite
// named like "UI/GamePlay/SkillButtonBlue" draws sensibly before it gets art of its own.
#pragma once

#include <string_view>

#include "render/Pen.h"

namespace render {

class TextCache;

enum class UIArtMatch {
    None,    // nothing in the name says what it is
    Family,  // drawn from what its words say (button, panel, bar, icon, ...)
    Exact,   // art made for exactly this name
};

// What Draw would do with `name` (the id after "UI/").
UIArtMatch MatchUIArt(std::string_view name);

// Draws into a box of `aspect` (width / height) that the pen maps from the unit box. Returns the
// match; with None nothing is drawn. Signs that are words ("Intro/Ready", "KO/K", "Digit/5") are
// set in `text`; without one (null) they show as a plain plate.
UIArtMatch DrawUIArt(std::string_view name, const Pen& pen, float aspect, TextCache* text);

// The plain panel unknown interface sprites fall back to, in the pen's tint.
void DrawUIFallback(const Pen& pen, float aspect);

}  // namespace render
