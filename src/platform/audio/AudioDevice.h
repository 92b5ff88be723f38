// The audio output the game talks to: sources that play clips, routed into mixer groups. The
// desktop app implements it over its sound library; tests and the simulator use NullAudioDevice.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerGraph.h"

namespace eng {

// Names one source of one device. Ids are never reused, so a handle kept after DestroySource
// fails cleanly instead of reaching a newer source. The default handle names nothing.
struct AudioSourceHandle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(AudioSourceHandle, AudioSourceHandle) = default;
};

// What a source is doing, as the device sees it.
struct AudioSourceState {
    std::shared_ptr<const AudioClip> clip;  // the last clip played; null before the first Play
    std::string group;                      // the mixer group it outputs to
    float volume = 1;                       // 0..1
    float pitch = 1;                        // playback speed: 2 plays an octave up in half the time
    bool loop = false;
    bool muted = false;    // a muted source keeps playing silently, so it resumes in place
    bool playing = false;  // advancing (false while paused)
    bool paused = false;   // stopped in place by Pause, waiting for Resume
    double position = 0;   // seconds into the clip at its own rate
    float gain = 1;        // what reaches the output: volume × the group chain, 0 when muted
};

// Every call on an unknown (never made or destroyed) source, with a null clip, or with an
// unusable value is logged as an error and returns false (or false/nullopt for queries); the
// device's state is then unchanged. Nothing throws. Single-threaded: the game's main loop only.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A stopped source on "Master" at volume 1, pitch 1, not looping, not muted.
    virtual AudioSourceHandle CreateSource() = 0;
    // Stops the source and forgets it.
    virtual bool DestroySource(AudioSourceHandle source) = 0;

    // Starts `clip` from its beginning, also when the source was playing or paused. The source
    // shares the clip until another one is played or the source is destroyed.
    virtual bool Play(AudioSourceHandle source, std::shared_ptr<const AudioClip> clip) = 0;
    // Stops and rewinds. Harmless on a stopped source.
    virtual bool Stop(AudioSourceHandle source) = 0;
    // Holds a playing source in place; a stopped source stays stopped.
    virtual bool Pause(AudioSourceHandle source) = 0;
    // Continues a paused source where it was; a stopped source stays stopped.
    virtual bool Resume(AudioSourceHandle source) = 0;

    virtual bool SetMute(AudioSourceHandle source, bool muted) = 0;
    // Takes effect at the next end of the clip, also while playing.
    virtual bool SetLoop(AudioSourceHandle source, bool loop) = 0;
    // Clamped to 0..1; NaN is refused.
    virtual bool SetVolume(AudioSourceHandle source, float volume) = 0;
    // Must be finite and positive; refused otherwise.
    virtual bool SetPitch(AudioSourceHandle source, float pitch) = 0;
    // The group must exist in Mixer().
    virtual bool SetOutputGroup(AudioSourceHandle source, std::string_view group) = 0;

    // True while the source advances: played, not paused, not yet at the end of a one-shot clip.
    // Muted sources count as playing.
    virtual bool IsPlaying(AudioSourceHandle source) const = 0;
    virtual std::optional<AudioSourceState> State(AudioSourceHandle source) const = 0;

    // The mixer tree; change it through the two calls below so the device hears of it.
    virtual const MixerGraph& Mixer() const = 0;
    // See MixerGraph::AddGroup and SetVolumeDb.
    virtual bool AddGroup(std::string_view name, std::string_view parent) = 0;
    virtual bool SetGroupVolumeDb(std::string_view group, float db) = 0;

    // Once per frame with the real (unscaled) seconds since the last call; devices that track
    // playback themselves advance it here. Negative or non-finite steps are ignored (logged).
    virtual void Update(double dt) = 0;
};

}  // namespace eng
