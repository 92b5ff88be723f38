/*
 * Plays whole matches with a bot or an input script, records them, and checks that the recording
 * played back gives the same match. The setup helpers switch recording on, RunMatch returns the
 * result with its replay, and PlayReplay's outcome is compared with the live one by hash. The
 * other tests start from one shared recording and alter a copy: damaged bytes, values out of
 * range, another screen shape, another version, a changed speed. The last one checks which replays
 * a profile's shelf keeps.
 */
#include <gtest/gtest.h>

#include <string>

#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "ReplayMatch.h"
#include "game/combat/PlayerControls.h"
#include "game/match/GameUIController.h"
#include "game/match/MatchTape.h"
#include "game/match/PausePopup.h"
#include "game/match/Replay.h"
#include "game/match/ReplayKeeper.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/resources/Resources.h"
#include "platform/store/FileShelf.h"

namespace {

// The bot, with a pause in the middle of the fight: the pause popup opens a second in, stays
// for two seconds of frames (the stage frozen) and is resumed through its button.
class PausingBot final : public PlayerDriver {
public:
    // This bot gets the match seed itself and a fixed skill of 0.6, while PlayLive derives the
    // plain bot's seed through SeedFor.
    explicit PausingBot(std::uint64_t seed) : bot_(seed, 0.6f) {}
    void Tick(PlayerControls& player, const CharacterControls& opponent, eng::InputAxes& axes,
              double t) override {
        GameUIController* hud = GameUIController::Ins();
        // paused_ is set once and not cleared, so the popup opens a single time. Without a HUD the
        // attempt is simply repeated on the next tick.
        if (t >= 1 && !paused_ && hud) {
            paused_ = true;
            hud->OpenPausePopup();
        }
        // Counts ticks from the one that opened the popup, and 120 of them are two seconds at 60 a
        // second. The equality makes the resume click a single attempt.
        if (paused_ && ++pausedTicks_ == 120) {
            UICanvasManager* manager = UICanvasManager::Ins();
            if (auto* popup =
                    manager ? manager->GetPanel<PausePopup>(PanelNames::PAUSE_POPUP) : nullptr)
                popup->OnResumeClick();
        }
        // The bot is not ticked while the game is paused, so it neither presses buttons nor moves
        // its own state on.
        if (!hud || !hud->IsPaused())
            bot_.Tick(player, opponent, axes, t);
    }

private:
    PlayerBot bot_;
    bool paused_ = false;
    int pausedTicks_ = 0;
};

// One parameter of the round-trip test; `name` becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct RoundTrip {
    const char* name;
    MatchSetup setup;
    float skill;  // < 0: the pausing bot
};

// `record` must be set, or the tests have no replay to compare. The mode is left at the setup's
// default.
MatchSetup Versus(Hero p, Hero e, VersusDifficult d, std::uint64_t seed) {
    MatchSetup s;
    s.player = p;
    s.enemy = e;
    s.difficulty = d;
    s.seed = seed;
    s.record = true;
    return s;
}

// Stories share the fixed seed 5 and leave the fighters at the setup's defaults; the map and level
// tell the cases apart.
MatchSetup Story(int map, int level, MatchSetup::Ads ads) {
    MatchSetup s;
    s.mode = MatchSetup::Mode::Story;
    s.storyMap = map;
    s.storyLevel = level;
    s.ads = ads;
    s.seed = 5;
    s.record = true;
    return s;
}

// The opponent and difficulty stay at the setup's defaults.
MatchSetup Survival(Hero p, std::uint64_t seed) {
    MatchSetup s;
    s.mode = MatchSetup::Mode::Survival;
    s.player = p;
    s.seed = seed;
    s.record = true;
    return s;
}

MatchResult PlayLive(const RoundTrip& c) {
    // The negative skill is a marker and is not passed to a bot.
    if (c.skill < 0) {
        PausingBot bot(c.setup.seed);
        return RunMatch(c.setup, bot, CLASHLINE_ASSET_DIR);
    }
    // The bot's seed is derived from the match seed, so a case is repeatable from its setup alone.
    PlayerBot bot(PlayerBot::SeedFor(c.setup.seed), c.skill);
    return RunMatch(c.setup, bot, CLASHLINE_ASSET_DIR);
}

class ReplayRoundTrip : public testing::TestWithParam<RoundTrip> {};

// A recorded match played back from its file is the same match: every change of both fighters
// on the same frame (the match log's hash), the same end on the same step, the same score.
TEST_P(ReplayRoundTrip, PlaysBackTheSameMatch) {
    const MatchResult live = PlayLive(GetParam());
    // These two checks end the test on failure, because the replay is dereferenced right after
    // them.
    ASSERT_TRUE(live.ok) << live.error;
    ASSERT_TRUE(live.replay.has_value());
    const Replay& recorded = *live.replay;
    // The match must have been fought to an end; one that was left would make the comparison below
    // prove little.
    EXPECT_NE(recorded.result.ending, ReplayResult::Ending::Left);
    EXPECT_EQ(recorded.result.playerWon, live.playerWon);

    std::string error;
    // The playback below uses the decoded copy, not the recording in memory, so anything the file
    // format loses would show up in the match too.
    const std::optional<Replay> loaded = Replay::Decode(recorded.Encode(), error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, recorded);

    // Strict is the demanding mode, so this also proves that real recordings, the one with a pause
    // included, pass its rules.
    const ReplayOutcome played = PlayReplay(*loaded, CLASHLINE_ASSET_DIR, /*strict=*/true);
    ASSERT_TRUE(played.ok) << played.error;
    EXPECT_TRUE(played.identical) << "ended " << played.ended << " at " << played.endStep << " of "
                                  << recorded.steps << ", health " << played.result.playerHealth
                                  << "/" << played.result.enemyHealth;
    // Compared with the live run directly, besides the playback's own verdict in `identical`.
    EXPECT_EQ(played.hash, live.hash);
    EXPECT_EQ(played.result.playerWon, live.playerWon);
    EXPECT_EQ(played.result.playerHealth, live.playerHealth);
    EXPECT_EQ(played.result.enemyHealth, live.enemyHealth);
    // Score and stage are compared for survival cases alone.
    if (GetParam().setup.mode == MatchSetup::Mode::Survival) {
        EXPECT_EQ(played.result.score, live.survivalScore);
        EXPECT_EQ(played.result.survivalStage, live.survivalStage);
    }
    // Steps run at 60 a second, so 1800 steps count as 30 seconds. The figure goes into the test
    // report and has no limit to meet.
    const double seconds = recorded.steps / 60.0;
    RecordProperty("bytes_per_second",
                   std::to_string(static_cast<double>(recorded.Encode().size()) / seconds));
}

// The cases are picked for different paths through a match: a skilled and a careless bot, a pause,
// an instruction to tap away, a revival and a survival run. The lambda names each test after its
// case instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Matches, ReplayRoundTrip,
    testing::Values(
        RoundTrip{"VersusBot", Versus(Hero::Kell, Hero::Asuka, VersusDifficult::Hard, 42), 0.6f},
        RoundTrip{"VersusCareless", Versus(Hero::Gomu, Hero::Geta, VersusDifficult::Easy, 7), 0.1f},
        RoundTrip{"VersusWithAPause", Versus(Hero::Polo, Hero::Sake, VersusDifficult::Normal, 11),
                  -1},
        // Map 1's first levels wait for a tap on their instruction before the fight.
        RoundTrip{"StoryWithInstruction", Story(1, 2, MatchSetup::Ads::Absent), 0.6f},
        // A knocked-out story player is revived by a watched video.
        RoundTrip{"StoryRevivedByVideo", Story(4, 18, MatchSetup::Ads::Scripted), 0.1f},
        RoundTrip{"SurvivalRun", Survival(Hero::Kell, 3), 0.6f}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST(Replay, AnInputScriptRecordsAsItsButtonsAndWalking) {
    // The script holds each kind of input once or more: walking both ways, a tap, a button held
    // from 1.0 to 1.6 seconds, and a stick pushed half way.
    auto script = InputScript::Parse(R"([{"t": 0, "axis": 1}, {"t": 0.7, "axis": 0},
        {"t": 0.8, "press": "attack"}, {"t": 1.0, "down": "block"}, {"t": 1.6, "up": "block"},
        {"t": 2.0, "axis": -0.5}, {"t": 3.0, "axis": 1}, {"t": 3.5, "press": "skill1"}])",
                                     "moves");
    ASSERT_NE(script, nullptr);
    MatchSetup setup = Versus(Hero::Gomu, Hero::Geta, VersusDifficult::Hard, 9);
    const MatchResult live = RunMatch(setup, *script, CLASHLINE_ASSET_DIR);
    ASSERT_TRUE(live.ok) << live.error;
    ASSERT_TRUE(live.replay);
    // Looks for the kind of event alone, whatever its step or value.
    const auto has = [&](ReplayEvent e) {
        for (const Replay::Entry& entry : live.replay->entries) {
            if (entry.event == e)
                return true;
        }
        return false;
    };
    // Holding block must be recorded as two events, its press and its release.
    for (ReplayEvent e : {ReplayEvent::Attack, ReplayEvent::DefendDown, ReplayEvent::DefendUp})
        EXPECT_TRUE(has(e)) << static_cast<int>(e);
    // -0.5 is exact in binary floating point, so testing with == is sound. Whole values such as 1
    // and 0 could not show whether the stick is rounded.
    bool half = false;
    for (const Replay::AxisRun& run : live.replay->axis)
        half = half || run.value == -0.5f;
    EXPECT_TRUE(half) << "a stick's in-between value is kept exactly";

    const ReplayOutcome played = PlayReplay(*live.replay, CLASHLINE_ASSET_DIR);
    ASSERT_TRUE(played.ok) << played.error;
    EXPECT_TRUE(played.identical);
    EXPECT_EQ(played.hash, live.hash);
}

// The match is played once per process, on first use, and handed out by value, so a test can
// damage its copy without touching the others'.
Replay Recorded() {
    static const Replay replay = [] {
        MatchSetup setup = Versus(Hero::Gomu, Hero::Geta, VersusDifficult::Easy, 3);
        PlayerBot bot(1, 1.0f);
        return *RunMatch(setup, bot, CLASHLINE_ASSET_DIR).replay;
    }();
    return replay;
}

// What is not a replay of this game is refused with the reason, never played.
TEST(Replay, DamagedForeignOrOutOfRangeFilesAreRefused) {
    const std::string good = Recorded().Encode();
    std::string otherFormat = good;
    // The byte at index 4 carries the format number; the expected message below reads this 9 back.
    otherFormat[4] = 9;
    std::string flipped = good;
    // Flipping one bit by XOR is certain to change the byte, whatever it held.
    flipped[good.size() / 2] ^= 0x40;
    Replay badHero = Recorded();
    // This replay and the next two are altered before encoding, so their files are whole and just
    // the content is out of range. Decode has to check the values as well as the bytes.
    badHero.setup.player = static_cast<Hero>(40);
    Replay pastTheEnd = Recorded();
    pastTheEnd.entries.push_back({pastTheEnd.steps + 10, ReplayEvent::Attack, 0});
    Replay badAxis = Recorded();
    // The value is 3, beyond a stick pushed fully to 1.
    badAxis.axis.push_back({3.0f, 1});
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Each case names the reason it expects, so a file refused for some other fault fails the
    // test.
    const Case cases[] = {
        {"empty", "", "not a Clashline replay"},
        {"text", "[{\"t\": 0}]", "not a Clashline replay"},
        {"other format", otherFormat, "replay format 9"},
        {"cut to its header", good.substr(0, 7), "truncated"},
        {"cut in half", good.substr(0, good.size() / 2), "truncated"},
        {"one byte short", good.substr(0, good.size() - 1), "truncated"},
        {"a byte changed", flipped, "damaged"},
        {"unknown hero", badHero.Encode(), "player hero 40"},
        {"event after the end", pastTheEnd.Encode(), "past the end"},
        {"axis beyond the stick", badAxis.Encode(), "axis value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // A failed expectation does not end the loop, so one run reports every bad case, each
        // under its name.
        EXPECT_FALSE(Replay::Decode(c.bytes, error));
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    // /dev/zero never reaches an end, so a loader that read to the end of the file would hang
    // here. The message must name the path.
    EXPECT_FALSE(Replay::Load("/dev/zero", error)) << "an endless file is refused, not read";
    EXPECT_NE(error.find("/dev/zero"), std::string::npos) << error;
}

// A window shows the playback at its own shape: the camera's aspect must not change the match.
TEST(Replay, TheScreensShapeDoesNotChangeTheMatch) {
    const Replay recorded = Recorded();
    const ReplayOutcome asRecorded = PlayReplay(recorded, CLASHLINE_ASSET_DIR);
    // The recording's own shape is the baseline; if that did not match, comparing other shapes
    // with it would mean nothing.
    ASSERT_TRUE(asRecorded.identical);
    // About 1.33 and 2.17, one narrow screen and one wide.
    for (float aspect : {4.0f / 3.0f, 2340.0f / 1080.0f}) {
        SCOPED_TRACE(aspect);
        Replay other = recorded;
        other.setup.aspect = aspect;
        const ReplayOutcome played = PlayReplay(other, CLASHLINE_ASSET_DIR);
        EXPECT_TRUE(played.identical);
        EXPECT_EQ(played.hash, asRecorded.hash);
    }
}

TEST(Replay, AReplayOfAnotherVersionIsRefusedBeforeItPlays) {
    Replay other = Recorded();
    // Just the version text differs; the recorded match is otherwise intact, so the refusal can
    // come from nothing else.
    other.recordsVersion = "0-0000000000000000";
    const ReplayOutcome out = PlayReplay(other, CLASHLINE_ASSET_DIR);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.find("another version"), std::string::npos) << out.error;
}

// A verifier's playback takes the game standing still and coming back, nothing faster or slower.
TEST(Replay, AStrictPlaybackRefusesSpeedsTheGameNeverSets) {
    Replay slowed = Recorded();
    // Adds a slowdown to a quarter of the speed at step 30, half a second in.
    slowed.entries.insert(slowed.entries.begin(), {30, ReplayEvent::TimeScale, 0.25f});
    const ReplayOutcome strict = PlayReplay(slowed, CLASHLINE_ASSET_DIR, true);
    EXPECT_FALSE(strict.ok);
    EXPECT_NE(strict.error.find("speed"), std::string::npos) << strict.error;
    // Only `ok` is asked for: the added slowdown may change the match, so it need not be identical
    // to the recording.
    EXPECT_TRUE(PlayReplay(slowed, CLASHLINE_ASSET_DIR, false).ok) << "a viewer plays it as it is";
}

TEST(Replay, TheProfileKeepsTheNewestMatchesAndTheBestSurvivalRun) {
    eng::MemoryShelf shelf;
    Replay match = Recorded();
    Replay run = Recorded();
    // Relabelling a copy of the versus match spares playing a survival run; the keeper is tested
    // here, not the fight.
    run.setup.mode = GamePlayMode::Survival;
    run.result.ending = ReplayResult::Ending::Knockout;
    // Survival runs fall on i = 3, 8, 13, 18 and 23, with scores 900, 80, 130, 180 and 230. The
    // best is thus the fourth of 25 saved, early enough to be dropped from the ordinary matches.
    for (int i = 0; i < 25; ++i) {
        run.result.score = i == 3 ? 900 : 10 * i;
        ReplayKeeper::Keep(shelf, i % 5 == 3 ? run : match);
    }
    const std::vector<std::string> names = shelf.List();
    // The one extra name is the best survival run, stored apart from the numbered matches.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(ReplayKeeper::kKeptMatches) + 1);
    EXPECT_EQ(names.front(), ReplayKeeper::kBestSurvival);
    // Numbers start at 1, so file 6 is i = 5, a versus match, and file 25 is i = 24, another.
    EXPECT_EQ(names[1], "match-000006-Versus.clreplay") << "the oldest five went";
    EXPECT_EQ(names.back(), "match-000025-Versus.clreplay");
    const std::optional<Replay> best = ReplayKeeper::BestSurvival(shelf);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->result.score, 900) << "kept after its own file went";

    // Names that climb out of the shelf or start with a dot must be refused.
    EXPECT_FALSE(shelf.Write("../escape", "x"));
    EXPECT_FALSE(shelf.Write(".hidden", "x"));
}

}  // namespace
