// RosterSheet: every hero standing side by side in its fight look — the base forms in a row, the
// super forms of the heroes that transform below them — each named, to compare them at a glance.
#pragma once

#include <optional>
#include <vector>

#include <cstdint>

#include "render/SdlHandles.h"

namespace eng {
class Resources;
}

namespace render {

class TextCache;

struct RosterSheetLayout {
    int cellWidth = 160;   // pixels per hero
    int cellHeight = 300;  // the figure stands in the cell's lower part, its name below
    int perRow = 8;
};

// Draws the sheet from the hero records and rig in `resources`. Heroes whose record or rig
// fails to load keep an empty cell (logged by the loader). `text` may be null: no names.
SurfacePtr DrawRosterSheet(eng::Resources& resources, TextCache* text,
                           const RosterSheetLayout& layout = {});

}  // namespace render
