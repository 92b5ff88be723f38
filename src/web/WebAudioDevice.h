// WebAudioDevice: the game's audio device on the page's Web Audio — each playing source is one
// buffer source node through a gain node, each clip one AudioBuffer made the first time it plays.
#pragma once

#include <map>
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioDevice.h"

namespace web {

// Every rule of eng::AudioDevice (states, clamps, refusals, log lines, positions) is
// NullAudioDevice's, which this device keeps as its book of record; what the book says is then
// played by the browser. Web Audio changes loop, pitch and gain of a playing node in place, so
// only Play, Resume and a change of clip restart one. The page starts its audio on the first tap
// or key (browsers keep it silent until then); a one-shot may end a frame apart from the book.
class WebAudioDevice final : public eng::AudioDevice {
public:
    WebAudioDevice() = default;
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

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
    const eng::MixerGraph& Mixer() const override { return book_.Mixer(); }
    bool AddGroup(std::string_view name, std::string_view parent) override;
    bool SetGroupVolumeDb(std::string_view group, float db) override;
    void Update(double dt) override;

private:
    // Tells the page what the book says of `source`; `restart` starts its node again at the
    // book's position.
    void Push(eng::AudioSourceHandle source, bool restart);
    void PushAll();
    // The page's id of the clip, handing it over the first time.
    int ClipId(const std::shared_ptr<const eng::AudioClip>& clip);

    eng::NullAudioDevice book_;
    std::map<std::uint32_t, bool> playing_;  // per source: whether the page's node runs
    // Clips handed to the page, kept alive so their addresses are never reused.
    std::map<const eng::AudioClip*, std::pair<int, std::shared_ptr<const eng::AudioClip>>> clips_;
};

}  // namespace web
