/*
 * Plays named sounds through one device source per entry and applies the shared music and effects
 * switches as mutes. Awake decides whether the controller is kept, joins it to live_, creates the
 * sources and then applies the saved switches; OnDestroy undoes this. Play requests find the entry
 * by name, fetch its clip if it has none, and start its source. The static setters reach the
 * controllers through live_, which spans worlds and is therefore filtered by world.
 */
#include "game/audio/AudioController.h"

#include <algorithm>
#include <utility>

#include "game/audio/SoundLibrary.h"
#include "game/ui/Singleton.h"
#include "platform/audio/AudioDevice.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"

namespace {

// The global controller's registration. Fighters' controllers must not take part in it, so the
// controller itself is a plain behaviour and only the global one adds this beside it: the
// Singleton rules then decide, and a rejected copy's object is destroyed before any source is
// made.
class GlobalAudioRegistration final : public Singleton<GlobalAudioRegistration> {
public:
    // The survive flag is set during construction, so it is in place before the Singleton rules
    // run.
    GlobalAudioRegistration(AudioController& owner, bool survive) : owner_(&owner) {
        needDontDestroy = survive;
    }
    bool Kept() const { return kept_; }
    AudioController* Owner() const { return owner_.Get(); }

protected:
    // Called for the accepted instance, so kept_ still being false after AddComponent marks a
    // rejected copy.
    void SingletonAwake() override { kept_ = true; }

private:
    eng::Ref<AudioController> owner_;
    bool kept_ = false;
};

// Only a stored 1 means on: 0 or 2 both read as off, while a missing key or a null store gives 1.
int ReadSwitch(const eng::PrefStore* prefs, std::string_view key) {
    return !prefs || prefs->GetInt(key, 1) == 1 ? 1 : 0;
}

}  // namespace

AudioController* AudioController::Ins() {
    GlobalAudioRegistration* registration = GlobalAudioRegistration::Ins();
    return registration ? registration->Owner() : nullptr;
}

// Belongs before Awake, which makes sources for the entries present at that time. Replacing the
// arrays later would drop their source handles and leave the new entries without any.
void AudioController::UseGameSounds(std::shared_ptr<SoundLibrary> clips) {
    musicSounds = SoundLibrary::MusicEntries();
    sfxSound = SoundLibrary::EffectEntries();
    library = std::move(clips);
}

eng::AudioDevice* AudioController::Device() const {
    return GetWorld().GetServices().audio.get();
}

void AudioController::Awake() {
    if (isSingleton) {
        auto& registration =
            gameObject().AddComponent<GlobalAudioRegistration>(*this, needDontDestroy);
        // A rejected copy leaves before kept_ is set, so it has no sources, isn't in live_ and has
        // nothing to undo in OnDestroy.
        if (!registration.Kept())
            return;
    }
    kept_ = true;
    // Joined before the device check, so a silent controller is listed as well.
    live_.emplace_back(this);

    eng::AudioDevice* device = Device();
    if (!device) {
        eng::Log::Warning("AudioController '{}': the world has no audio device; it stays silent",
                          gameObject().name);
    } else {
        for (std::vector<Sound>* sounds : {&musicSounds, &sfxSound}) {
            for (Sound& s : *sounds) {
                s.source = device->CreateSource();
                device->SetVolume(s.source, s.volume);
                device->SetPitch(s.source, s.pitch);
                device->SetLoop(s.source, s.loop);
            }
        }
    }
    // Comes last because muting works on the sources just created; with music saved as off, they
    // are muted before anything plays.
    CheckSound();
}

void AudioController::OnDestroy() {
    if (!kept_)
        return;
    // Removed on its own: its registration goes with it, so that a later global can register.
    if (isSingleton && !gameObject().IsDestroying()) {
        // Needed only when the component goes and its object stays; an object being destroyed
        // takes the registration along.
        if (auto* registration = gameObject().GetComponent<GlobalAudioRegistration>())
            GetWorld().Destroy(*registration);
    }
    // Entries whose controller is already gone are swept out in the same pass.
    std::erase_if(live_,
                  [this](const eng::Ref<AudioController>& r) { return !r || r.Get() == this; });
    if (eng::AudioDevice* device = Device()) {
        for (std::vector<Sound>* sounds : {&musicSounds, &sfxSound}) {
            for (Sound& s : *sounds) {
                if (s.source)
                    device->DestroySource(s.source);
                // An empty handle makes the other methods skip this entry from now on.
                s.source = {};
            }
        }
    }
}

Sound* AudioController::GetSound(SoundName name, bool isMusic) {
    const std::string_view entry = SoundEntryName(name);
    if (entry.empty())
        return nullptr;
    std::vector<Sound>& sounds = isMusic ? musicSounds : sfxSound;
    auto it =
        std::find_if(sounds.begin(), sounds.end(), [&](const Sound& s) { return s.name == entry; });
    // The pointer leads into the array itself, so it holds only until that array is resized or
    // replaced.
    return it == sounds.end() ? nullptr : &*it;
}

Sound* AudioController::Entry(SoundName name) {
    Sound* sound = GetSound(name);
    if (!sound)
        eng::Log::Debug("No sound");
    return sound;
}

void AudioController::Play(SoundName name, Sound& sound, bool loop) {
    eng::AudioDevice* device = Device();
    if (!device || !sound.source)
        return;
    // The fetched clip is stored in the entry, so the library is asked once; if it gives none, the
    // next play asks again.
    if (!sound.clip && library)
        sound.clip = library->Clip(name);
    if (!sound.clip) {
        eng::Log::Error("AudioController '{}': entry '{}' has no clip", gameObject().name,
                        sound.name);
        return;
    }
    // The loop flag is set on the source at each play, and sound.loop stays untouched. That is why
    // a one-off loop choice doesn't carry over to a later plain PlaySound.
    device->SetLoop(sound.source, loop);
    device->Play(sound.source, sound.clip);
}

void AudioController::PlaySound(SoundName name) {
    if (Sound* sound = Entry(name))
        Play(name, *sound, sound->loop);
}

void AudioController::PlaySound(SoundName name, bool loop) {
    if (Sound* sound = Entry(name))
        Play(name, *sound, loop);
}

void AudioController::StopSound(SoundName name) {
    // The entry is looked up before the device is checked, so an unknown name is logged even in a
    // silent world.
    Sound* sound = Entry(name);
    eng::AudioDevice* device = Device();
    if (sound && device && sound->source)
        device->Stop(sound->source);
}

void AudioController::PauseSound(SoundName name) {
    Sound* sound = Entry(name);
    eng::AudioDevice* device = Device();
    if (sound && device && sound->source)
        device->Pause(sound->source);
}

void AudioController::UnPauseSound(SoundName name) {
    Sound* sound = Entry(name);
    eng::AudioDevice* device = Device();
    if (sound && device && sound->source)
        device->Resume(sound->source);
}

// Takes the device method as a member pointer so that pausing and resuming share one loop; the
// bool each call returns is ignored.
void AudioController::ForEachSource(bool (eng::AudioDevice::*op)(eng::AudioSourceHandle)) {
    eng::AudioDevice* device = Device();
    if (!device)
        return;
    for (std::vector<Sound>* sounds : {&musicSounds, &sfxSound}) {
        for (Sound& s : *sounds) {
            if (s.source)
                (device->*op)(s.source);
        }
    }
}

void AudioController::PauseAllSound() {
    ForEachSource(&eng::AudioDevice::Pause);
}

void AudioController::UnPauseAllSound() {
    ForEachSource(&eng::AudioDevice::Resume);
}

void AudioController::ApplyMute(std::vector<Sound>& sounds, bool on) {
    eng::AudioDevice* device = Device();
    if (!device)
        return;
    for (Sound& s : sounds) {
        // The parameter says whether the switch is on, and the device wants the opposite: on =
        // true gives mute = false.
        if (s.source)
            device->SetMute(s.source, !on);
    }
}

void AudioController::CheckSound() {
    // Refreshes the class-wide switches, yet only this controller's sources are adjusted;
    // SetMusicOn and SetSoundOn are what reach the others.
    LoadSwitches(GetWorld().GetServices().prefs.get());
    ApplyMute(musicSounds, IsMusicOn == 1);
    ApplyMute(sfxSound, IsSoundOn == 1);
}

void AudioController::LoadSwitches(const eng::PrefStore* prefs) {
    IsMusicOn = ReadSwitch(prefs, musicStatus);
    IsSoundOn = ReadSwitch(prefs, soundStatus);
}

template <class Fn>
void AudioController::ForEachLive(eng::World& world, Fn fn) {
    // By copy: a controller may be created or destroyed by what the mute sets off.
    const std::vector<eng::Ref<AudioController>> live = live_;
    for (const eng::Ref<AudioController>& r : live) {
        AudioController* c = r.Get();
        // The copied list can hold controllers destroyed since the copy was made, or ones of
        // another world, so each is checked right before its turn.
        if (c && !c->IsDestroying() && &c->GetWorld() == &world)
            fn(*c);
    }
}

void AudioController::SetMusicOn(eng::World& world, bool on) {
    IsMusicOn = on ? 1 : 0;
    // The switch is saved before the mutes are applied, so a controller that wakes during the loop
    // reads the new value. Without a store, the change still reaches the live controllers.
    if (eng::PrefStore* prefs = world.GetServices().prefs.get())
        prefs->SetInt(musicStatus, IsMusicOn);
    ForEachLive(world, [on](AudioController& c) { c.ApplyMute(c.musicSounds, on); });
}

void AudioController::SetSoundOn(eng::World& world, bool on) {
    IsSoundOn = on ? 1 : 0;
    if (eng::PrefStore* prefs = world.GetServices().prefs.get())
        prefs->SetInt(soundStatus, IsSoundOn);
    // Only effect sources are touched, so music keeps its own mute state.
    ForEachLive(world, [on](AudioController& c) { c.ApplyMute(c.sfxSound, on); });
}
