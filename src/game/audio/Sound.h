// Sound: one playable entry of an AudioController — a named clip with its volume, pitch and loop
// flag, and the source made for it when the controller wakes.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

// Scene data: the controller's template fills everything but `source`. The clip is shared with
// the library that made it and the device while it plays.
struct Sound {
    std::string name;  // what the sound dictionary maps a SoundName to
    // Null: taken from the controller's library at the first play (so a world that never plays
    // the music never synthesises it).
    std::shared_ptr<const eng::AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    // Made by the controller when it wakes; empty before, and in a world without audio.
    eng::AudioSourceHandle source;
};
