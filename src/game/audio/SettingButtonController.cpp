/*
 * Adds a press listener to the Button on its own object at Start; the listener captures nothing,
 * so it holds no pointer to this component or to either controller and finds both afresh at each
 * press.
 */
#include "game/audio/SettingButtonController.h"

#include "game/audio/AudioController.h"
#include "game/ui/MenuUIController.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

void SettingButtonController::Start() {
    auto* button = gameObject().GetComponent<eng::ui::Button>();
    if (!button) {
        eng::Log::Warning("SettingButtonController: no Button on '{}'", gameObject().name);
        return;
    }
    button->onClick.AddListener([] {
        if (AudioController* audio = AudioController::Ins())
            audio->PlaySound(SoundName::ButtonClick);
        if (MenuUIController* menu = MenuUIController::Instance())
            menu->ToSettingGUI(true);
        else
            eng::Log::Warning("SettingButtonController: no MenuUIController");
    });
}
