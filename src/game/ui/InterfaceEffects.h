// InterfaceEffects: the small effect components a panel layout may place on its elements —
// "ButtonLightEffect", "ButtonScale", "ScaleAnim", "WarningAnim", "AutoScale".
#pragma once

namespace eng::ui {
class LayoutLoader;
}

// Registers those the loader lacks.
void RegisterInterfaceEffects(eng::ui::LayoutLoader& loader);
