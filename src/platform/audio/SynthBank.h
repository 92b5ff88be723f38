// The game's sound clips made by the synthesiser: one named clip per game sound, built from code
// alone, byte-for-byte the same on every run.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClipBank.h"

namespace eng {

class SynthBank {
public:
    // Every clip name, in the order of the game's sound list; the two music themes come first.
    static std::span<const std::string_view> Names();
    // True for the looping themes (MenuMusic, GameMusic); their clips end where they begin.
    static bool IsMusic(std::string_view name);

    // A fresh clip for `name`; null (logged) when the bank makes no clip of that name.
    static std::shared_ptr<const AudioClip> Render(std::string_view name);
    // Every clip, in a new bank the caller owns.
    static AudioClipBank BuildAll();
};

}  // namespace eng
