/*
 * Simulates audio playback without producing sound: it keeps each source's state in memory and
 * logs accepted commands as events. A source command finds its source, checks its arguments,
 * changes the state and then records the result, so a refused call leaves neither a change nor an
 * event. Time moves only in Update, which advances playing sources and records the ones that end.
 * Group volumes live in the mixer and are combined with a source's own volume when its state is
 * read.
 */
#include "platform/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"

namespace eng {

std::string_view ToString(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::CreateSource:
            return "CreateSource";
        case AudioEventKind::DestroySource:
            return "DestroySource";
        case AudioEventKind::Play:
            return "Play";
        case AudioEventKind::Stop:
            return "Stop";
        case AudioEventKind::Pause:
            return "Pause";
        case AudioEventKind::Resume:
            return "Resume";
        case AudioEventKind::Mute:
            return "Mute";
        case AudioEventKind::Loop:
            return "Loop";
        case AudioEventKind::Volume:
            return "Volume";
        case AudioEventKind::Pitch:
            return "Pitch";
        case AudioEventKind::Output:
            return "Output";
        case AudioEventKind::Ended:
            return "Ended";
        case AudioEventKind::AddGroup:
            return "AddGroup";
        case AudioEventKind::GroupVolume:
            return "GroupVolume";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new kind is not handled.
    return "?";
}

std::ostream& operator<<(std::ostream& out, const AudioEvent& e) {
    return out << ToString(e.kind) << "{source " << e.source.id << ", clip '" << e.clip
               << "', volume " << e.volume << ", pitch " << e.pitch << ", loop " << e.loop
               << ", muted " << e.muted << ", group '" << e.group << "'}";
}

const NullAudioDevice::Source* NullAudioDevice::Find(AudioSourceHandle source,
                                                     std::string_view call) const {
    auto it = sources_.find(source.id);
    if (it == sources_.end()) {
        // The queries IsPlaying and State come through here too, so asking about a destroyed
        // source logs an error.
        Log::Error("Audio: {} on unknown source #{}", call, source.id);
        return nullptr;
    }
    return &it->second;
}

NullAudioDevice::Source* NullAudioDevice::Find(AudioSourceHandle source, std::string_view call) {
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away again is valid because this object is not const here.
    return const_cast<Source*>(std::as_const(*this).Find(source, call));
}

AudioSourceState NullAudioDevice::Snapshot(const Source& source) const {
    AudioSourceState s = source.state;
    // Position is time within the clip, not time elapsed: frame 22050 of a 44100 Hz clip reads 0.5
    // s at any pitch.
    s.position = s.clip ? source.frame / s.clip->SampleRate() : 0.0;
    // Worked out on each read, so a group volume change shows at once in the sources below it.
    // Volume 0.5 in a group with gain 0.5 gives 0.25.
    s.gain = s.muted ? 0.0f : s.volume * mixer_.Gain(s.group).value_or(0.0f);
    return s;
}

void NullAudioDevice::Record(AudioEventKind kind, AudioSourceHandle handle, const Source& source) {
    const AudioSourceState& s = source.state;
    // The event copies the values as they are now, so later changes do not alter it. Its volume is
    // the source's own setting, without mute or group gain.
    events_.push_back({kind, handle, s.clip ? s.clip->Name() : std::string(), s.volume, s.pitch,
                       s.loop, s.muted, s.group});
}

AudioSourceHandle NullAudioDevice::CreateSource() {
    // Ids count upwards and are not handed out again on destroy, so an old handle is reported as
    // unknown instead of reaching a newer source.
    const AudioSourceHandle handle{nextId_++};
    Source& source = sources_[handle.id];
    source.state.group = std::string(MixerGraph::kMaster);
    Record(AudioEventKind::CreateSource, handle, source);
    return handle;
}

bool NullAudioDevice::DestroySource(AudioSourceHandle handle) {
    Source* source = Find(handle, "DestroySource");
    if (!source)
        return false;
    // Recorded before the erase, which destroys the state the event is built from.
    Record(AudioEventKind::DestroySource, handle, *source);
    sources_.erase(handle.id);
    return true;
}

bool NullAudioDevice::Play(AudioSourceHandle handle, std::shared_ptr<const AudioClip> clip) {
    Source* source = Find(handle, "Play");
    if (!source)
        return false;
    // Checked before anything changes, so a refused Play leaves the current clip running.
    if (!clip) {
        Log::Error("Audio: Play on source #{} without a clip", handle.id);
        return false;
    }
    source->state.clip = std::move(clip);
    source->state.playing = true;
    source->state.paused = false;
    // Play starts from the beginning even when the source was already playing or paused.
    source->frame = 0;
    // Record takes the name from the source's state, since the clip parameter has been moved from.
    Record(AudioEventKind::Play, handle, *source);
    return true;
}

bool NullAudioDevice::Stop(AudioSourceHandle handle) {
    Source* source = Find(handle, "Stop");
    if (!source)
        return false;
    // The clip stays attached, so State still reports it at position 0. With paused cleared as
    // well, a later Resume does not restart it.
    source->state.playing = false;
    source->state.paused = false;
    source->frame = 0;
    Record(AudioEventKind::Stop, handle, *source);
    return true;
}

bool NullAudioDevice::Pause(AudioSourceHandle handle) {
    Source* source = Find(handle, "Pause");
    if (!source)
        return false;
    // Only a playing source becomes paused, so pausing a stopped one does not let Resume start it.
    // The frame is kept, and the event is recorded either way.
    if (source->state.playing) {
        source->state.playing = false;
        source->state.paused = true;
    }
    Record(AudioEventKind::Pause, handle, *source);
    return true;
}

bool NullAudioDevice::Resume(AudioSourceHandle handle) {
    Source* source = Find(handle, "Resume");
    if (!source)
        return false;
    // A stopped or already playing source is left as it is, though the call still succeeds and is
    // recorded.
    if (source->state.paused) {
        source->state.playing = true;
        source->state.paused = false;
    }
    Record(AudioEventKind::Resume, handle, *source);
    return true;
}

bool NullAudioDevice::SetMute(AudioSourceHandle handle, bool muted) {
    Source* source = Find(handle, "SetMute");
    if (!source)
        return false;
    // Mute only zeroes the reported gain. Update keeps advancing the clip, and the stored volume
    // returns on unmuting.
    source->state.muted = muted;
    Record(AudioEventKind::Mute, handle, *source);
    return true;
}

bool NullAudioDevice::SetLoop(AudioSourceHandle handle, bool loop) {
    Source* source = Find(handle, "SetLoop");
    if (!source)
        return false;
    // Update reads the flag only when the clip reaches its end, so looping can be switched during
    // playback.
    source->state.loop = loop;
    Record(AudioEventKind::Loop, handle, *source);
    return true;
}

bool NullAudioDevice::SetVolume(AudioSourceHandle handle, float volume) {
    Source* source = Find(handle, "SetVolume");
    if (!source)
        return false;
    // The clamp below would pass NaN on into the stored volume.
    if (std::isnan(volume)) {
        Log::Error("Audio: source #{} refused a NaN volume", handle.id);
        return false;
    }
    source->state.volume = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioEventKind::Volume, handle, *source);
    return true;
}

bool NullAudioDevice::SetPitch(AudioSourceHandle handle, float pitch) {
    Source* source = Find(handle, "SetPitch");
    if (!source)
        return false;
    // Update depends on a positive, finite pitch: at zero the clip would never end, and an
    // infinite frame would turn into NaN in the loop's fmod.
    if (!std::isfinite(pitch) || pitch <= 0.0f) {
        Log::Error("Audio: source #{} refused pitch {}", handle.id, pitch);
        return false;
    }
    source->state.pitch = pitch;
    Record(AudioEventKind::Pitch, handle, *source);
    return true;
}

bool NullAudioDevice::SetOutputGroup(AudioSourceHandle handle, std::string_view group) {
    Source* source = Find(handle, "SetOutputGroup");
    if (!source)
        return false;
    // An unknown group has no gain in the mixer, so Snapshot would report the source as silent.
    if (!mixer_.HasGroup(group)) {
        Log::Error("Audio: source #{} cannot output to unknown group '{}'", handle.id, group);
        return false;
    }
    source->state.group = std::string(group);
    Record(AudioEventKind::Output, handle, *source);
    return true;
}

bool NullAudioDevice::IsPlaying(AudioSourceHandle handle) const {
    const Source* source = Find(handle, "IsPlaying");
    return source && source->state.playing;
}

std::optional<AudioSourceState> NullAudioDevice::State(AudioSourceHandle handle) const {
    const Source* source = Find(handle, "State");
    if (!source)
        return std::nullopt;
    return Snapshot(*source);
}

bool NullAudioDevice::AddGroup(std::string_view name, std::string_view parent) {
    if (!mixer_.AddGroup(name, parent))
        return false;
    // Group events carry no source or clip. Their volume field is in decibels, so 0 here is the
    // new group's unity level.
    events_.push_back(
        {AudioEventKind::AddGroup, {}, {}, 0.0f, 1.0f, false, false, std::string(name)});
    return true;
}

bool NullAudioDevice::SetGroupVolumeDb(std::string_view group, float db) {
    if (!mixer_.SetVolumeDb(group, db))
        return false;
    // The volume is read back from the mixer, so the event holds the clamped value: a request for
    // 30 dB is recorded as 20.
    events_.push_back({AudioEventKind::GroupVolume,
                       {},
                       {},
                       *mixer_.VolumeDb(group),
                       1.0f,
                       false,
                       false,
                       std::string(group)});
    return true;
}

void NullAudioDevice::Update(double dt) {
    if (!std::isfinite(dt) || dt < 0) {
        Log::Warning("Audio: Update ignored a step of {} s", dt);
        return;
    }
    for (auto& [id, source] : sources_) {
        AudioSourceState& s = source.state;
        if (!s.playing || !s.clip)
            continue;
        const auto frames = static_cast<double>(s.clip->FrameCount());
        // Pitch scales the speed through the clip: 0.5 s at pitch 2 and 44100 Hz advances 44100
        // frames.
        source.frame += dt * s.pitch * s.clip->SampleRate();
        // Frame steps of 1/60 s add up with rounding error; a hair's tolerance keeps a clip of
        // exactly N frames ending on the frame that reaches its length.
        if (source.frame < frames - 1e-6)
            continue;
        if (s.loop) {
            // Keeps the overshoot so that loops stay in time: frame 2300 of a 1000-frame clip
            // continues at 300. No event is recorded for a loop.
            source.frame = std::fmod(source.frame, frames);
            // A frame a hair short of the end passes the test above but is unchanged by fmod, so
            // it is moved to the start here.
            if (source.frame > frames - 1e-6)
                source.frame = 0;
            continue;
        }
        // Reached only by a clip that runs out; Stop records its own kind of event. The clip stays
        // attached, so Ended can name it.
        s.playing = false;
        source.frame = 0;
        Record(AudioEventKind::Ended, AudioSourceHandle{id}, source);
    }
}

std::vector<std::string> NullAudioDevice::PlayedClips() const {
    // Built from the event log, so names come in play order, repeats included, and remain after
    // their source is destroyed.
    std::vector<std::string> names;
    for (const AudioEvent& e : events_) {
        if (e.kind == AudioEventKind::Play)
            names.push_back(e.clip);
    }
    return names;
}

}  // namespace eng
