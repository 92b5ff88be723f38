// LayoutValues: reads of the UI's value types (vectors, colours) from layout records, for the
// built-in components, panel settings and the game's own layout components.
#pragma once

#include <string_view>

#include "platform/math/Vector.h"
#include "platform/resources/RecordReader.h"

namespace eng::ui {

// Optional fields: absent leaves `out` as it is and returns true; present but malformed is an
// error on the reader (naming the field) and returns false.

// [x, y]
bool ReadVector2(RecordReader& r, std::string_view name, Vector2& out);
// [x, y] (z kept) or [x, y, z]
bool ReadVector3(RecordReader& r, std::string_view name, Vector3& out);
// "#RRGGBB", "#RRGGBBAA", a colour name (see ParseHtmlColor), or [r, g, b] / [r, g, b, a] in 0..1.
bool ReadColor(RecordReader& r, std::string_view name, Color& out);

}  // namespace eng::ui
