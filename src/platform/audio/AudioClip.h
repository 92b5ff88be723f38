// A decoded sound: interleaved 16-bit PCM frames (mono or stereo) with a name, shared read-only
// by the clip bank that owns it and the sources that play it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int kSampleRate = 44100;

    // Null (logged as an error) when `channels` is not 1 or 2, `sampleRate` is not positive, or
    // `samples` is empty or not a whole number of frames. Clips are immutable once made.
    static std::shared_ptr<const AudioClip> FromPcm16(std::string name, int channels,
                                                      int sampleRate,
                                                      std::vector<std::int16_t> samples);
    // Float samples, full scale ±1: clamped to it and rounded to 16 bits; NaN reads as 0. Fails
    // as FromPcm16 does.
    static std::shared_ptr<const AudioClip> FromFloat(std::string name, int channels,
                                                      int sampleRate,
                                                      std::span<const float> samples);

    AudioClip(Key, std::string name, int channels, int sampleRate,
              std::vector<std::int16_t> samples);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at the clip's own rate (at pitch 1).
    double Length() const { return static_cast<double>(FrameCount()) / sampleRate_; }
    // Interleaved: frame i, channel c is Samples()[i * Channels() + c].
    std::span<const std::int16_t> Samples() const { return samples_; }

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

}  // namespace eng
