/*
 * Adds the voices at 32 bits into scratch, then scales and clips the finished sum once.
 */
#include "sdl/VoiceMix.h"

#include <algorithm>
#include <limits>

namespace sdl {

void MixVoices(std::span<Voice* const> voices, int channels, std::span<std::int16_t> out,
               std::vector<std::int32_t>& sums) {
    const auto width = static_cast<std::size_t>(channels);
    const std::size_t frames = out.size() / width;
    sums.assign(frames * width, 0);
    for (Voice* v : voices) {
        if (!v->running || !v->pcm || v->frames == 0)
            continue;
        std::size_t done = 0;
        while (done < frames) {
            // The difference is unsigned, so `at` must not exceed `frames`. For 100 output frames,
            // a 40-frame loop starting at 0 is taken as 40, 40 and 20.
            const std::size_t n = std::min(frames - done, v->frames - v->at);
            if (v->volume > 0) {
                const std::int16_t* from = v->pcm + v->at * width;
                std::int32_t* to = sums.data() + done * width;
                for (std::size_t i = 0; i < n * width; ++i)
                    to[i] += from[i] * v->volume;
            }
            v->at += n;
            done += n;
            if (v->at < v->frames)
                continue;
            if (!v->loop) {
                v->running = false;
                break;
            }
            v->at = 0;
        }
    }
    constexpr std::int32_t lo = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t hi = std::numeric_limits<std::int16_t>::max();
    // Two samples of 20000 at volume 128 sum to 5120000, divide to 40000 and clip to 32767.
    for (std::size_t i = 0; i < frames * width; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(sums[i] / Voice::kFullVolume, lo, hi));
    // Samples beyond the last whole frame are silenced.
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(frames * width), out.end(), 0);
}

}  // namespace sdl
