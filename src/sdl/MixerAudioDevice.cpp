#include "sdl/MixerAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"
#include "sdl/PcmConverter.h"

namespace sdl {

namespace {

// SDL_mixer is one per process; a second device would share (and close) the first's mixer.
bool deviceOpen = false;

constexpr int kInitialChannels = 16;

void CountBytes(int /*channel*/, void* /*stream*/, int len, void* tap) {
    static_cast<std::atomic<std::uint64_t>*>(tap)->fetch_add(static_cast<std::uint64_t>(len),
                                                             std::memory_order_relaxed);
}

}  // namespace

std::unique_ptr<MixerAudioDevice> MixerAudioDevice::Open() {
    if (deviceOpen) {
        eng::Log::Error("Audio: a mixer device is already open");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::Log::Warning("Audio: no sound ({}); playing silently", SDL_GetError());
        return nullptr;
    }
    // No format changes allowed: SDL converts to whatever the card takes, so chunks are always
    // made for the rate and layout asked for here.
    if (Mix_OpenAudioDevice(kRequestedRate, AUDIO_S16SYS, kRequestedChannels, 1024, nullptr, 0) !=
        0) {
        eng::Log::Warning("Audio: the mixer could not open a device ({}); playing silently",
                          Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate <= 0 ||
        channels < 1 || channels > 8) {
        eng::Log::Warning("Audio: the mixer opened an unusable format ({} Hz, {} channels)", rate,
                          channels);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    eng::Log::Info("Audio: mixer open on '{}' at {} Hz, {} channels", SDL_GetCurrentAudioDriver(),
                   rate, channels);
    deviceOpen = true;
    return std::make_unique<MixerAudioDevice>(Key{}, rate, channels);
}

MixerAudioDevice::MixerAudioDevice(Key, int rate, int channels)
    : rate_(rate),
      channels_(channels),
      frameBytes_(static_cast<std::size_t>(channels) * sizeof(std::int16_t)) {
    const int count = Mix_AllocateChannels(kInitialChannels);
    for (int c = count - 1; c >= 0; --c)
        freeChannels_.push_back(c);
    for (int c = 0; c < count; ++c)
        taps_.push_back(std::make_unique<ChannelTap>());
}

MixerAudioDevice::~MixerAudioDevice() {
    Mix_HaltChannel(-1);
    for (int c = 0; c < static_cast<int>(taps_.size()); ++c)
        Mix_UnregisterAllEffects(c);
    sources_.clear();  // tails point into the chunks' samples: free them first
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen = false;
}

// --- lookup and state ---

const MixerAudioDevice::Source* MixerAudioDevice::Find(eng::AudioSourceHandle source,
                                                       std::string_view call) const {
    auto it = sources_.find(source.id);
    if (it == sources_.end()) {
        eng::Log::Error("Audio: {} on unknown source #{}", call, source.id);
        return nullptr;
    }
    return &it->second;
}

MixerAudioDevice::Source* MixerAudioDevice::Find(eng::AudioSourceHandle source,
                                                 std::string_view call) {
    return const_cast<Source*>(std::as_const(*this).Find(source, call));
}

bool MixerAudioDevice::ChannelBusy(const Source& source) const {
    return Mix_Playing(source.channel) != 0;
}

double MixerAudioDevice::ClipFrame(const Source& source) const {
    const eng::AudioSourceState& s = source.state;
    if (!s.clip)
        return 0;
    if (source.held)
        return source.heldFrame;
    if (!(s.playing || s.paused) || !source.chunk || !ChannelBusy(source))
        return 0;
    const Chunk& chunk = *source.chunk;
    const auto played = static_cast<double>(
        taps_[static_cast<std::size_t>(source.channel)]->bytes.load(std::memory_order_relaxed) /
        frameBytes_);
    const auto clipFrames = static_cast<double>(s.clip->FrameCount());
    if (source.channelLoops)
        return std::fmod(played, static_cast<double>(chunk.frames)) * chunk.step;
    return std::min(source.startFrame + played * chunk.step, clipFrames);
}

eng::AudioSourceState MixerAudioDevice::Snapshot(const Source& source) const {
    eng::AudioSourceState s = source.state;
    // The mixer may have finished a one-shot since the last settle.
    if (s.playing && !s.loop && !ChannelBusy(source))
        s.playing = false;
    s.position = s.clip ? ClipFrame(source) / s.clip->SampleRate() : 0.0;
    s.gain = s.muted ? 0.0f : s.volume * mixer_.Gain(s.group).value_or(0.0f);
    return s;
}

void MixerAudioDevice::ApplyGain(const Source& source) const {
    const eng::AudioSourceState& s = source.state;
    const float gain = s.muted ? 0.0f : s.volume * mixer_.Gain(s.group).value_or(0.0f);
    const auto volume =
        static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    Mix_Volume(source.channel, volume);
}

void MixerAudioDevice::ApplyAllGains() const {
    for (const auto& [id, source] : sources_)
        ApplyGain(source);
}

std::optional<int> MixerAudioDevice::ChannelVolume(eng::AudioSourceHandle handle) const {
    auto it = sources_.find(handle.id);
    if (it == sources_.end())
        return std::nullopt;
    return Mix_Volume(it->second.channel, -1);
}

// --- channels ---

int MixerAudioDevice::AcquireChannel() {
    if (freeChannels_.empty()) {
        const int had = static_cast<int>(taps_.size());
        const int got = Mix_AllocateChannels(std::max(kInitialChannels, had * 2));
        if (got <= had) {
            eng::Log::Error("Audio: the mixer cannot add channels beyond {}", had);
            return -1;
        }
        for (int c = had; c < got; ++c)
            taps_.push_back(std::make_unique<ChannelTap>());
        for (int c = got - 1; c >= had; --c)
            freeChannels_.push_back(c);
    }
    const int channel = freeChannels_.back();
    freeChannels_.pop_back();
    return channel;
}

void MixerAudioDevice::ReleaseChannel(int channel) {
    freeChannels_.push_back(channel);
}

void MixerAudioDevice::HaltChannel(Source& source) {
    Mix_HaltChannel(source.channel);
    Mix_UnregisterAllEffects(source.channel);
    source.tail.reset();
    source.chunk = nullptr;
    source.channelLoops = false;
    source.held = false;
}

// --- chunks ---

const MixerAudioDevice::Chunk* MixerAudioDevice::ChunkFor(
    const std::shared_ptr<const eng::AudioClip>& clip, float pitch) {
    const ChunkKey key{clip.get(), pitch};
    if (auto it = chunks_.find(key); it != chunks_.end())
        return &it->second;
    Chunk chunk;
    chunk.clip = clip;
    chunk.pcm = PcmConverter::Convert(*clip, pitch, rate_, channels_);
    chunk.frames = chunk.pcm.size() / static_cast<std::size_t>(channels_);
    chunk.step = PcmConverter::Step(*clip, pitch, rate_);
    const std::size_t bytes = chunk.pcm.size() * sizeof(std::int16_t);
    if (chunk.frames == 0 || bytes > 0xFFFFFFFFu) {
        eng::Log::Error("Audio: clip '{}' cannot be made into a mixer chunk", clip->Name());
        return nullptr;
    }
    chunk.chunk.reset(
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(chunk.pcm.data()), static_cast<Uint32>(bytes)));
    if (!chunk.chunk) {
        eng::Log::Error("Audio: the mixer refused clip '{}' ({})", clip->Name(), Mix_GetError());
        return nullptr;
    }
    return &chunks_.emplace(key, std::move(chunk)).first->second;
}

void MixerAudioDevice::ReleaseUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        const bool used = std::any_of(sources_.begin(), sources_.end(), [&](const auto& entry) {
            const eng::AudioSourceState& s = entry.second.state;
            return s.clip.get() == it->first.first && s.pitch == it->first.second;
        });
        it = used ? std::next(it) : chunks_.erase(it);
    }
}

// --- playback ---

bool MixerAudioDevice::StartChannel(Source& source, double frame) {
    eng::AudioSourceState& s = source.state;
    HaltChannel(source);
    const Chunk* chunk = ChunkFor(s.clip, s.pitch);
    if (!chunk) {
        s.playing = false;
        s.paused = false;
        return false;
    }
    const auto offset =
        std::min(static_cast<std::size_t>(std::max(frame, 0.0) / chunk->step), chunk->frames - 1);
    Mix_Chunk* play = chunk->chunk.get();
    int loops = 0;
    if (offset == 0) {
        loops = s.loop ? -1 : 0;
    } else {
        const std::size_t skip = offset * frameBytes_;
        source.tail.reset(Mix_QuickLoad_RAW(
            reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(chunk->pcm.data())) + skip,
            static_cast<Uint32>(chunk->frames * frameBytes_ - skip)));
        play = source.tail.get();
    }
    ChannelTap& tap = *taps_[static_cast<std::size_t>(source.channel)];
    tap.bytes.store(0, std::memory_order_relaxed);
    // Registered while the channel is idle, so the count covers every byte of this start.
    if (!play || Mix_RegisterEffect(source.channel, CountBytes, nullptr, &tap.bytes) == 0 ||
        Mix_PlayChannel(source.channel, play, loops) < 0) {
        eng::Log::Error("Audio: the mixer could not play '{}' ({})", s.clip->Name(),
                        Mix_GetError());
        HaltChannel(source);
        s.playing = false;
        s.paused = false;
        return false;
    }
    source.chunk = chunk;
    source.startFrame = static_cast<double>(offset) * chunk->step;
    source.channelLoops = loops != 0;
    ApplyGain(source);
    return true;
}

void MixerAudioDevice::HoldPaused(Source& source) {
    const double frame = ClipFrame(source);
    HaltChannel(source);
    source.held = true;
    source.heldFrame = frame;
}

void MixerAudioDevice::Settle(Source& source) {
    eng::AudioSourceState& s = source.state;
    if (!s.playing || ChannelBusy(source))
        return;
    if (s.loop) {
        StartChannel(source, 0);
        return;
    }
    HaltChannel(source);
    s.playing = false;
}

// --- the interface ---

eng::AudioSourceHandle MixerAudioDevice::CreateSource() {
    const int channel = AcquireChannel();
    if (channel < 0)
        return {};
    const eng::AudioSourceHandle handle{nextId_++};
    Source& source = sources_[handle.id];
    source.channel = channel;
    source.state.group = std::string(eng::MixerGraph::kMaster);
    HaltChannel(source);
    ApplyGain(source);
    return handle;
}

bool MixerAudioDevice::DestroySource(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "DestroySource");
    if (!source)
        return false;
    HaltChannel(*source);
    ReleaseChannel(source->channel);
    sources_.erase(handle.id);
    ReleaseUnusedChunks();
    return true;
}

bool MixerAudioDevice::Play(eng::AudioSourceHandle handle,
                            std::shared_ptr<const eng::AudioClip> clip) {
    Source* source = Find(handle, "Play");
    if (!source)
        return false;
    if (!clip) {
        eng::Log::Error("Audio: Play on source #{} without a clip", handle.id);
        return false;
    }
    source->state.clip = std::move(clip);
    source->state.playing = true;
    source->state.paused = false;
    const bool started = StartChannel(*source, 0);
    ReleaseUnusedChunks();
    return started;
}

bool MixerAudioDevice::Stop(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "Stop");
    if (!source)
        return false;
    HaltChannel(*source);
    source->state.playing = false;
    source->state.paused = false;
    return true;
}

bool MixerAudioDevice::Pause(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "Pause");
    if (!source)
        return false;
    Settle(*source);
    if (source->state.playing) {
        Mix_Pause(source->channel);
        source->state.playing = false;
        source->state.paused = true;
    }
    return true;
}

bool MixerAudioDevice::Resume(eng::AudioSourceHandle handle) {
    Source* source = Find(handle, "Resume");
    if (!source)
        return false;
    if (!source->state.paused)
        return true;
    source->state.playing = true;
    source->state.paused = false;
    if (source->held)
        return StartChannel(*source, source->heldFrame);
    Mix_Resume(source->channel);
    // A loop paused in the instant its pass ended has an idle channel: start it over.
    Settle(*source);
    return true;
}

bool MixerAudioDevice::SetMute(eng::AudioSourceHandle handle, bool muted) {
    Source* source = Find(handle, "SetMute");
    if (!source)
        return false;
    source->state.muted = muted;
    ApplyGain(*source);
    return true;
}

bool MixerAudioDevice::SetLoop(eng::AudioSourceHandle handle, bool loop) {
    Source* source = Find(handle, "SetLoop");
    if (!source)
        return false;
    Settle(*source);
    eng::AudioSourceState& s = source->state;
    const bool was = s.loop;
    s.loop = loop;
    // A channel looping the whole chunk cannot be told to stop at its end: restart it from
    // where it is as a one-shot. A one-shot that should loop is restarted by Settle at its end.
    if (was && !loop && source->channelLoops) {
        if (s.playing)
            StartChannel(*source, ClipFrame(*source));
        else if (s.paused)
            HoldPaused(*source);
    }
    return true;
}

bool MixerAudioDevice::SetVolume(eng::AudioSourceHandle handle, float volume) {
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

bool MixerAudioDevice::SetPitch(eng::AudioSourceHandle handle, float pitch) {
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
        const double frame = ClipFrame(*source);
        if (s.paused && !source->held)
            HoldPaused(*source);
        s.pitch = pitch;
        if (s.playing)
            StartChannel(*source, frame);
        ReleaseUnusedChunks();
    }
    return true;
}

bool MixerAudioDevice::SetOutputGroup(eng::AudioSourceHandle handle, std::string_view group) {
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

bool MixerAudioDevice::IsPlaying(eng::AudioSourceHandle handle) const {
    const Source* source = Find(handle, "IsPlaying");
    return source && Snapshot(*source).playing;
}

std::optional<eng::AudioSourceState> MixerAudioDevice::State(eng::AudioSourceHandle handle) const {
    const Source* source = Find(handle, "State");
    if (!source)
        return std::nullopt;
    return Snapshot(*source);
}

bool MixerAudioDevice::AddGroup(std::string_view name, std::string_view parent) {
    return mixer_.AddGroup(name, parent);
}

bool MixerAudioDevice::SetGroupVolumeDb(std::string_view group, float db) {
    if (!mixer_.SetVolumeDb(group, db))
        return false;
    ApplyAllGains();
    return true;
}

void MixerAudioDevice::Update(double dt) {
    if (!std::isfinite(dt) || dt < 0) {
        eng::Log::Warning("Audio: Update ignored a step of {} s", dt);
        return;
    }
    for (auto& [id, source] : sources_)
        Settle(source);
}

}  // namespace sdl
