// AudioController: plays the game's music and effects by SoundName and keeps the two switches
// (music, effects) shared by every controller and saved in the preference store.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/audio/Sound.h"
#include "game/audio/SoundDict.h"
#include "game/audio/SoundName.h"
#include "game/combat/FighterAudio.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace eng {
class AudioDevice;
class PrefStore;
class World;
}  // namespace eng

class SoundLibrary;

// Two kinds of instance: the global one (`isSingleton` set by its template), reachable through
// Ins() and registered by the Singleton rules — the first wins, a later copy destroys its own
// object before making any source, `needDontDestroy` keeps it across scene loads — and plain
// ones, one per fighter, found on the fighter's object as its FighterAudio.
//
// When it wakes, a kept controller makes one source per entry (music first, then effects) with
// the entry's volume, pitch and loop flag, then follows the saved switches (CheckSound). Without
// an audio device in the world it stays silent (a warning), yet still answers every call.
//
// The switches are class-wide: flipping one through any controller (or SetMusicOn/SetSoundOn)
// saves it and mutes or unmutes the matching sources of every live controller of that world.
// Muted sources go on playing silently, so music resumes in place when switched back on.
//
// A SoundName is looked up among the music entries when it is music (MenuMusic, GameMusic) and
// among the effects otherwise; a name with no entry there logs "No sound" and does nothing.
class AudioController : public eng::Behaviour, public FighterAudio {
public:
    // Preference keys of the switches: integers, 1 on, 0 off, absent on.
    static constexpr std::string_view musicStatus = "musicStatus";
    static constexpr std::string_view soundStatus = "soundStatus";
    // The switches as last read or set: 1 on, 0 off.
    static inline int IsMusicOn = 1;
    static inline int IsSoundOn = 1;
    static constexpr const auto& soundDict = kSoundDict;

    // Set by the template before the controller wakes.
    bool isSingleton = false;
    bool needDontDestroy = false;  // only read with isSingleton
    std::vector<Sound> musicSounds;
    std::vector<Sound> sfxSound;
    // Where entries without a clip get theirs at their first play; may be null, and then such
    // entries log an error when played.
    std::shared_ptr<SoundLibrary> library;

    // The global controller, or null.
    static AudioController* Ins();

    // The game's standard entries with clips from `clips` (for templates).
    void UseGameSounds(std::shared_ptr<SoundLibrary> clips);

    // Starts the entry from its beginning with its own loop flag.
    void PlaySound(SoundName name) override;
    // Starts the entry from its beginning, looping or not; later plays without a loop argument
    // go back to the entry's own flag.
    void PlaySound(SoundName name, bool loop) override;
    void StopSound(SoundName name) override;
    // Holds the entry in place; UnPauseSound continues it. A stopped entry stays stopped.
    void PauseSound(SoundName name);
    void UnPauseSound(SoundName name);
    // Every source of both arrays (the match's pause and resume).
    void PauseAllSound();
    void UnPauseAllSound();

    void MuteMusic() { SetMusicOn(GetWorld(), false); }
    void UnMuteMusic() { SetMusicOn(GetWorld(), true); }
    void MuteSound() { SetSoundOn(GetWorld(), false); }
    void UnMuteSound() { SetSoundOn(GetWorld(), true); }
    // Reads the saved switches and mutes or unmutes this controller's sources to match.
    void CheckSound();

    // The first entry of the music (true) or effects array named as soundDict maps `name`; null
    // when there is none (quietly: a probe).
    Sound* GetSound(SoundName name, bool isMusic);
    // In the array the name belongs to.
    Sound* GetSound(SoundName name) { return GetSound(name, IsMusic(name)); }

    // Reads both switches from `prefs` (null or absent: on) into IsMusicOn and IsSoundOn.
    static void LoadSwitches(const eng::PrefStore* prefs);
    // Sets a switch, saves it in the world's preference store (a failed write is logged by the
    // store; the switch still applies for this run) and applies it to every live controller of
    // `world`.
    static void SetMusicOn(eng::World& world, bool on);
    static void SetSoundOn(eng::World& world, bool on);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    eng::AudioDevice* Device() const;
    // Mutes or unmutes every source of `sounds`.
    void ApplyMute(std::vector<Sound>& sounds, bool on);
    // Runs a device operation (Pause, Resume) on every source this controller made.
    void ForEachSource(bool (eng::AudioDevice::*op)(eng::AudioSourceHandle));
    // Logs "No sound" when there is no entry.
    Sound* Entry(SoundName name);
    void Play(SoundName name, Sound& sound, bool loop);
    template <class Fn>
    static void ForEachLive(eng::World& world, Fn fn);

    static inline std::vector<eng::Ref<AudioController>> live_;
    bool kept_ = false;  // woke as a kept controller and made its sources
};
