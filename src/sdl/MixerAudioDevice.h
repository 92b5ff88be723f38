// MixerAudioDevice: the game's audio device on SDL2_mixer — each source is one mixer channel,
// each clip is converted once into a mixer chunk, and the mixer groups scale channel volumes.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace sdl {

// Behaves as eng::NullAudioDevice does in every rule of eng::AudioDevice (the same states,
// clamps, refusals and log lines), except that playback runs on the sound card's clock: a
// one-shot reads as ended (IsPlaying, State) as soon as the mixer has played it, whenever Update
// runs. Differences to know:
// - A gain above 1 (groups boosted over 0 dB) is reported in State() but the channel plays at
//   most at full volume.
// - Loop and pitch changes on a playing source restart its channel at the position reached
//   (seamless as far as the mixer allows); a one-shot turned into a loop while playing loops
//   from the next Update after it ends, so that seam may be a frame late.
// - State().position is where the mixer has got to, which runs a buffer (about 23 ms) ahead of
//   what is heard.
// Only one device can be open at a time (SDL_mixer is process-wide). Single-threaded like its
// interface; the mixer's own thread only counts played bytes.
class MixerAudioDevice final : public eng::AudioDevice {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr int kRequestedRate = 44100;
    static constexpr int kRequestedChannels = 2;

    // Opens SDL's audio subsystem and the mixer at 44.1 kHz stereo (SDL converts to what the
    // card takes). Null when there is no usable sound device (logged as a warning; the app then
    // runs with eng::NullAudioDevice) or another MixerAudioDevice is open (logged as an error).
    // The device must be destroyed before SDL_Quit.
    static std::unique_ptr<MixerAudioDevice> Open();

    MixerAudioDevice(Key, int rate, int channels);
    // Stops every channel, frees every chunk, closes the mixer and the audio subsystem.
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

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
    // Ends the one-shots the mixer has finished (stopped and rewound) and restarts loops that
    // were switched on while their clip was playing once. `dt` itself is not needed.
    void Update(double dt) override;

    // The output format the mixer opened with.
    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    std::size_t SourceCount() const { return sources_.size(); }
    // Converted chunks held: one per clip and pitch that some source has as its current clip.
    std::size_t CachedChunkCount() const { return chunks_.size(); }
    // The source's channel volume as the mixer has it (0..MIX_MAX_VOLUME); nullopt for an
    // unknown source (no log: a probe for tests and diagnostics).
    std::optional<int> ChannelVolume(eng::AudioSourceHandle source) const;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

    // One clip at one pitch in the mixer's format. The chunk points into `pcm`, which it does
    // not own; tails of it (for starts past the beginning) point into it too.
    struct Chunk {
        std::shared_ptr<const eng::AudioClip> clip;
        std::vector<std::int16_t> pcm;
        ChunkPtr chunk;
        std::size_t frames = 0;  // output frames
        double step = 1;         // clip frames per output frame
    };
    using ChunkKey = std::pair<const eng::AudioClip*, float>;

    // Bytes the mixer has taken from one channel since it last started; written on the mixer's
    // thread by a channel effect.
    struct ChannelTap {
        std::atomic<std::uint64_t> bytes{0};
    };

    struct Source {
        eng::AudioSourceState state;  // playing/paused as of the last settle
        int channel = -1;
        const Chunk* chunk = nullptr;  // what the channel last started from
        ChunkPtr tail;                 // a start past the beginning plays this part of `chunk`
        double startFrame = 0;         // clip frame the channel started at
        bool channelLoops = false;     // started as an endless loop of the whole chunk
        bool held = false;             // paused with the channel stopped: Resume restarts it
        double heldFrame = 0;
    };

    Source* Find(eng::AudioSourceHandle source, std::string_view call);
    const Source* Find(eng::AudioSourceHandle source, std::string_view call) const;
    eng::AudioSourceState Snapshot(const Source& source) const;

    // The channel is running (paused counts): Mix_Playing.
    bool ChannelBusy(const Source& source) const;
    // Clip frame the source is at, from what its channel has played.
    double ClipFrame(const Source& source) const;
    // Catches up with the mixer: a one-shot it finished ends; a loop it finished starts over.
    void Settle(Source& source);
    // Starts the source's clip on its channel at clip frame `frame`. False (logged) when the
    // mixer refuses; the source is then stopped.
    bool StartChannel(Source& source, double frame);
    // Stops the channel and drops its effect and tail.
    void HaltChannel(Source& source);
    // Holds a paused source's place with its channel stopped, so Resume restarts it.
    void HoldPaused(Source& source);
    void ApplyGain(const Source& source) const;
    void ApplyAllGains() const;

    const Chunk* ChunkFor(const std::shared_ptr<const eng::AudioClip>& clip, float pitch);
    // Frees the chunks no source has as its current clip and pitch.
    void ReleaseUnusedChunks();

    int AcquireChannel();
    void ReleaseChannel(int channel);

    int rate_;
    int channels_;
    std::size_t frameBytes_;
    std::map<std::uint32_t, Source> sources_;
    std::uint32_t nextId_ = 1;
    eng::MixerGraph mixer_;
    std::map<ChunkKey, Chunk> chunks_;
    std::vector<std::unique_ptr<ChannelTap>> taps_;  // by channel; stable for the mixer thread
    std::vector<int> freeChannels_;
};

}  // namespace sdl
