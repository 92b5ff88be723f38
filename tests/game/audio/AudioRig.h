// Test helpers for the game's audio: a clip library of short tones (no synthesis) and templates
// for the global and the fighters' AudioControllers.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/audio/AudioController.h"
#include "game/audio/SoundLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/World.h"

namespace audio_test {

// A quarter-second tone per sound (two seconds for the themes), named after the SoundName.
inline std::shared_ptr<SoundLibrary> ToneLibrary() {
    return std::make_shared<SoundLibrary>([](SoundName sound) {
        const double seconds = IsMusic(sound) ? 2.0 : 0.25;
        std::vector<float> samples(static_cast<std::size_t>(seconds * eng::AudioClip::kSampleRate));
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * i /
                                                            eng::AudioClip::kSampleRate));
        return eng::AudioClip::FromFloat(std::string(ToString(sound)), 1,
                                         eng::AudioClip::kSampleRate, samples);
    });
}

// A controller with the game's entries; `global` sets isSingleton.
inline AudioController& SpawnController(eng::World& world, const std::string& name, bool global,
                                        std::shared_ptr<SoundLibrary> library,
                                        bool survive = false) {
    AudioController* made = nullptr;
    world.Instantiate(
        [&](eng::GameObject& go) {
            made = &go.AddComponent<AudioController>();
            made->isSingleton = global;
            made->needDontDestroy = survive;
            made->UseGameSounds(library);
        },
        name);
    return *made;
}

}  // namespace audio_test
