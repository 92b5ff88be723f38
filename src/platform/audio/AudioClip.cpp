/*
 * Builds immutable clips from 16-bit or float samples. Both factories run the same check first and
 * return null when it fails; the float one then converts each sample to 16 bits before the clip
 * takes over the buffer.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <utility>

#include "platform/log/Log.h"

namespace eng {
namespace {

bool Valid(const std::string& name, int channels, int sampleRate, std::size_t sampleCount) {
    if (channels != 1 && channels != 2) {
        Log::Error("AudioClip '{}': {} channels; only mono and stereo are supported", name,
                   channels);
        return false;
    }
    if (sampleRate <= 0) {
        Log::Error("AudioClip '{}': sample rate {} is not positive", name, sampleRate);
        return false;
    }
    // Runs after the channel check, so the divisor is 1 or 2. Five samples in stereo are refused
    // because the last frame would lack its second channel.
    if (sampleCount == 0 || sampleCount % static_cast<std::size_t>(channels) != 0) {
        Log::Error(
            "AudioClip '{}': {} samples is not a whole, non-empty number of {}-channel frames",
            name, sampleCount, channels);
        return false;
    }
    return true;
}

}  // namespace

AudioClip::AudioClip(Key, std::string name, int channels, int sampleRate,
                     std::vector<std::int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::FromPcm16(std::string name, int channels,
                                                      int sampleRate,
                                                      std::vector<std::int16_t> samples) {
    if (!Valid(name, channels, sampleRate, samples.size()))
        return nullptr;
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, sampleRate,
                                             std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromFloat(std::string name, int channels,
                                                      int sampleRate,
                                                      std::span<const float> samples) {
    if (!Valid(name, channels, sampleRate, samples.size()))
        return nullptr;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        float v = samples[i];
        // NaN fails both comparisons of the clamp below and would reach lround, whose result for
        // it is unspecified.
        if (std::isnan(v))
            v = 0.0f;
        // Clamping before scaling keeps the result within 16 bits: 1.5 becomes 1 and is stored as
        // 32767, while 0.5 scales to 16383.5 and rounds away from zero to 16384.
        v = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
        // Symmetric scale: +1 and -1 map to ±32767, so a full-scale sine has no lopsided peak.
        pcm[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return std::make_shared<const AudioClip>(Key{}, std::move(name), channels, sampleRate,
                                             std::move(pcm));
}

}  // namespace eng
