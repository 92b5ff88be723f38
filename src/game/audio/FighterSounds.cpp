/*
 * Returns fighter options whose addAudio callback adds an AudioController to the fighter it is
 * given, fed by the process-wide clip library.
 */
#include "game/audio/FighterSounds.h"

#include "game/audio/AudioController.h"
#include "game/audio/SoundLibrary.h"

FighterTemplate GameFighterTemplate(bool isPlayer) {
    FighterTemplate options;
    options.isPlayer = isPlayer;
    options.addAudio = [](eng::GameObject& fighter) {
        fighter.AddComponent<AudioController>().UseGameSounds(SoundLibrary::Shared());
    };
    return options;
}
