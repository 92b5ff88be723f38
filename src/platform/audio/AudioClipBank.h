// The clips the game can play, by name. The bank owns them; sources and callers share them.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace eng {

class AudioClipBank {
public:
    // Files `clip` under its own name. Null is refused (false, logged). A clip whose name is
    // already there replaces the old one with a warning; sources playing the old one keep it.
    bool Add(std::shared_ptr<const AudioClip> clip);

    // Null (logged as a warning) when no clip has that name; use Contains to probe quietly.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const;

    // In name order.
    std::vector<std::string> Names() const;
    std::size_t Size() const { return clips_.size(); }

private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace eng
