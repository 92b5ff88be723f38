// SoundManager (API::Sound): the mixer-based sound player — one looping music source and a pool
// of effect sources routed to the "Music" and "SFX" mixer groups, with switches of its own.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/ui/Singleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

namespace API::Sound {

// A Singleton that survives scene loads by default (its template may clear needDontDestroy); a
// later copy destroys its own object. Nothing else in the game calls it: it stands beside the
// AudioController for scenes that want mixer groups.
//
// The switches turn a whole group off by setting its exposed volume parameter to the mixer's
// floor (-80 dB, silence) and back to onMusicVol / onSFXVol; they are saved under "IsMusicOn"
// and "IsSFXOn" (1 on, 0 off, absent on). Without an audio device every call is a no-op that
// returns an empty handle where one is expected.
class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr std::string_view kMusicGroup = "Music";
    static constexpr std::string_view kSfxGroup = "SFX";
    // The mixer's exposed parameters: each is the volume of one group, in decibels.
    static constexpr std::string_view kMusicVolume = "MusicVol";
    static constexpr std::string_view kSfxVolume = "SFXVol";
    static constexpr std::string_view kMusicKey = "IsMusicOn";
    static constexpr std::string_view kSfxKey = "IsSFXOn";

    SoundManager() { needDontDestroy = true; }

    // Template data.
    std::vector<std::shared_ptr<const eng::AudioClip>> musicClips;
    std::vector<std::shared_ptr<const eng::AudioClip>> sfxClips;
    float onMusicVol = -10.0f;
    float onSFXVol = 0.0f;

    // Made by the manager: the music source when it starts, effect sources as they are needed.
    eng::AudioSourceHandle musicSource;
    std::vector<eng::AudioSourceHandle> sourcePool;
    bool isMusicOn = true;
    bool isSFXOn = true;

    // Flip a switch and return its new state.
    bool TurnOnOffMusic();
    bool TurnOnOffSFX();
    // Set a switch.
    void TurnOnOffMusic(bool IsOn);
    void TurnOnOffSFX(bool IsOn);
    bool IsMusicOn() const { return isMusicOn; }
    bool IsSFXOn() const { return isSFXOn; }

    // Plays sfxClips[sfxId] on the first pooled source that is not playing (a paused one counts
    // as free), or on a new pooled source routed to "SFX". Returns that source; empty (logged)
    // for an id outside sfxClips or a null clip.
    eng::AudioSourceHandle PlaySFX(int sfxId, bool IsLoop);
    // Effect clip 0, once.
    void PlayButtonSFX();
    // Plays musicClips[musicId] on the music source, looping; an id outside musicClips is logged
    // and changes nothing.
    void ChangeBGM(int musicId);

    // Sets an exposed parameter (kMusicVolume, kSfxVolume) in decibels; false (logged) for
    // another name or without a device.
    bool SetMixerVolume(std::string_view parameter, float db);

protected:
    // Adds the two groups under "Master" when the device has not got them yet.
    void SingletonAwake() override;
    // Makes the music source (and plays the first theme), then applies the saved switches.
    void Start() override;
    void SingletonDestroy() override;

private:
    eng::AudioDevice* Device() const;
    eng::AudioSourceHandle MusicSource();
    void ApplyMusic();
    void ApplySfx();
};

}  // namespace API::Sound
