/*
 * Hooks a click listener onto the button beside it, which asks the current menu controller to go
 * back.
 */
#include "game/ui/BackButtonController.h"

#include "game/ui/MenuUIController.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

void BackButtonController::Start() {
    auto* button = gameObject().GetComponent<eng::ui::Button>();
    if (!button) {
        eng::Log::Warning("BackButtonController: no Button on '{}'", gameObject().name);
        return;
    }
    // The listener captures nothing, so it holds no pointer to this component or to a controller
    // that a scene change may replace.
    button->onClick.AddListener([] {
        if (MenuUIController* menu = MenuUIController::Instance())
            menu->GoBackGUI();
        else
            eng::Log::Warning("BackButtonController: no MenuUIController");
    });
}
