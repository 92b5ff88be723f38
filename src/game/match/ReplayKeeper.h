// ReplayKeeper: where a world's recorded matches go — the profile's replay shelf, holding the
// newest matches and the best survival run, so the profile never grows without limit.
#pragma once

#include <optional>
#include <string>

#include "game/match/Replay.h"

namespace eng {
class FileShelf;
class World;
}  // namespace eng

class ReplayKeeper {
public:
    static constexpr int kKeptMatches = 20;
    static constexpr const char* kExtension = ".clreplay";
    static constexpr const char* kBestSurvival = "best-survival.clreplay";

    // Records every match of `world` from now on, kept on its services' replay shelf when it has
    // one (the last recording stays with the tape either way).
    static void Attach(eng::World& world);

    // Writes `replay` as the next "match-NNNNNN-Mode.clreplay", also as the best survival run
    // when it scores more than the one kept, then removes all but the newest kKeptMatches
    // matches. The name written, or empty (logged) when the shelf refused it.
    static std::string Keep(eng::FileShelf& shelf, const Replay& replay);
    // The best survival run kept, if any.
    static std::optional<Replay> BestSurvival(const eng::FileShelf& shelf);
};
