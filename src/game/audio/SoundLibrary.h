// SoundLibrary: the game's clips by SoundName, synthesised on first use and kept, and the
// standard Sound entries that play them.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "game/audio/Sound.h"
#include "game/audio/SoundName.h"
#include "platform/audio/AudioClip.h"

// The clips are immutable and the same on every run, so one library serves every controller and
// every world of the process (Shared). Making a clip costs from a fraction of a millisecond (a
// click) to ~150 ms (the menu theme); nothing is made before it is asked for, unless the boot
// calls Preload behind its loading screen. Main loop only.
class SoundLibrary {
public:
    // Null when it has no clip for that sound.
    using Renderer = std::function<std::shared_ptr<const eng::AudioClip>(SoundName)>;

    // Clips from the synthesiser (eng::SynthBank, by enumerator name).
    SoundLibrary();
    // Clips from `render`: tests give short tones so that a world plays without synthesis.
    explicit SoundLibrary(Renderer render);

    // The clip of `sound`, made at the first call. Null when the renderer has none; that is
    // logged as an error once, and later calls give null without asking again.
    std::shared_ptr<const eng::AudioClip> Clip(SoundName sound);
    // Makes every clip not made yet.
    void Preload();
    // Starts making `sounds` on a worker thread, so that a later Clip() finds them made instead of
    // stalling a frame (the match theme takes tens of milliseconds); Clip() waits for what is
    // still in the making. Sounds already made or started are skipped. The renderer must then
    // be safe to call from another thread, as the synthesiser is.
    void Prefetch(std::initializer_list<SoundName> sounds);
    // How many sounds have been asked for so far (made or failed).
    std::size_t Requested() const { return clips_.size(); }

    // The process-wide synthesised library.
    static const std::shared_ptr<SoundLibrary>& Shared();

    // The game's entries, without clips (a controller fetches them from its library): the two
    // looping themes, and one effect per remaining SoundName, all at volume 1 and pitch 1.
    static std::vector<Sound> MusicEntries();
    static std::vector<Sound> EffectEntries();

private:
    Renderer render_;
    std::map<SoundName, std::shared_ptr<const eng::AudioClip>> clips_;  // null: failed
    std::map<SoundName, std::future<std::shared_ptr<const eng::AudioClip>>> making_;
};
