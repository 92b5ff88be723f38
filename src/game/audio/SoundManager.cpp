/*
 * Plays music and effects through the world's audio device, with one looping music source and a
 * pool of effect sources that grows on demand. SingletonAwake adds the mixer groups the sources
 * are later routed to; Start then makes the music source and loads the saved switches. A switch
 * changes only its group's volume, so playback is not stopped by it. The sources belong to this
 * manager, which destroys them in SingletonDestroy.
 */
#include "game/audio/SoundManager.h"

#include <cstddef>

#include "platform/audio/Decibels.h"
#include "platform/audio/MixerGraph.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"

namespace API::Sound {

namespace {

bool ReadSwitch(const eng::PrefStore* prefs, std::string_view key) {
    // A missing store or a missing key reads as on; otherwise only a stored 1 does, so 0 and 2
    // both mean off.
    return !prefs || prefs->GetInt(key, 1) == 1;
}

void WriteSwitch(eng::PrefStore* prefs, std::string_view key, bool on) {
    if (prefs)
        prefs->SetInt(key, on ? 1 : 0);
}

template <class T>
bool InRange(const std::vector<T>& items, int index) {
    // The sign is tested before the cast, because a negative id would become a huge unsigned
    // number. With three items, 0 to 2 pass while -1 and 3 fail.
    return index >= 0 && static_cast<std::size_t>(index) < items.size();
}

}  // namespace

eng::AudioDevice* SoundManager::Device() const {
    return GetWorld().GetServices().audio.get();
}

void SoundManager::SingletonAwake() {
    eng::AudioDevice* device = Device();
    if (!device) {
        eng::Log::Warning("SoundManager: the world has no audio device; it stays silent");
        return;
    }
    for (std::string_view group : {kMusicGroup, kSfxGroup}) {
        if (!device->Mixer().HasGroup(group))
            device->AddGroup(group, eng::MixerGraph::kMaster);
    }
}

void SoundManager::Start() {
    // Skipped when an earlier ChangeBGM has already made the source, so music chosen before Start
    // is not replaced by clip 0.
    if (!musicSource && Device()) {
        MusicSource();
        if (!musicClips.empty())
            ChangeBGM(0);
    }
    const eng::PrefStore* prefs = GetWorld().GetServices().prefs.get();
    isSFXOn = ReadSwitch(prefs, kSfxKey);
    isMusicOn = ReadSwitch(prefs, kMusicKey);
    ApplySfx();
    ApplyMusic();
}

void SoundManager::SingletonDestroy() {
    eng::AudioDevice* device = Device();
    if (!device)
        return;
    if (musicSource)
        device->DestroySource(musicSource);
    for (eng::AudioSourceHandle s : sourcePool)
        device->DestroySource(s);
    // The device has just destroyed these sources. A handle left here would make MusicSource
    // return it instead of creating a new one.
    musicSource = {};
    sourcePool.clear();
}

// Creates the source on first need, so Start and ChangeBGM can come in either order and share the
// same one. Without a device the handle stays empty.
eng::AudioSourceHandle SoundManager::MusicSource() {
    eng::AudioDevice* device = Device();
    if (!musicSource && device) {
        musicSource = device->CreateSource();
        device->SetOutputGroup(musicSource, kMusicGroup);
        device->SetLoop(musicSource, true);
    }
    return musicSource;
}

// Translates the parameter name to its group before touching the device, so an unknown name is
// logged even in a silent world. A false from the device itself is passed on without a log.
bool SoundManager::SetMixerVolume(std::string_view parameter, float db) {
    std::string_view group;
    if (parameter == kMusicVolume) {
        group = kMusicGroup;
    } else if (parameter == kSfxVolume) {
        group = kSfxGroup;
    } else {
        eng::Log::Error("SoundManager: no mixer parameter named '{}'", parameter);
        return false;
    }
    eng::AudioDevice* device = Device();
    return device && device->SetGroupVolumeDb(group, db);
}

void SoundManager::ApplyMusic() {
    // Off lowers the group to silence instead of stopping the source, so switching back on only
    // has to restore onMusicVol, -10 dB by default.
    SetMixerVolume(kMusicVolume, isMusicOn ? onMusicVol : eng::kSilentDb);
}

void SoundManager::ApplySfx() {
    SetMixerVolume(kSfxVolume, isSFXOn ? onSFXVol : eng::kSilentDb);
}

bool SoundManager::TurnOnOffMusic() {
    // The bool argument selects the other overload, which stores, saves and applies the state, so
    // the field returned next is already the new one.
    TurnOnOffMusic(!isMusicOn);
    return isMusicOn;
}

bool SoundManager::TurnOnOffSFX() {
    TurnOnOffSFX(!isSFXOn);
    return isSFXOn;
}

void SoundManager::TurnOnOffMusic(bool IsOn) {
    isMusicOn = IsOn;
    WriteSwitch(GetWorld().GetServices().prefs.get(), kMusicKey, IsOn);
    ApplyMusic();
}

void SoundManager::TurnOnOffSFX(bool IsOn) {
    isSFXOn = IsOn;
    WriteSwitch(GetWorld().GetServices().prefs.get(), kSfxKey, IsOn);
    ApplySfx();
}

eng::AudioSourceHandle SoundManager::PlaySFX(int sfxId, bool IsLoop) {
    if (!InRange(sfxClips, sfxId) || !sfxClips[static_cast<std::size_t>(sfxId)]) {
        eng::Log::Error("SoundManager: no effect clip {} (of {})", sfxId, sfxClips.size());
        return {};
    }
    eng::AudioDevice* device = Device();
    if (!device)
        return {};
    eng::AudioSourceHandle source;
    // The pool grows only when every source is busy: with three playing, the next effect creates a
    // fourth. Sources stay pooled until the manager is destroyed.
    for (eng::AudioSourceHandle pooled : sourcePool) {
        if (!device->IsPlaying(pooled)) {
            source = pooled;
            break;
        }
    }
    if (!source) {
        source = device->CreateSource();
        device->SetOutputGroup(source, kSfxGroup);
        sourcePool.push_back(source);
    }
    // Set on every play, since a reused source still carries the loop flag of its previous effect.
    device->SetLoop(source, IsLoop);
    device->Play(source, sfxClips[static_cast<std::size_t>(sfxId)]);
    return source;
}

void SoundManager::PlayButtonSFX() {
    PlaySFX(0, false);
}

void SoundManager::ChangeBGM(int musicId) {
    if (!InRange(musicClips, musicId) || !musicClips[static_cast<std::size_t>(musicId)]) {
        eng::Log::Error("SoundManager: no music clip {} (of {})", musicId, musicClips.size());
        return;
    }
    eng::AudioDevice* device = Device();
    if (!device)
        return;
    const eng::AudioSourceHandle source = MusicSource();
    device->SetLoop(source, true);
    device->Play(source, musicClips[static_cast<std::size_t>(musicId)]);
}

}  // namespace API::Sound
