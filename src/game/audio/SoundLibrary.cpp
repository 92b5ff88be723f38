/*
 * Makes clips by SoundName and caches them, and builds Sound entries from the dictionary rows.
 * Results enter clips_ only through Clip; Prefetch just parks futures in making_, and Clip moves a
 * sound from there to the cache when it is first asked for. Neither map is locked, so calls must
 * stay on one thread while the renderer alone runs on workers.
 */
#include "game/audio/SoundLibrary.h"

#include <string>
#include <utility>

#include "game/audio/SoundDict.h"
#include "platform/audio/SynthBank.h"
#include "platform/log/Log.h"

namespace {

std::vector<Sound> Entries(bool music) {
    std::vector<Sound> out;
    for (const SoundDictEntry& row : kSoundDict) {
        if (row.music != music)
            continue;
        Sound s;
        s.name = std::string(row.entry);
        s.loop = music;
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

SoundLibrary::SoundLibrary()
    : SoundLibrary([](SoundName sound) { return eng::SynthBank::Render(ToString(sound)); }) {}

SoundLibrary::SoundLibrary(Renderer render) : render_(std::move(render)) {}

std::shared_ptr<const eng::AudioClip> SoundLibrary::Clip(SoundName sound) {
    if (auto it = clips_.find(sound); it != clips_.end())
        return it->second;
    std::shared_ptr<const eng::AudioClip> clip;
    if (auto it = making_.find(sound); it != making_.end()) {
        // Waits if the worker is still busy. A future gives its result only once, so the row is
        // erased and the clip lives on in clips_.
        clip = it->second.get();
        making_.erase(it);

    } else if (render_) {
        clip = render_(sound);
    }
    if (!clip)
        eng::Log::Error("SoundLibrary: no clip for sound '{}' ({})", ToString(sound),
                        static_cast<int>(sound));
    clips_.emplace(sound, clip);
    return clip;
}

void SoundLibrary::Prefetch(std::initializer_list<SoundName> sounds) {
    if (!render_)
        return;
    for (SoundName sound : sounds) {
        if (clips_.count(sound) != 0 || making_.count(sound) != 0)
            continue;
        // The async policy forces a separate thread; the default one could defer the work until
        // get() and stall the frame after all.
        making_.emplace(sound, std::async(std::launch::async, render_, sound));
    }
}

void SoundLibrary::Preload() {
    for (const SoundDictEntry& row : kSoundDict)
        Clip(row.sound);
}

const std::shared_ptr<SoundLibrary>& SoundLibrary::Shared() {
    static const std::shared_ptr<SoundLibrary> library = std::make_shared<SoundLibrary>();
    return library;
}

std::vector<Sound> SoundLibrary::MusicEntries() {
    return Entries(true);
}

std::vector<Sound> SoundLibrary::EffectEntries() {
    return Entries(false);
}
