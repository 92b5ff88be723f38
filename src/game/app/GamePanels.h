// GamePanels: every panel class and layout component of the game, registered with a world's
// layout loader at start-up, so any scene's panel manager can open any panel by name.
#pragma once

namespace eng::ui {
class LayoutLoader;
}

// Registers what the loader lacks; a second call changes nothing. A subsystem that adds a panel
// adds its class here.
void RegisterGamePanels(eng::ui::LayoutLoader& loader);
