// EconomyPanels: registers the economy's panel classes and layout components with a layout
// loader — the reward popup, daily reward, lucky spin, shop, quests and hero selection.
#pragma once

namespace eng::ui {
class LayoutLoader;
}

// Also gives the game header its flying-coin effect. Idempotent. Call before the first of these
// panels opens (the boot of each scene with panels).
void RegisterEconomyPanels(eng::ui::LayoutLoader& loader);
