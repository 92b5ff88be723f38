// MatchTape: the world's recorder and player of matches — what the player did to each match,
// step by step, into a Replay, or a Replay played back in place of the player.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/combat/StoryLevelBoost.h"
#include "game/match/Replay.h"
#include "platform/engine/World.h"

// A frame system of its World (Of). The match calls its hooks: the fight scene's build
// (BeginMatch), the player fighter's button operations (Command) and walking-axis reads (Axis),
// taps on the match's popups (Tap), what a popup accepts from inside a step (Defer), and the end
// popup (EndMatch). Everything from outside a match lands at the start of a step (BeginStep), the
// one place a playback can put it back, so touch, keys, pads, scripts and the bot all record the
// same way: as the fighter's operations and the axis it reads. The game's speed is recorded as it
// stood at each step's start, which carries pauses and ads that stand the game still.
//
// Recording never changes a match, but for one thing: what a popup accepts from inside a step
// waits for the next step's start (one frame). Main loop only.
class MatchTape final : public eng::FrameSystem, private StoryLevelBoost {
public:
    using Finished = std::function<void(const Replay&)>;

    // The world's tape, added on first use; Find does not add one.
    static MatchTape& Of(eng::World& world);
    static MatchTape* Find(eng::World& world);

    explicit MatchTape(eng::World& world);
    ~MatchTape() override;

    // Every match built in this world from now on is recorded; `finished` gets each one at its
    // end popup, or when its scene goes first (left: home, replay, the next level).
    // `recordsVersion` is asked at the first match (working it out reads every record file, which
    // the start-up need not wait for).
    void RecordMatches(std::function<std::string()> recordsVersion, Finished finished);
    bool IsRecording() const { return recording_.has_value(); }
    // The last recording finished in this world (a survival run's score is posted with it).
    const std::optional<Replay>& LastFinished() const { return lastFinished_; }

    // The next match built in this world plays `replay`: its records are set up here (false,
    // logged, when one cannot be loaded), its random stream and clocks are put where they stood
    // at the start of the recording when the scene builds, and from then on each step gets what
    // the player gave it. `strict` (a verifier's) ends the playback with an error at a change of
    // the game's speed the game itself never makes: only standing still (0) and going back to the
    // speed from before are taken.
    bool Play(Replay replay, bool strict = false);
    bool IsPlaying() const { return playing_.has_value(); }
    // Steps run since the match was built.
    int Steps() const { return step_; }
    // Every recorded step has run (or the playback was refused: PlaybackError).
    bool PlaybackOver() const;
    const std::string& PlaybackError() const { return error_; }
    // The played match's end popup, as EndMatch saw it; nothing before.
    const std::optional<ReplayResult>& PlayedResult() const { return played_; }
    int PlayedEndStep() const { return playedEndStep_; }

    // --- hooks ---
    // At the top of the fight scene's build, before anything draws from the random stream.
    void BeginMatch(float aspect);
    void Command(ReplayEvent event);
    // The walking axis as the player fighter reads it: recorded as it is, or (playing) the
    // recorded read instead of `live`.
    float Axis(float live);
    void Tap(ReplayEvent event);
    // Recording: `run` waits for the next step's start and is noted there. Otherwise at once.
    void Defer(ReplayEvent event, std::function<void()> run);
    void EndMatch(const ReplayResult& result);

    // The set-up of the match GameManager describes now (and the boosts it will take).
    static ReplaySetup CurrentSetup(float aspect);
    // GameManager set up for `setup`'s match; false (logged) when a record is missing.
    static bool SetUpRecords(const ReplaySetup& setup);

    // Playing: the player's recorded doings of the coming step, where the player did them: between
    // steps, before a scene load waiting for the step. (BeginStep takes any left.)
    void BeforeStep();
    void BeginStep(eng::World& world) override;
    void Tick(eng::World&) override {}

private:
    struct Recording {
        Replay replay;
        float lastScale = 1;
    };
    struct Playing {
        Replay replay;
        bool strict = false;
        bool started = false;
        std::size_t nextEntry = 0;
        std::size_t axisRun = 0;
        std::uint32_t axisUsed = 0;
        std::optional<float> frozenFrom;
    };

    // From outside a step: the player's doing. (Inside one, the match's own.)
    bool FromPlayer() const;
    void Note(ReplayEvent event, float value = 0);
    void Finish(ReplayResult::Ending ending);
    void Apply(const Replay::Entry& entry);
    // Entries of the coming step; `playerOnly`: those the player made between steps (they come
    // first in a step).
    void ApplyDue(bool playerOnly);
    void ApplyScale(float value);

    // StoryLevelBoost while playing a story level: the recorded boost.
    bool IsCurrentLevelBoosted() const override;
    int CurrentLevelIndex() const override;
    void ClearCurrentLevelBoost() override {}

    eng::World& world_;
    std::function<std::string()> versionOf_;
    std::string recordsVersion_;
    Finished finished_;
    bool recordMatches_ = false;
    std::optional<Recording> recording_;
    std::optional<Playing> playing_;
    std::vector<std::function<void()>> deferred_;
    int step_ = 0;
    std::string error_;
    std::optional<Replay> lastFinished_;
    std::optional<ReplayResult> played_;
    int playedEndStep_ = -1;
};
