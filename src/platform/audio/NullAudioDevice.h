// An audio device with no output: it keeps the state a real one would, advances playback in
// Update, and records every successful call in order so tests can assert what played.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace eng {

enum class AudioEventKind {
    CreateSource,
    DestroySource,
    Play,
    Stop,
    Pause,
    Resume,
    Mute,    // SetMute, either way: see AudioEvent::muted
    Loop,    // SetLoop, either way: see AudioEvent::loop
    Volume,  // SetVolume
    Pitch,   // SetPitch
    Output,  // SetOutputGroup
    Ended,   // a one-shot clip reached its end during Update
    AddGroup,
    GroupVolume,
};

std::string_view ToString(AudioEventKind kind);

// One recorded call with the source's state right after it. Mixer events have no source; their
// `group` is the group concerned and `volume` its decibels.
struct AudioEvent {
    AudioEventKind kind{};
    AudioSourceHandle source;
    std::string clip;  // the source's clip name; empty when it has none
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool muted = false;
    std::string group;

    friend bool operator==(const AudioEvent&, const AudioEvent&) = default;
};

std::ostream& operator<<(std::ostream& out, const AudioEvent& event);

class NullAudioDevice final : public AudioDevice {
public:
    AudioSourceHandle CreateSource() override;
    bool DestroySource(AudioSourceHandle source) override;
    bool Play(AudioSourceHandle source, std::shared_ptr<const AudioClip> clip) override;
    bool Stop(AudioSourceHandle source) override;
    bool Pause(AudioSourceHandle source) override;
    bool Resume(AudioSourceHandle source) override;
    bool SetMute(AudioSourceHandle source, bool muted) override;
    bool SetLoop(AudioSourceHandle source, bool loop) override;
    bool SetVolume(AudioSourceHandle source, float volume) override;
    bool SetPitch(AudioSourceHandle source, float pitch) override;
    bool SetOutputGroup(AudioSourceHandle source, std::string_view group) override;
    bool IsPlaying(AudioSourceHandle source) const override;
    std::optional<AudioSourceState> State(AudioSourceHandle source) const override;
    const MixerGraph& Mixer() const override { return mixer_; }
    bool AddGroup(std::string_view name, std::string_view parent) override;
    bool SetGroupVolumeDb(std::string_view group, float db) override;
    // Moves every playing source on by dt × pitch; a one-shot clip that reaches its end stops,
    // rewinds and records Ended (sources in creation order); a looping one wraps around.
    void Update(double dt) override;

    const std::vector<AudioEvent>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // Clip names of the Play events, in order.
    std::vector<std::string> PlayedClips() const;
    std::size_t SourceCount() const { return sources_.size(); }

private:
    struct Source {
        AudioSourceState state;
        double frame = 0;  // playback position in clip frames; fractional under pitch
    };

    Source* Find(AudioSourceHandle source, std::string_view call);
    const Source* Find(AudioSourceHandle source, std::string_view call) const;
    AudioSourceState Snapshot(const Source& source) const;
    void Record(AudioEventKind kind, AudioSourceHandle handle, const Source& source);

    std::map<std::uint32_t, Source> sources_;
    std::uint32_t nextId_ = 1;
    MixerGraph mixer_;
    std::vector<AudioEvent> events_;
};

}  // namespace eng
