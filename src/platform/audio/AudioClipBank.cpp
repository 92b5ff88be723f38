/*
 * Keeps shared clips in a map sorted by name; replacing an entry releases only the map's share, so
 * a clip still held elsewhere lives on.
 */
#include "platform/audio/AudioClipBank.h"

#include <utility>

#include "platform/log/Log.h"

namespace eng {

bool AudioClipBank::Add(std::shared_ptr<const AudioClip> clip) {
    if (!clip) {
        Log::Error("AudioClipBank: refused a null clip");
        return false;
    }
    // Passes a copy of the pointer, because the replacing branch still needs clip, first for its
    // name and then to move it into the existing entry.
    auto [it, inserted] = clips_.try_emplace(clip->Name(), clip);
    if (!inserted) {
        Log::Warning("AudioClipBank: clip '{}' replaced", clip->Name());
        it->second = std::move(clip);
    }
    return true;
}

std::shared_ptr<const AudioClip> AudioClipBank::Find(std::string_view name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) {
        Log::Warning("AudioClipBank: no clip '{}'", name);
        return nullptr;
    }
    return it->second;
}

bool AudioClipBank::Contains(std::string_view name) const {
    return clips_.find(name) != clips_.end();
}

std::vector<std::string> AudioClipBank::Names() const {
    std::vector<std::string> names;
    names.reserve(clips_.size());
    for (const auto& [name, clip] : clips_)
        names.push_back(name);
    return names;
}

}  // namespace eng
