// BuiltinComponents: the layout readers of the UI's own components (Image, Text, Button,
// PressArea, ScrollList, GridLayout, CanvasGroup, Canvas).
#pragma once

namespace eng::ui {

class LayoutLoader;

// Called by every LayoutLoader when it is made; the field names are in docs/ui-layout-format.md.
void RegisterBuiltinComponents(LayoutLoader& loader);

}  // namespace eng::ui
