/*
 * Finds the hero the player fights with and takes the game from the menus to a fight scene.
 */
#include "game/match/ModeScenes.h"

#include "game/audio/AudioController.h"
#include "game/audio/SoundName.h"
#include "game/match/GameManager.h"
#include "game/ui/UILinks.h"

Hero ModeScenes::CurrentHero() {
    const UILinks& links = UILinks::Get();
    // An unset link and a link that returns no hero both fall through to the GameManager value.
    if (links.currentHero) {
        if (std::optional<Hero> hero = links.currentHero())
            return *hero;
    }
    return GameManager::playerPlayingHero;
}

void ModeScenes::StartFight(std::string_view scene) {
    if (AudioController* audio = AudioController::Ins())
        audio->StopSound(SoundName::MenuMusic);
    UILinks::Run(UILinks::Get().loadScene, "LoadingController.LoadScene", scene);
}
