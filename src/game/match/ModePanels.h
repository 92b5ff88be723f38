// ModePanels: registers the game modes' panel classes with a layout loader, so the panel manager
// can open "StoryModePanel", "OpponentInforPopup" and the versus and survival panels by name.
#pragma once

namespace eng::ui {
class LayoutLoader;
}

// Classes already registered are kept. Also links what the generic popups ask of the versus
// panel (UILinks initVersus and unlockVersusHero) unless linked already.
void RegisterModePanels(eng::ui::LayoutLoader& loader);
