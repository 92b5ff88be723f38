// PcmConverter: turns a game clip into the mixer's sample layout — its rate and channel count,
// optionally sped up or slowed down by a pitch factor — as interleaved 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace sdl {

class PcmConverter {
public:
    // The clip resampled (linear interpolation) so that it plays at `pitch` × its own speed on
    // an output of `rate` Hz and `channels` channels: a mono clip feeds every channel; a stereo
    // one feeds left and right and their average elsewhere (or alone on a mono output). At least
    // one frame comes out of any clip. Empty when `pitch` or `rate` is not positive and finite or
    // `channels` is not 1..8 (the caller checked those).
    static std::vector<std::int16_t> Convert(const eng::AudioClip& clip, float pitch, int rate,
                                             int channels);

    // Clip frames covered by one output frame: the resampling step.
    static double Step(const eng::AudioClip& clip, float pitch, int rate) {
        return static_cast<double>(clip.SampleRate()) * pitch / rate;
    }
};

}  // namespace sdl
