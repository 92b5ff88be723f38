// SdlAudioDevice: the game's audio device on SDL's own audio output — each source is one voice,
// each clip is converted once into the output format, and the voices are mixed in SDL's
// audio callback with the mixer groups' volumes.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "sdl/VoiceMix.h"

namespace sdl {

// Behaves as eng::NullAudioDevice does in every rule of eng::AudioDevice (the same states,
// clamps, refusals and log lines), except that playback runs on the sound card's clock: a
// one-shot reads as ended (IsPlaying, State) as soon as the callback has played it, whenever
// Update runs. Differences to know:
// - A gain above 1 (groups boosted over 0 dB) is reported in State() but the voice plays at
//   most at full volume.
// - State().position is where the callback has got to, which runs a buffer (about 23 ms) ahead
//   of what is heard.
// Only one device can be open at a time (it owns SDL's audio subsystem). Single-threaded like
// its interface; the voices it shares with SDL's audio thread are changed under the device lock.
class SdlAudioDevice final : public eng::AudioDevice {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int kRequestedRate = 44100;
    static constexpr int kRequestedChannels = 2;
    static constexpr int kMaxVolume = Voice::kFullVolume;

    // Opens SDL's audio subsystem and an output at 44.1 kHz stereo 16-bit (SDL converts to what
    // the card takes). Null when there is no usable sound device (logged as a warning; the app
    // then runs with eng::NullAudioDevice) or another SdlAudioDevice is open (logged as an
    // error). The device must be destroyed before SDL_Quit.
    static std::unique_ptr<SdlAudioDevice> Open();

    explicit SdlAudioDevice(Key);
    // Stops the output, frees every clip and closes the audio subsystem.
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    eng::AudioSourceHandle CreateSource() override;
    bool DestroySource(eng::AudioSourceHandle source) override;
    bool Play(eng::AudioSourceHandle source, std::shared_ptr<const eng::AudioClip> clip) override;
    bool Stop(eng::AudioSourceHandle source) override;
    bool Pause(eng::AudioSourceHandle source) override;
    bool Resume(eng::AudioSourceHandle source) override;
    bool SetMute(eng::AudioSourceHandle source, bool muted) override;
    bool SetLoop(eng::AudioSourceHandle source, bool loop) override;
    bool SetVolume(eng::AudioSourceHandle source, float volume) override;
    bool SetPitch(eng::AudioSourceHandle source, float pitch) override;
    bool SetOutputGroup(eng::AudioSourceHandle source, std::string_view group) override;
    bool IsPlaying(eng::AudioSourceHandle source) const override;
    std::optional<eng::AudioSourceState> State(eng::AudioSourceHandle source) const override;
    const eng::MixerGraph& Mixer() const override { return mixer_; }
    bool AddGroup(std::string_view name, std::string_view parent) override;
    bool SetGroupVolumeDb(std::string_view group, float db) override;
    // Ends the one-shots the callback has finished (stopped and rewound). `dt` is not needed.
    void Update(double dt) override;

    // The output format SDL opened with.
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    std::size_t SourceCount() const { return sources_.size(); }
    // Converted clips held: one per clip and pitch that some source has as its current clip.
    std::size_t CachedChunkCount() const { return chunks_.size(); }
    // The source's voice volume as the callback mixes it (0..kMaxVolume); nullopt for an
    // unknown source (no log: a probe for tests and diagnostics).
    std::optional<int> ChannelVolume(eng::AudioSourceHandle source) const;

private:
    // One clip at one pitch in the output format.
    struct Chunk {
        std::shared_ptr<const eng::AudioClip> clip;
        std::vector<std::int16_t> pcm;
        std::size_t frames = 0;  // output frames
        double step = 1;         // clip frames per output frame
    };
    using ChunkKey = std::pair<const eng::AudioClip*, float>;

    struct Source {
        eng::AudioSourceState state;   // playing/paused as of the last settle
        std::unique_ptr<Voice> voice;  // the audio thread's view, changed only under the lock
        const Chunk* chunk = nullptr;  // what the voice plays from
    };

    class Lock;
    static void Callback(void* device, Uint8* stream, int bytes);

    Source* Find(eng::AudioSourceHandle source, std::string_view call);
    const Source* Find(eng::AudioSourceHandle source, std::string_view call) const;
    eng::AudioSourceState Snapshot(const Source& source) const;

    // The voice has output left (paused counts) — under the lock.
    bool VoiceBusy(const Source& source) const;
    // Clip frame the source is at, from where its voice has got to.
    double ClipFrame(const Source& source) const;
    // Catches up with the callback: a one-shot it finished ends.
    void Settle(Source& source);
    // Starts the source's clip on its voice at clip frame `frame`. False (logged) when the clip
    // cannot be converted; the source is then stopped.
    bool StartVoice(Source& source, double frame);
    void SilenceVoice(Source& source);
    void ApplyGain(const Source& source) const;
    void ApplyAllGains() const;
    int VolumeOf(const Source& source) const;

    const Chunk* ChunkFor(const std::shared_ptr<const eng::AudioClip>& clip, float pitch);
    // Frees the chunks no source has as its current clip and pitch.
    void ReleaseUnusedChunks();

    SDL_AudioDeviceID id_ = 0;
    int rate_ = kRequestedRate;
    int channels_ = kRequestedChannels;
    std::map<std::uint32_t, Source> sources_;
    std::uint32_t nextId_ = 1;
    eng::MixerGraph mixer_;
    std::map<ChunkKey, Chunk> chunks_;
    std::vector<Voice*> voices_;      // the audio thread's list, changed under the lock
    std::vector<std::int32_t> sums_;  // the callback's scratch
};

}  // namespace sdl
