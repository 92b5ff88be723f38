// VoiceMix: the sound device's mixing — each running voice's samples scaled by its volume and
// summed into the output, loops wrapping, one-shots stopping at their end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace sdl {

struct Voice {
    static constexpr int kFullVolume = 128;

    const std::int16_t* pcm = nullptr;  // interleaved in the output's layout; null: silent
    std::size_t frames = 0;
    std::size_t at = 0;  // next frame to play
    int volume = 0;      // 0..kFullVolume
    bool running = false;
    bool loop = false;
};

// Fills `out` (interleaved, `channels` per frame) with the sum of the running voices, clipped to
// 16 bits, and advances them: a loop wraps to its start, a one-shot stops with `at` == `frames`.
// Muted voices (volume 0) advance too. `sums` is scratch kept by the caller between calls.
void MixVoices(std::span<Voice* const> voices, int channels, std::span<std::int16_t> out,
               std::vector<std::int32_t>& sums);

}  // namespace sdl
