/*
 * Plays a recorded match again in a fresh world and judges whether it came out the same.
 * PlayReplay starts a match, steps it until the tape is over and returns the outcome; a caller
 * with a loop of its own can drive the same methods itself. The world's MatchTape holds the
 * playback's error, result and step count, while the match object keeps the fight's start time and
 * the log whose hash goes into the outcome. The fighters and the HUD are reached through statics,
 * which Start binds and the destructor unbinds.
 */
#include "ReplayMatch.h"

#include <optional>

#include <fmt/format.h>

#include "SimServices.h"
#include "game/combat/CharacterControls.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayCanvas.h"
#include "game/match/MatchTape.h"
#include "game/progress/ProgressBoot.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

std::optional<MatchLog::Fighter> FighterOf(const eng::Ref<CharacterControls>& ref) {
    if (const CharacterControls* c = ref.Get())
        return MatchLog::Fighter::Of(*c);
    return std::nullopt;
}

}  // namespace

std::unique_ptr<ReplayMatch> ReplayMatch::Start(const Replay& replay, eng::Services services,
                                                const Options& options, std::string& error) {
    if (!services.resources) {
        error = "no records to play it on";
        return nullptr;
    }
    const std::string version = RecordsVersion(*services.resources);
    // Checked before the statics are touched, so a refused replay leaves GameManager as it was.
    if (replay.recordsVersion != version) {
        error = fmt::format(
            "the replay was recorded on another version of the game (records {}, this game {})",
            replay.recordsVersion, version);
        return nullptr;
    }
    auto match = std::make_unique<ReplayMatch>(Token{});
    match->replay_ = replay;
    GameManager::ResetForTests();
    match->world_ = std::make_unique<eng::World>(std::move(services));
    eng::World& world = *match->world_;
    // The services were moved into the world above, so the records must be taken from there;
    // binding them from the parameter would use a moved-from object.
    GameManager::Bind(*world.GetServices().resources);
    BootProgress(world);
    eng::ui::UISystem::Of(world).SetScreenSize(
        {static_cast<float>(options.widthPx), static_cast<float>(options.heightPx)});
    MatchTape& tape = MatchTape::Of(world);
    // Giving up from here on destroys the half-built match, and its destructor takes down the
    // world and unbinds the statics.
    if (!tape.Play(replay, options.strict)) {
        error = tape.PlaybackError();
        return nullptr;
    }
    const float aspect = replay.setup.aspect;
    // The builder runs after this call, so it holds copies of the aspect and the callback rather
    // than a reference to the caller's options.
    world.RegisterScene(GameUIController::kGameScene,
                        [aspect, before = options.beforeFight](eng::World& w) {
                            if (before)
                                before(w);
                            GamePlayCanvas::Build(w, {aspect});
                        });
    world.RegisterScene(GameUIController::kHomeScene, [](eng::World&) {});
    world.LoadScene(GameUIController::kGameScene);
    world.Step(kStep);  // the scene comes in, as it did when the match was recorded
    // The scene load returns nothing to test here, so the statics it should have filled tell
    // whether the fight exists.
    if (!GamePlayCanvas::Ins() || !GamePlayCanvas::Ins()->Panel() ||
        !GameManager::playerController) {
        error = "the match could not be built (see the log)";
        return nullptr;
    }
    return match;
}

ReplayMatch::~ReplayMatch() {
    // The world goes first, while GameManager is still bound, so teardown code that reaches for
    // the records finds them.
    world_.reset();
    GameManager::Unbind();
}

void ReplayMatch::Step() {
    // Logged as the simulator logs a live match: from the step after the fight started (seen
    // before the step) until the step that ended it.
    if (MatchTape* tape = world_->GetSystem<MatchTape>())
        tape->BeforeStep();
    const GamePlayCanvas* canvas = GamePlayCanvas::Ins();
    const GameUIController* hud = canvas ? canvas->Panel() : nullptr;
    const bool started = hud && hud->IsGameStarted();
    if (started && startedAt_ < 0)
        startedAt_ = world_->GetTime().GameTime();
    world_->Step(kStep);
    ++frames_;
    // Fetched again because the step may have replaced or destroyed the canvas and its panel.
    canvas = GamePlayCanvas::Ins();
    hud = canvas ? canvas->Panel() : nullptr;
    if (!hud || !logging_ || !started)
        return;
    // The step that opened the end popup is not logged, and logging stays off for later steps, so
    // stepping past the end leaves the hash unchanged.
    if (hud->MatchEnding() != GameUIController::Ending::None) {
        logging_ = false;
        return;
    }
    log_.Tick(frames_, world_->GetTime().GameTime() - startedAt_,
              FighterOf(GameManager::playerController), FighterOf(GameManager::enemyController));
}

bool ReplayMatch::Done() const {
    const MatchTape* tape = world_->GetSystem<MatchTape>();
    // Without a tape the match counts as done, which keeps the loop in PlayReplay from running
    // forever.
    return !tape || tape->PlaybackOver();
}

ReplayOutcome ReplayMatch::Outcome() const {
    ReplayOutcome out;
    const MatchTape* tape = world_->GetSystem<MatchTape>();
    out.steps = tape ? tape->Steps() : 0;
    out.hash = log_.Hash();
    // A refused playback still reports its steps and hash, but ok and identical stay false.
    if (tape && !tape->PlaybackError().empty()) {
        out.error = tape->PlaybackError();
        return out;
    }
    out.ok = true;
    if (tape && tape->PlayedResult()) {
        out.ended = true;
        out.result = *tape->PlayedResult();
        out.endStep = tape->PlayedEndStep();
    }
    // For an end recorded at step 3600, the same result at step 3590 is identical and one at 3601
    // is not. A recording that was left must show no end and have all its steps played.
    const bool recordedEnd = replay_.result.ending != ReplayResult::Ending::Left;
    // An end-of-match ad may have kept the recorded end popup waiting a few steps; a playback
    // shows none, so its popup may open sooner, never later.
    out.identical = recordedEnd
                        ? out.ended && out.endStep <= replay_.steps && out.result == replay_.result
                        : !out.ended && out.steps >= replay_.steps;
    return out;
}

ReplayOutcome PlayReplay(const Replay& replay, const std::filesystem::path& assetRoot, bool strict,
                         int maxSteps) {
    std::string error;
    ReplayMatch::Options options;
    options.strict = strict;
    auto match = ReplayMatch::Start(replay, MakeSimServices(assetRoot), options, error);
    if (!match) {
        ReplayOutcome out;
        out.error = error;
        return out;
    }
    // The limit applies to the recorded length, and a replay of exactly maxSteps steps is played.
    if (replay.steps > maxSteps) {
        ReplayOutcome out;
        out.error = fmt::format("the replay is longer than {} steps", maxSteps);
        return out;
    }
    while (!match->Done())
        match->Step();
    return match->Outcome();
}
