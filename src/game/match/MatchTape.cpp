/*
 * Turns a match into a list of step-numbered entries plus runs of axis values, and feeds such a
 * list back into a later match. The step counter ties both directions together: hooks called
 * between steps note entries under the number of the coming step, and BeginStep adds its own
 * entries before counting up. Playback walks the same list with one cursor, first in BeforeStep,
 * then in BeginStep. Play must come before the scene is built, because BeginMatch is what starts
 * the playback and restores the random state, clock and speed. Recording and playing exclude each
 * other, so operations pressed by a playback are not noted again.
 */
#include "game/match/MatchTape.h"

#include <bit>
#include <cmath>

#include <fmt/format.h>

#include "game/app/Instruction.h"
#include "game/app/TutorialPopup.h"
#include "game/combat/PlayerControls.h"
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "game/match/RevivalPopup.h"
#include "game/match/StoryModeData.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {

// Gives null unless the panel is active in the hierarchy, so a tap replayed on a closed popup does
// nothing.
template <class T>
T* OpenPanel(std::string_view name) {
    UICanvasManager* manager = UICanvasManager::Ins();
    T* panel = manager ? manager->GetPanel<T>(name) : nullptr;
    return panel && panel->gameObject().ActiveInHierarchy() ? panel : nullptr;
}

void PressOnPlayer(ReplayEvent event) {
    auto* p = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    if (!p)
        return;
    switch (event) {
        case ReplayEvent::Attack:
            p->PlayerAttackButton();
            break;
        case ReplayEvent::Skill1:
        case ReplayEvent::Skill2:
        case ReplayEvent::Skill3:
            // The skill slot is the distance from Skill1, so Skill1 gives 0 and Skill3 gives 2.
            // This needs the three enumerators to stay consecutive and in order.
            p->PlayerUseSkillButton(static_cast<int>(event) -
                                    static_cast<int>(ReplayEvent::Skill1));
            break;
        case ReplayEvent::Surf:
            p->PlayerSurfButton();
            break;
        case ReplayEvent::Transform:
            p->PlayerSuperSayan();
            break;
        case ReplayEvent::DefendDown:
            p->PlayerStartDefend();
            break;
        case ReplayEvent::DefendUp:
            p->PlayerCancelDefend();
            break;
        case ReplayEvent::ChargeDown:
            p->PlayerStartBuffMana();
            break;
        case ReplayEvent::ChargeUp:
            p->PlayerCancelBuffMana();
            break;
        default:
            break;
    }
}

// Compares bit patterns rather than values: 0.0 and -0.0 count as different, and a NaN equals the
// same NaN. A replayed float is therefore exactly the recorded one, and a NaN does not look like a
// change at every step.
bool SameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

MatchTape& MatchTape::Of(eng::World& world) {
    if (MatchTape* tape = Find(world))
        return *tape;
    return world.AddSystem<MatchTape>(world);
}

MatchTape* MatchTape::Find(eng::World& world) {
    return world.GetSystem<MatchTape>();
}

MatchTape::MatchTape(eng::World& world) : world_(world) {
    // Leaving a match's scene before its end popup ends its recording: left.
    world.AddSceneUnloadListener([this](eng::Scene&) {
        // EndMatch empties recording_ through Finish, so unloading the scene after the end popup
        // does not report the match a second time.
        if (recording_)
            Finish(ReplayResult::Ending::Left);
    });
}

MatchTape::~MatchTape() {
    // Another provider may have been set since Play, so the global pointer is cleared only while
    // it still points here; left in place, it would dangle.
    if (StoryLevelBoost::Current() == this)
        StoryLevelBoost::Set(nullptr);
}

void MatchTape::RecordMatches(std::function<std::string()> recordsVersion, Finished finished) {
    versionOf_ = std::move(recordsVersion);
    // Dropping the cached version makes the next recorded match ask the new function.
    recordsVersion_.clear();
    finished_ = std::move(finished);
    recordMatches_ = true;
}

bool MatchTape::Play(Replay replay, bool strict) {
    recordMatches_ = false;
    // A recording in progress is discarded here without Finish, so its callback does not run and
    // lastFinished_ keeps the earlier replay. Recording of later matches stays off until
    // RecordMatches is called again.
    recording_.reset();
    error_.clear();
    played_.reset();
    playedEndStep_ = -1;
    if (!SetUpRecords(replay.setup)) {
        error_ = "the match's records could not be loaded";
        return false;
    }
    // SetUpRecords does not apply a story level's boost, so the tape itself answers for it through
    // StoryLevelBoost. The setup has to be read before the replay is moved away below.
    if (replay.setup.mode == GamePlayMode::Story)
        StoryLevelBoost::Set(this);
    Playing p;
    p.replay = std::move(replay);
    p.strict = strict;
    playing_ = std::move(p);
    return true;
}

bool MatchTape::PlaybackOver() const {
    // With 3 recorded steps this turns true when the third BeginStep raises step_ to 3, while the
    // rest of that step is still to run. Axis therefore does not test it and goes on serving
    // recorded reads.
    return playing_ && (!error_.empty() || (playing_->started && step_ >= playing_->replay.steps));
}

bool MatchTape::FromPlayer() const {
    return recording_ && !world_.IsStepping();
}

// Needs a live recording; callers check recording_ first. Entries are appended as they happen, so
// their step numbers never decrease within a recording, which ApplyDue relies on.
void MatchTape::Note(ReplayEvent event, float value) {
    recording_->replay.entries.push_back({step_, event, value});
}

// --- hooks ---

void MatchTape::BeginMatch(float aspect) {
    // Must come before step_ is reset, since Finish stores step_ as the length of the old
    // recording.
    if (recording_)
        Finish(ReplayResult::Ending::Left);
    step_ = 0;
    deferred_.clear();
    if (playing_) {
        if (playing_->started) {
            playing_.reset();  // a second match after the replayed one plays by itself
            return;
        }
        const Replay& r = playing_->replay;
        playing_->started = true;
        // Restoring here rather than in Play means that random draws and time spent between Play
        // and the scene's build have no effect on the replayed match.
        eng::Random::SetState(r.randomState);
        world_.GetTime().Restore(r.clock);
        world_.GetTime().SetTimeScale(r.timeScale);
        return;
    }
    if (!recordMatches_)
        return;
    if (recordsVersion_.empty() && versionOf_)
        recordsVersion_ = versionOf_();
    Recording rec;
    Replay& r = rec.replay;
    r.recordsVersion = recordsVersion_;
    r.setup = CurrentSetup(aspect);
    r.randomState = eng::Random::State();
    r.clock = world_.GetTime().Now();
    // lastScale starts at the speed stored in the replay, so the first step notes a TimeScale
    // entry only if the speed has changed since the build.
    r.timeScale = rec.lastScale = world_.GetTime().TimeScale();
    recording_ = std::move(rec);
}

void MatchTape::Command(ReplayEvent event) {
    if (FromPlayer())
        Note(event);
}

void MatchTape::Tap(ReplayEvent event) {
    if (FromPlayer())
        Note(event);
}

// Reads are stored as runs of equal values: reads of 0, 0, 1 become {0, 2} and {1, 1}. Playback
// hands out one value per call, so the match must read the axis exactly as often as it did when
// recorded; one read more or less shifts all that follow.
float MatchTape::Axis(float live) {
    if (recording_) {
        std::vector<Replay::AxisRun>& runs = recording_->replay.axis;
        // A run whose counter is full is followed by a new run of the same value, so the count
        // cannot wrap to 0.
        if (!runs.empty() && SameBits(runs.back().value, live) && runs.back().reads < 0xffffffffu)
            ++runs.back().reads;
        else
            runs.push_back({live, 1});
        return live;
    }
    if (!playing_ || !playing_->started)
        return live;
    Playing& p = *playing_;
    const auto& runs = p.replay.axis;
    if (p.axisRun >= runs.size())
        return 0;  // past the recording: nobody holds the stick
    const float value = runs[p.axisRun].value;
    // For a run of 2 reads, the first call leaves axisUsed at 1 and the second reaches 2, which
    // moves to the next run and restarts the count.
    if (++p.axisUsed >= runs[p.axisRun].reads) {
        ++p.axisRun;
        p.axisUsed = 0;
    }
    return value;
}

void MatchTape::Defer(ReplayEvent event, std::function<void()> run) {
    if (!recording_) {
        if (run)
            run();
        return;
    }
    // The entry is noted when the callback runs, not when it is queued, so it carries the number
    // of the step at whose start it takes effect.
    deferred_.push_back([this, event, run = std::move(run)] {
        Note(event);
        if (run)
            run();
    });
}

void MatchTape::EndMatch(const ReplayResult& result) {
    // Only the first end of the played match is kept; later calls leave played_ and its step
    // untouched.
    if (playing_ && playing_->started && !played_) {
        played_ = result;
        playedEndStep_ = step_;
    }
    if (!recording_)
        return;
    recording_->replay.result = result;
    Finish(result.ending);
}

void MatchTape::Finish(ReplayResult::Ending ending) {
    // The recording is moved out and cleared before the callback, so the callback already sees
    // IsRecording() as false. Deferred callbacks still queued are dropped without running. The
    // callback's reference points into lastFinished_, which the next finished recording
    // overwrites.
    Recording rec = std::move(*recording_);
    recording_.reset();
    deferred_.clear();
    rec.replay.steps = step_;
    rec.replay.result.ending = ending;
    lastFinished_ = std::move(rec.replay);
    if (finished_)
        finished_(*lastFinished_);
}

// --- steps ---

void MatchTape::BeginStep(eng::World& world) {
    if (recording_) {
        // Speed is noted before the deferred callbacks run, so a change made by one of them is
        // noted at the next step's start.
        const float scale = world.GetTime().TimeScale();
        if (!SameBits(scale, recording_->lastScale)) {
            recording_->lastScale = scale;
            Note(ReplayEvent::TimeScale, scale);
        }
        // The queue is moved to a local first: a callback that defers again lands in the next
        // step's queue, and one that ends the match can clear deferred_ without destroying the
        // function being run. After such an end, the remaining callbacks are skipped by the check
        // in the loop.
        auto run = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : run) {
            if (recording_)
                fn();
        }
        ++step_;
        return;
    }
    ApplyDue(false);
    ++step_;
}

void MatchTape::BeforeStep() {
    ApplyDue(true);
}

// Entries are matched by equal step number and consumed in order, so the list must be sorted by
// step: an entry whose step has already passed would block all those behind it. For a step holding
// Attack, TimeScale, ReviveAccepted, BeforeStep applies Attack and stops, and BeginStep applies
// the other two.
void MatchTape::ApplyDue(bool playerOnly) {
    if (!playing_ || !playing_->started || PlaybackOver())
        return;
    Playing& p = *playing_;
    const auto& entries = p.replay.entries;
    while (p.nextEntry < entries.size() && entries[p.nextEntry].step == step_ && error_.empty()) {
        const ReplayEvent e = entries[p.nextEntry].event;
        // What the step's start noted: its speed, a deferred acceptance.
        if (playerOnly && (e == ReplayEvent::TimeScale || e == ReplayEvent::ReviveAccepted))
            return;
        Apply(entries[p.nextEntry++]);
    }
}

// Popup entries act on whatever popup is open now. When it is missing, the entry is still used up
// and playback goes on.
void MatchTape::Apply(const Replay::Entry& entry) {
    switch (entry.event) {
        case ReplayEvent::TimeScale:
            ApplyScale(entry.value);
            return;
        case ReplayEvent::InstructionTap:
            if (GameUIController* hud = GameUIController::Ins()) {
                eng::GameObject* overlay = hud->instructionController.Get();
                if (Instruction* i = overlay ? overlay->GetComponent<Instruction>() : nullptr)
                    i->OnTap();
            }
            return;
        case ReplayEvent::TutorialTap:
            if (auto* popup = OpenPanel<TutorialPopup>(PanelNames::TUTORIAL_POPUP))
                popup->OnTap();
            return;
        case ReplayEvent::ReviveAccepted:
            if (auto* popup = OpenPanel<RevivalPopup>(PanelNames::REVIVAL_POPUP))
                popup->Revived();
            return;
        case ReplayEvent::ReviveDeclined:
            if (auto* popup = OpenPanel<RevivalPopup>(PanelNames::REVIVAL_POPUP))
                popup->OnNoThanksClick();
            return;
        default:
            PressOnPlayer(entry.event);
            return;
    }
}

void MatchTape::ApplyScale(float value) {
    eng::Time& time = world_.GetTime();
    const float now = time.TimeScale();
    Playing& p = *playing_;
    // Strict example: at speed 1, a change to 0 stores 1 in frozenFrom, and from 0 only a return
    // to 1 passes. A change from 1 to 2, or from that 0 to 2, sets error_, which leaves the speed
    // alone and makes PlaybackOver true, so no further entries apply.
    if (p.strict && !SameBits(value, now)) {
        // The game stands still (a pause, an ad) and comes back to the speed it had; any other
        // change is no doing of the game's.
        if (value == 0) {
            p.frozenFrom = now;
        } else if (!(now == 0 && p.frozenFrom && SameBits(*p.frozenFrom, value))) {
            error_ = fmt::format("the replay sets the game's speed to {} at step {}", value, step_);
            return;
        }
    }
    time.SetTimeScale(value);
}

// --- set-up ---

ReplaySetup MatchTape::CurrentSetup(float aspect) {
    ReplaySetup s;
    s.mode = GameManager::gameMode;
    s.player = GameManager::playerPlayingHero;
    s.enemy = GameManager::enemyPlayingHero;
    s.difficulty = GameManager::versusDifficulty;
    const StoryModeData::StoryLevel story = StoryModeData::CurrentStoryLevel();
    s.storyMap = story.map;
    s.storyLevel = story.level;
    s.aspect = aspect;
    switch (s.mode) {
        case GamePlayMode::Versus:
            s.healthBoost = GameManager::healthVersusModeBoost;
            s.attackBoost = GameManager::attackVersusModeBoost;
            s.fullManaBoost = GameManager::fullManaVersusModeBoost;
            break;
        case GamePlayMode::Survival:
            s.healthBoost = GameManager::healthSurvivalModeBoost;
            s.attackBoost = GameManager::attackSurvivalModeBoost;
            s.fullManaBoost = GameManager::fullManaSurvivalModeBoost;
            break;
        case GamePlayMode::Story:
            if (const StoryLevelBoost* b = StoryLevelBoost::Current();
                b && b->IsCurrentLevelBoosted()) {
                // Adding 3 before the second remainder keeps negative indexes in 0..2, as C++
                // remainders take the sign of the dividend: 7 gives 1 (attack), -1 gives 2 (full
                // mana).
                const int kind = ((b->CurrentLevelIndex() % 3) + 3) % 3;
                s.healthBoost = kind == 0 ? GameManager::boostFraction : 0;
                s.attackBoost = kind == 1 ? GameManager::boostFraction : 0;
                s.fullManaBoost = kind == 2;
            }
            break;
        default:
            break;
    }
    return s;
}

bool MatchTape::SetUpRecords(const ReplaySetup& s) {
    GameManager::AssignHero(s.player);
    switch (s.mode) {
        case GamePlayMode::Versus:
            GameManager::ChooseDifficultyVersus(s.difficulty);
            GameManager::SetEnemyHeroVersusMode(s.enemy);
            GameManager::healthVersusModeBoost = s.healthBoost;
            GameManager::attackVersusModeBoost = s.attackBoost;
            GameManager::fullManaVersusModeBoost = s.fullManaBoost;
            break;
        case GamePlayMode::Story:
            StoryModeData::Play(s.storyMap, s.storyLevel);
            break;
        case GamePlayMode::Survival:
            GameManager::BeginSurvivalMode();
            // The boosts are written after BeginSurvivalMode, so the recorded values win over
            // whatever that call leaves in them.
            GameManager::healthSurvivalModeBoost = s.healthBoost;
            GameManager::attackSurvivalModeBoost = s.attackBoost;
            GameManager::fullManaSurvivalModeBoost = s.fullManaBoost;
            break;
        case GamePlayMode::Trainning:
            GameManager::PlayTrainingMode();
            break;
        case GamePlayMode::Tutorial:
            GameManager::PlayTutorial();
            break;
        case GamePlayMode::FirstBattle:
            GameManager::PlayFirstBattle();
            break;
        case GamePlayMode::None:
            eng::Log::Error("Replay: a match without a mode");
            return false;
    }
    // All four records must be present; Play turns a false here into its error text and starts no
    // playback.
    return GameManager::playerCharacter && GameManager::playerStats && GameManager::enemyStats &&
           GameManager::enemyAI;
}

bool MatchTape::IsCurrentLevelBoosted() const {
    // The tape can remain the registered provider after its playback is dropped by a second match;
    // it then reports no boost.
    if (!playing_)
        return false;
    const ReplaySetup& s = playing_->replay.setup;
    return s.healthBoost > 0 || s.attackBoost > 0 || s.fullManaBoost;
}

int MatchTape::CurrentLevelIndex() const {
    if (!playing_)
        return 0;
    const ReplaySetup& s = playing_->replay.setup;
    // Inverse of the mapping in CurrentSetup: health gives 0, attack 1, otherwise 2, so taking the
    // remainder by 3 finds the recorded kind again.
    return s.healthBoost > 0 ? 0 : s.attackBoost > 0 ? 1 : 2;
}
