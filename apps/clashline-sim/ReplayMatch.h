// ReplayMatch: a saved match played back in a World of its own — the same set-up, random stream
// and clocks, the recorded inputs at their steps — with the match log's hash of what happened.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "MatchLog.h"
#include "game/match/Replay.h"
#include "platform/engine/World.h"

class GameUIController;

struct ReplayOutcome {
    bool ok = false;  // false: refused or failed (error says why)
    std::string error;
    bool ended = false;      // the end popup opened (a left match has none)
    ReplayResult result;     // as the playback ended; the ending Left when it did not end
    int endStep = -1;        // the step the end popup opened on
    int steps = 0;           // steps played
    std::uint64_t hash = 0;  // MatchLog over the fight
    // The playback ended as the recording did: the same end popup on the same step, the same
    // result.
    bool identical = false;
};

// Matches use GameManager's statics: one at a time per process. Main loop only.
class ReplayMatch {
    struct Token {};

public:
    struct Options {
        // A verifier's: speeds the game never sets end the playback (MatchTape::Play).
        bool strict = false;
        int widthPx = 1280, heightPx = 720;  // the UI's screen
        // Called in the scene's builder before the fight is built (the window's sound player).
        std::function<void(eng::World&)> beforeFight;
    };

    explicit ReplayMatch(Token) {}
    // Null, with `error`, for a replay of another version of the game or whose match cannot be
    // built.
    static std::unique_ptr<ReplayMatch> Start(const Replay& replay, eng::Services services,
                                              const Options& options, std::string& error);
    ~ReplayMatch();
    ReplayMatch(const ReplayMatch&) = delete;
    ReplayMatch& operator=(const ReplayMatch&) = delete;

    // One fixed step (1/60 s). Past the recording the world steps on by itself.
    void Step();
    // Every recorded step has run, or the playback was refused on the way.
    bool Done() const;
    ReplayOutcome Outcome() const;
    eng::World& World() { return *world_; }
    const Replay& Recorded() const { return replay_; }

private:
    std::unique_ptr<eng::World> world_;
    Replay replay_;
    MatchLog log_;
    int frames_ = 0;
    double startedAt_ = -1;
    bool logging_ = true;
};

// The whole replay headless, on a throwaway profile, at full speed; at most `maxSteps` steps (a
// replay longer than that fails).
ReplayOutcome PlayReplay(const Replay& replay, const std::filesystem::path& assetRoot,
                         bool strict = false, int maxSteps = 1 << 30);
