/*
 * Resamples an interleaved 16-bit clip into a new buffer at the output's rate and channel count.
 * The step of clip frames per output frame fixes the output length, then each output frame blends
 * the two clip frames around its position. Channel mapping happens per sample inside that loop, so
 * no intermediate buffer is needed.
 */
#include "sdl/PcmConverter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace sdl {

namespace {

// Sample `c` of the output layout taken from clip frame `frame`.
float Source(std::span<const std::int16_t> in, int inChannels, std::size_t frame, int outChannels,
             int c) {
    const std::size_t base = frame * static_cast<std::size_t>(inChannels);
    if (inChannels == 1)
        return in[base];
    // Interleaved frame 3 of a stereo clip starts at index 6; a single output or one past right
    // gets the average of samples 6 and 7.
    if (outChannels == 1 || c >= 2)
        return 0.5f * (static_cast<float>(in[base]) + static_cast<float>(in[base + 1]));
    return in[base + static_cast<std::size_t>(c)];
}

std::int16_t ToPcm(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0f, 32767.0f)));
}

}  // namespace

std::vector<std::int16_t> PcmConverter::Convert(const eng::AudioClip& clip, float pitch, int rate,
                                                int channels) {
    if (!std::isfinite(pitch) || pitch <= 0 || rate <= 0 || channels < 1 || channels > 8)
        return {};
    const std::span<const std::int16_t> in = clip.Samples();
    const int inChannels = clip.Channels();
    const std::size_t frames = clip.FrameCount();
    const auto outChannels = static_cast<std::size_t>(channels);
    // A 22050 Hz clip at pitch 1 on a 44100 Hz output has step 0.5, so 1000 clip frames become
    // 2000.
    const double step = Step(clip, pitch, rate);

    // The small tolerance keeps an exact ratio (44100 frames at step 2) from gaining a frame.
    const auto outFrames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::ceil(static_cast<double>(frames) / step - 1e-9)));
    std::vector<std::int16_t> out(outFrames * outChannels);

    if (step == 1.0) {
        for (std::size_t i = 0; i < outFrames; ++i) {
            for (int c = 0; c < channels; ++c)
                out[i * outChannels + static_cast<std::size_t>(c)] =
                    ToPcm(Source(in, inChannels, i, channels, c));
        }
        return out;
    }
    for (std::size_t i = 0; i < outFrames; ++i) {
        // Multiplying rather than adding up the step keeps rounding errors from accumulating. At
        // step 1.5, output frame 3 sits at 4.5: halfway between clip frames 4 and 5. Past the last
        // clip frame, b equals a and that frame is held.
        const double x = static_cast<double>(i) * step;
        const auto a = std::min(static_cast<std::size_t>(x), frames - 1);
        const std::size_t b = std::min(a + 1, frames - 1);
        const auto t = static_cast<float>(std::min(x - static_cast<double>(a), 1.0));
        for (int c = 0; c < channels; ++c) {
            const float va = Source(in, inChannels, a, channels, c);
            const float vb = Source(in, inChannels, b, channels, c);
            out[i * outChannels + static_cast<std::size_t>(c)] = ToPcm(va + (vb - va) * t);
        }
    }
    return out;
}

}  // namespace sdl
