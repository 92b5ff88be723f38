/*
 * Plays sources through one SDL output device whose callback mixes a list of voices on SDL's audio
 * thread. Each source owns a voice, which points into a converted chunk cached per clip and pitch.
 * The main thread keeps the playing and paused flags, while the voice holds the position the
 * callback has reached; Settle brings the flags up to date when a one-shot has run out. Once a
 * voice is in the shared list, the main thread changes it only under Lock. Chunks may be released
 * only after the voices that read them have been silenced, restarted or removed.
 */
#include "sdl/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "platform/log/Log.h"
#include "sdl/PcmConverter.h"

namespace sdl {

namespace {

// The device owns SDL's audio subsystem; a second one would close the first's on its way out.
bool deviceOpen = false;

// Counted in sample frames, not single samples: at 44100 Hz, 1024 frames last about 23 ms, which
// is how coarsely the mixing position advances.
constexpr int kBufferFrames = 1024;

}  // namespace

// Holds SDL's audio lock: the callback does not run while the main thread changes voices.
class SdlAudioDevice::Lock {
public:
    explicit Lock(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
    ~Lock() { SDL_UnlockAudioDevice(id_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID id_;
};

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    if (deviceOpen) {
        eng::Log::Error("Audio: a sound device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::Log::Warning("Audio: no sound ({}); playing silently", SDL_GetError());
        return nullptr;
    }
    deviceOpen = true;  // from here the device's destructor closes the subsystem again
    // The device is built before the audio is opened because its address goes to the callback as
    // userdata. Returning early below destroys it, which also shuts the subsystem and clears
    // deviceOpen.
    auto device = std::make_unique<SdlAudioDevice>(Key{});
    SDL_AudioSpec want{};
    want.freq = kRequestedRate;
    want.format = AUDIO_S16SYS;
    want.channels = kRequestedChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    // No format changes allowed: SDL converts to whatever the card takes, so clips are always
    // converted for the rate and layout asked for here.
    SDL_AudioSpec have{};
    device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device->id_ == 0) {
        eng::Log::Warning("Audio: no sound device could be opened ({}); playing silently",
                          SDL_GetError());
        return nullptr;
    }
    eng::Log::Info("Audio: sound open on '{}' at {} Hz, {} channels", SDL_GetCurrentAudioDriver(),
                   have.freq, static_cast<int>(have.channels));
    device->rate_ = have.freq;
    device->channels_ = have.channels;
    // SDL opens a device paused, so the callback first runs after this call. The channel count it
    // reads must therefore be stored before here.
    SDL_PauseAudioDevice(device->id_, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(Key) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Closing comes first because the callback reads the voices and sample buffers that the next
    // two lines free. The id is 0 when opening failed, and then there is nothing to close.
    if (id_ != 0)
        SDL_CloseAudioDevice(id_);  // the callback has returned for good after this
    sources_.clear();
    chunks_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// --- the audio thread ---

void SdlAudioDevice::Callback(void* device, Uint8* stream, int bytes) {
    // SDL holds the device lock around the callback, so it takes none itself. The length arrives
    // in bytes: 4096 bytes are 2048 samples, or 1024 stereo frames.
    auto* self = static_cast<SdlAudioDevice*>(device);
    const std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    MixVoices(self->voices_, self->channels_, out, self->sums_);
}

// --- lookup and state ---

const SdlAudioDevice::Source* SdlAudioDevice::Find(eng::AudioSourceHandle source,
                                                   std::string_view call) const {
    auto it = sources_.find(source.id);
    if (it == sources_.end()) {
        eng::Log::Error("Audio: {} on unknown source #{}", call, source.id);
        return nullptr;
    }
    return &it->second;
}

SdlAudioDevice::Source* SdlAudioDevice::Find(eng::AudioSourceHandle source, std::string_view call) {
    // Casting const away is sound here because this overload runs only on a non-const device,
    // whose sources are not const either.
    return const_cast<Source*>(std::as_const(*this).Find(source, call));
}

// The caller must hold Lock, since the callback works on the same voice. A paused voice counts as
// busy although it is not running, so a pause is not mistaken for the end of a clip.
bool SdlAudioDevice::VoiceBusy(const Source& source) const {
    const Voice& v = *source.voice;
    return v.pcm && v.at < v.frames && (v.running || source.state.paused);
}

double SdlAudioDevice::ClipFrame(const Source& source) const {
    const eng::AudioSourceState& s = source.state;
    if (!s.clip || !(s.playing || s.paused) || !source.chunk)
        return 0;
    std::size_t at = 0;
    {
        Lock lock(id_);
        at = source.voice->at;
    }
    // The voice counts output frames, so the chunk's step turns them back into clip frames: output
    // frame 2000 at step 0.5 is clip frame 1000. The cap covers the chunk's length having been
    // rounded up.
    return std::min(static_cast<double>(at) * source.chunk->step,
                    static_cast<double>(s.clip->FrameCount()));
}

eng::AudioSourceState SdlAudioDevice::Snapshot(const Source& source) const {
    eng::AudioSourceState s = source.state;
    bool busy = false;
    {
        Lock lock(id_);
        busy = VoiceBusy(source);
    }
    // The callback may have finished a one-shot since the last settle.
    if (s.playing && !busy)
        s.playing = false;
    s.position = s.clip ? ClipFrame(source) / s.clip->SampleRate() : 0.0;
    // The reported gain is not capped at 1, unlike the volume the voice gets from VolumeOf.
    s.gain = s.muted ? 0.0f : s.volume * mixer_.Gain(s.group).value_or(0.0f);
    return s;
}

int SdlAudioDevice::VolumeOf(const Source& source) const {
    const eng::AudioSourceState& s = source.state;
    const float gain = s.muted ? 0.0f : s.volume * mixer_.Gain(s.group).value_or(0.0f);
    // Source volume 0.5 in a group with gain 0.5 gives a quarter of kMaxVolume. A boosted group
    // can push the product over 1, and the clamp then holds the voice at full volume.
    return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * kMaxVolume));
}

void SdlAudioDevice::ApplyGain(const Source& source) const {
    const int volume = VolumeOf(source);
    Lock lock(id_);
    source.voice->volume = volume;
}

void SdlAudioDevice::ApplyAllGains() const {
    for (const auto& [id, source] : sources_)
        ApplyGain(source);
}

std::optional<int> SdlAudioDevice::ChannelVolume(eng::AudioSourceHandle handle) const {
    auto it = sources_.find(handle.id);
    if (it == sources_.end())
        return std::nullopt;
    // The lookup skips Find so that probing an unknown source logs nothing.
    Lock lock(id_);
    return it->second.voice->volume;
}

// --- chunks ---

const SdlAudioDevice::Chunk* SdlAudioDevice::ChunkFor(
    const std::shared_ptr<const eng::AudioClip>& clip, float pitch) {
    // The clip's address is a reliable key only because the cached chunk shares ownership of the
    // clip: the address cannot be reused by another clip while the entry exists.
    const ChunkKey key{clip.get(), pitch};
    if (auto it = chunks_.find(key); it != chunks_.end())
        return &it->second;
    Chunk chunk;
    chunk.clip = clip;
    chunk.pcm = PcmConverter::Convert(*clip, pitch, rate_, channels_);
    chunk.frames = chunk.pcm.size() / static_cast<std::size_t>(channels_);
    chunk.step = PcmConverter::Step(*clip, pitch, rate_);
    if (chunk.frames == 0) {
        eng::Log::Error("Audio: clip '{}' cannot be converted for the sound device", clip->Name());
        return nullptr;
    }
    return &chunks_.emplace(key, std::move(chunk)).first->second;
}

void SdlAudioDevice::ReleaseUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // Use is judged by the source's current clip and pitch, not by what its voice is reading.
        // A stopped source thus keeps its chunk for a quick replay, but a voice must have left its
        // old chunk before this is called.
        const bool used = std::any_of(sources_.begin(), sources_.end(), [&](const auto& entry) {
            const eng::AudioSourceState& s = entry.second.state;
            return s.clip.get() == it->first.first && s.pitch == it->first.second;
        });
        it = used ? std::next(it) : chunks_.erase(it);
    }
}

// --- playback ---

void SdlAudioDevice::SilenceVoice(Source& source) {
    Lock lock(id_);
    Voice& v = *source.voice;
    // Dropping the pointer under the lock means no later callback reads the old chunk, which may
    // then be freed.
    v.pcm = nullptr;
    v.frames = 0;
    v.at = 0;
    v.running = false;
    source.chunk = nullptr;
}

bool SdlAudioDevice::StartVoice(Source& source, double frame) {
    eng::AudioSourceState& s = source.state;
    // Silencing before the lookup leaves the voice off the old samples even if the new conversion
    // fails. The conversion itself runs outside the lock, so it does not hold up the callback.
    SilenceVoice(source);
    const Chunk* chunk = ChunkFor(s.clip, s.pitch);
    if (!chunk) {
        s.playing = false;
        s.paused = false;
        return false;
    }
    // Converts a clip frame to an output frame: clip frame 1000 at step 0.5 starts at 2000.
    // Negative frames become 0, and a place at or past the end becomes the last frame, so the
    // voice always has something left to play.
    const auto at =
        std::min(static_cast<std::size_t>(std::max(frame, 0.0) / chunk->step), chunk->frames - 1);
    const int volume = VolumeOf(source);
    {
        Lock lock(id_);
        Voice& v = *source.voice;
        v.pcm = chunk->pcm.data();
        v.frames = chunk->frames;
        v.at = at;
        v.loop = s.loop;
        v.volume = volume;
        // A paused source is prepared at its place without sounding, and Resume sets it running.
        v.running = s.playing;
    }
    source.chunk = chunk;
    return true;
}

void SdlAudioDevice::Settle(Source& source) {
    eng::AudioSourceState& s = source.state;
    if (!s.playing)
        return;
    bool busy = false;
    {
        Lock lock(id_);
        busy = VoiceBusy(source);
    }
    if (busy)
        return;
    // The flags said playing but the voice has run out, so the one-shot ends here and its place is
    // rewound to 0. The clip stays in the state and can keep its chunk cached.
    SilenceVoice(source);
    s.playing = false;
}

// --- the interface ---

eng::AudioSourceHandle SdlAudioDevice::CreateSource() {
    const eng::AudioSourceHandle handle{nextId_++};
    Source& source = sources_[handle.id];
    // The group must be set before VolumeOf looks up its gain.
    source.state.group = std::string(eng::MixerGraph::kMaster);
    source.voice = std::make_unique<Voice>();
    source.voice->volume = VolumeOf(source);
    // The voice was filled in without the lock because the callback cannot see it yet. Adding it
    // needs the lock, since the list may reallocate while the callback walks it.
    Lock lock(id_);
    voices_.push_back(source.voice.get());
    return handle;
}

bool SdlAudioDevice::DestroySource(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "DestroySource");
    if (!source)
        return false;
    {
        Lock lock(id_);
        // The voice leaves the callback's list before the source that owns it is erased; otherwise
        // the callback could follow a dangling pointer.
        std::erase(voices_, source->voice.get());
    }
    sources_.erase(handle.id);
    ReleaseUnusedChunks();
    return true;
}

bool SdlAudioDevice::Play(eng::AudioSourceHandle handle,
                          std::shared_ptr<const eng::AudioClip> clip) {
    Source* source = Find(handle, "Play");
    if (!source)
        return false;
    // Refusing a null clip before touching the state lets whatever the source is playing go on.
    if (!clip) {
        eng::Log::Error("Audio: Play on source #{} without a clip", handle.id);
        return false;
    }
    source->state.clip = std::move(clip);
    source->state.playing = true;
    source->state.paused = false;
    const bool started = StartVoice(*source, 0);
    // Only now has the voice moved off the previous clip's chunk, so that chunk can go if no other
    // source needs it.
    ReleaseUnusedChunks();
    return started;
}

bool SdlAudioDevice::Stop(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "Stop");
    if (!source)
        return false;
    SilenceVoice(*source);
    source->state.playing = false;
    source->state.paused = false;
    return true;
}

bool SdlAudioDevice::Pause(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "Pause");
    if (!source)
        return false;
    // Settling first keeps a one-shot that has already run out from being recorded as paused.
    Settle(*source);
    if (source->state.playing) {
        {
            Lock lock(id_);
            source->voice->running = false;
        }
        source->state.playing = false;
        source->state.paused = true;
    }
    return true;
}

bool SdlAudioDevice::Resume(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "Resume");
    if (!source)
        return false;
    if (!source->state.paused)
        return true;
    source->state.playing = true;
    source->state.paused = false;
    Lock lock(id_);
    source->voice->running = source->voice->pcm != nullptr;
    return true;
}

bool SdlAudioDevice::SetMute(eng::AudioSourceHandle handle, bool muted) {
    Source* source = Find(handle, "SetMute");
    if (!source)
        return false;
    source->state.muted = muted;
    ApplyGain(*source);
    return true;
}

bool SdlAudioDevice::SetLoop(eng::AudioSourceHandle handle, bool loop) {
    Source* source = Find(handle, "SetLoop");
    if (!source)
        return false;
    // A one-shot that has already finished is ended before the flag changes, so switching looping
    // on does not bring it back.
    Settle(*source);
    source->state.loop = loop;
    Lock lock(id_);
    source->voice->loop = loop;
    return true;
}

bool SdlAudioDevice::SetVolume(eng::AudioSourceHandle handle, float volume) {
    Source* source = Find(handle, "SetVolume");
    if (!source)
        return false;
    if (std::isnan(volume)) {
        eng::Log::Error("Audio: source #{} refused a NaN volume", handle.id);
        return false;
    }
    source->state.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain(*source);
    return true;
}

bool SdlAudioDevice::SetPitch(eng::AudioSourceHandle handle, float pitch) {
    Source* source = Find(handle, "SetPitch");
    if (!source)
        return false;
    if (!std::isfinite(pitch) || pitch <= 0.0f) {
        eng::Log::Error("Audio: source #{} refused pitch {}", handle.id, pitch);
        return false;
    }
    Settle(*source);
    eng::AudioSourceState& s = source->state;
    if (pitch != s.pitch) {
        // The place must be read before the restart, while source.chunk still has the old step.
        // Kept in clip frames, it holds across pitches: clip frame 1000 is output frame 1000 at
        // step 1 and 500 at step 2.
        const double frame = ClipFrame(*source);
        s.pitch = pitch;
        if (s.playing || s.paused)
            StartVoice(*source, frame);  // a paused voice is made again paused
        ReleaseUnusedChunks();
    }
    return true;
}

bool SdlAudioDevice::SetOutputGroup(eng::AudioSourceHandle handle, std::string_view group) {
    Source* source = Find(handle, "SetOutputGroup");
    if (!source)
        return false;
    if (!mixer_.HasGroup(group)) {
        eng::Log::Error("Audio: source #{} cannot output to unknown group '{}'", handle.id, group);
        return false;
    }
    source->state.group = std::string(group);
    ApplyGain(*source);
    return true;
}

bool SdlAudioDevice::IsPlaying(eng::AudioSourceHandle handle) const {
    const Source* source = Find(handle, "IsPlaying");
    return source && Snapshot(*source).playing;
}

std::optional<eng::AudioSourceState> SdlAudioDevice::State(eng::AudioSourceHandle handle) const {
    const Source* source = Find(handle, "State");
    if (!source)
        return std::nullopt;
    return Snapshot(*source);
}

bool SdlAudioDevice::AddGroup(std::string_view name, std::string_view parent) {
    return mixer_.AddGroup(name, parent);
}

bool SdlAudioDevice::SetGroupVolumeDb(std::string_view group, float db) {
    if (!mixer_.SetVolumeDb(group, db))
        return false;
    // Voices store a finished volume rather than a group reference, so a group change has to be
    // pushed out to them.
    ApplyAllGains();
    return true;
}

void SdlAudioDevice::Update(double dt) {
    if (!std::isfinite(dt) || dt < 0) {
        eng::Log::Warning("Audio: Update ignored a step of {} s", dt);
        return;
    }
    // The step is only checked, not used: positions advance in the callback, and this pass just
    // ends the one-shots it has finished.
    for (auto& [id, source] : sources_)
        Settle(source);
}

}  // namespace sdl
