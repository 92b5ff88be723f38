/*
 * Files each recorded match on a replay shelf under a rising number and keeps a separate copy of
 * the best survival run. Attach hands the world's tape a callback that ends in Keep, which lists
 * the shelf, writes the match, compares survival scores through BestSurvival and prunes last.
 * Nothing is remembered between calls: the next number and the score to beat are read back from
 * the shelf.
 */
#include "game/match/ReplayKeeper.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include <fmt/format.h>

#include "game/match/MatchTape.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/store/FileShelf.h"

namespace {

constexpr std::string_view kPrefix = "match-";

// The number of a "match-NNNNNN-..." name, or nothing for any other file.
std::optional<int> MatchNumber(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(ReplayKeeper::kExtension))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    // A number too large for int counts as no match, so such a file neither affects the numbering
    // nor gets pruned.
    if (ec != std::errc() || end == name.data())
        return std::nullopt;
    return n;
}

}  // namespace

void ReplayKeeper::Attach(eng::World& world) {
    eng::Services& services = world.GetServices();
    if (!services.resources)
        return;
    // Without a shelf the matches are still recorded: a survival run's score goes with its replay.
    eng::FileShelf* shelf = services.replays.get();
    const eng::Resources* records = services.resources.get();
    // Both lambdas hold raw pointers, so the resources and the shelf must outlive the tape's use
    // of them.
    MatchTape::Of(world).RecordMatches([records] { return RecordsVersion(*records); },
                                       [shelf](const Replay& replay) {
                                           if (shelf)
                                               Keep(*shelf, replay);
                                       });
}

std::string ReplayKeeper::Keep(eng::FileShelf& shelf, const Replay& replay) {
    std::vector<std::pair<int, std::string>> kept;
    for (std::string& name : shelf.List()) {
        if (const auto n = MatchNumber(name))
            kept.emplace_back(*n, std::move(name));
    }
    // Sorts by number, then name, which puts the newest last: with 7 and 12 kept, the next is 13,
    // and gaps stay unused.
    std::sort(kept.begin(), kept.end());
    const int next = kept.empty() ? 1 : kept.back().first + 1;
    const std::string name =
        fmt::format("{}{:06d}-{}{}", kPrefix, next, ToString(replay.setup.mode), kExtension);
    const std::string bytes = replay.Encode();
    // A refused write returns before the pruning, so no old match is lost for one that was not
    // stored.
    if (!shelf.Write(name, bytes)) {
        eng::Log::Error("Replays: the match could not be kept as {}", name);
        return {};
    }
    kept.emplace_back(next, name);
    const bool finishedRun = replay.setup.mode == GamePlayMode::Survival &&
                             replay.result.ending != ReplayResult::Ending::Left;
    if (finishedRun) {
        const std::optional<Replay> best = BestSurvival(shelf);
        // An equal score keeps the older run; a missing or unreadable one is replaced by any
        // finished run.
        if (!best || replay.result.score > best->result.score)
            shelf.Write(kBestSurvival, bytes);
    }
    // With 21 entries only i = 0 passes, so the oldest goes. Adding to i instead of subtracting
    // from the unsigned size avoids a wrap-around on short lists.
    for (std::size_t i = 0; i + kKeptMatches < kept.size(); ++i)
        shelf.Remove(kept[i].second);
    return name;
}

std::optional<Replay> ReplayKeeper::BestSurvival(const eng::FileShelf& shelf) {
    const std::vector<std::string> names = shelf.List();
    if (std::find(names.begin(), names.end(), kBestSurvival) == names.end())
        return std::nullopt;
    const auto bytes = shelf.Read(kBestSurvival, Replay::kMaxBytes);
    if (!bytes)
        return std::nullopt;
    std::string error;
    auto replay = Replay::Decode(*bytes, error);
    if (!replay)
        eng::Log::Warning("Replays: the best survival run kept is unreadable ({})", error);
    return replay;
}
