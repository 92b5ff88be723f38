/*
 * Assigns two UILinks callbacks: the click hook captures nothing and stays silent while no
 * AudioController exists, the rate hook fetches the preference store from the world at each press.
 */
#include "game/audio/AudioLinks.h"

#include "game/audio/AudioController.h"
#include "game/online/StaticClass.h"
#include "game/ui/UILinks.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"

void LinkAudioToUI(eng::World& world) {
    UILinks& links = UILinks::Get();
    links.playClickSound = [] {
        if (AudioController* audio = AudioController::Ins())
            audio->PlaySound(SoundName::ButtonClick);
    };
    links.rateApp = [&world] { StaticClass::RateApp(world.GetServices().prefs.get()); };
}
