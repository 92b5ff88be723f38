#include "GamePlayPanel.h"

#include "game/match/GameUIController.h"
#include "game/ui/UICanvasManager.h"
#include "platform/app/AppEvents.h"
#include "platform/engine/World.h"

GameUIController* OpenGamePlayPanel(eng::World& world) {
    UICanvasManager* manager = nullptr;
    world.Instantiate([&](eng::GameObject& o) { manager = &o.AddComponent<UICanvasManager>(); },
                      "Canvas");
    GameUIController* panel = manager ? GameUIController::Open(*manager) : nullptr;
    if (!panel)
        return nullptr;
    // Leaving the window pauses the match as the pause button would; coming back leaves the
    // resuming to the player.
    const eng::Ref<GameUIController> ref(panel);
    eng::AppEvents::Of(world).AddFocusListener(*panel, [ref](bool focused) {
        if (GameUIController* p = ref.Get())
            p->OnApplicationPause(!focused);
    });
    return panel;
}
