/*
 * Plays whole matches from fixed seeds and checks how they end, what they pay, how difficulty
 * shifts the odds and whether a run can be repeated. A MatchSetup goes into RunMatch together with
 * a source of player input, either a PlayerBot or a parsed InputScript, and the tests compare the
 * MatchResult that comes back. The other tests feed the parsers, the MatchLog and the sweep
 * directly. The win counts and thresholds rest on fixed seeds, so a change to the fighters, the
 * bot or the seeding can move them, while a plain rerun should not.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "MatchLog.h"
#include "MatchRunner.h"
#include "OptionValues.h"
#include "PlayerDriver.h"
#include "Sweep.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace {

// The bot's seed is derived from the match seed, so setup and skill alone fix the whole run: seed
// 42 gives the bot 42 * 31 + 7 = 1309. Tests that must match the sweep's games use
// PlayerBot::SeedFor instead.
MatchResult Play(MatchSetup setup, float botSkill) {
    PlayerBot bot(setup.seed * 31 + 7, botSkill);
    return RunMatch(setup, bot, CLASHLINE_ASSET_DIR);
}

TEST(Simulator, TheSameSeedAndInputsPlayTheSameMatch) {
    MatchSetup setup;
    setup.player = Hero::Kell;
    setup.enemy = Hero::Asuka;
    setup.seed = 42;
    const MatchResult a = Play(setup, 0.6f);
    const MatchResult b = Play(setup, 0.6f);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.playerHealth, b.playerHealth);
    EXPECT_EQ(a.enemyHealth, b.enemyHealth);

    // The bot's seed moves along with the match seed, from 1309 to 1340, so the differing hash may
    // come from either of them.
    setup.seed = 43;
    EXPECT_NE(Play(setup, 0.6f).hash, a.hash) << "another seed plays another match";
}

TEST(Simulator, AKnockoutAndATimeOutBothEndCleanly) {
    MatchSetup setup;
    setup.difficulty = VersusDifficult::Easy;
    setup.seed = 3;
    const MatchResult ko = Play(setup, 1.0f);
    ASSERT_TRUE(ko.ok) << ko.error;
    EXPECT_EQ(ko.ending, GameUIController::Ending::Knockout);
    // Either side may be the one knocked out; the winner is left open here.
    EXPECT_TRUE(ko.playerHealth <= 0 || ko.enemyHealth <= 0);

    // A player that keeps away and a clock of a few seconds: the time runs out first.
    auto script = InputScript::Parse(R"([{"t": 0, "axis": -1}])", "keep away");
    // Must stop the test on null, since the script is dereferenced below.
    ASSERT_NE(script, nullptr);
    // Difficulty and seed carry over from the knockout match; only the clock and the source of
    // input change.
    setup.clockSeconds = 3;
    const MatchResult timeUp = RunMatch(setup, *script, CLASHLINE_ASSET_DIR);
    ASSERT_TRUE(timeUp.ok) << timeUp.error;
    EXPECT_EQ(timeUp.ending, GameUIController::Ending::TimeUp);
    EXPECT_FALSE(timeUp.playerWon) << "time-up is a loss";
    EXPECT_NEAR(timeUp.seconds, 3, 0.05);
}

TEST(Simulator, EachMatchEndsInItsPopupWithTheStarsAndThePayout) {
    MatchSetup setup;
    setup.difficulty = VersusDifficult::Easy;
    setup.seed = 3;
    const struct {
        MatchSetup::Ads ads;
        int gold;
    } cases[] = {{MatchSetup::Ads::Absent, 100}, {MatchSetup::Ads::Scripted, 200}};
    // Seed and skill stay the same across the cases, so the ads setting is the only input that can
    // turn 100 gold into 200.
    for (const auto& c : cases) {
        setup.ads = c.ads;
        const MatchResult win = Play(setup, 1.0f);
        ASSERT_TRUE(win.ok) << win.error;
        // A lost match would make the popup, star and gold checks below meaningless, so the test
        // stops here.
        ASSERT_TRUE(win.playerWon);
        EXPECT_EQ(win.popup, "GamePlay/WinPopup");
        EXPECT_GE(win.stars, 1);
        EXPECT_LE(win.stars, 3);
        EXPECT_EQ(win.gold, c.gold) << "doubled only with a watched video";
        EXPECT_EQ(win.ruby, 0);
    }

    auto script = InputScript::Parse(R"([{"t": 0, "axis": -1}])", "keep away");
    ASSERT_NE(script, nullptr);
    // The ads setting is still Scripted from the last case above, so this also shows that a loss
    // pays nothing when a video is on offer.
    setup.clockSeconds = 3;
    const MatchResult timeUp = RunMatch(setup, *script, CLASHLINE_ASSET_DIR);
    ASSERT_TRUE(timeUp.ok) << timeUp.error;
    EXPECT_EQ(timeUp.popup, "GamePlay/LosePopup");
    EXPECT_EQ(timeUp.stars, 0);
    EXPECT_EQ(timeUp.gold, 0);
}

TEST(Simulator, ABotWinsFarMoreOftenAgainstEasyThanAgainstExtreme) {
    int wins[2] = {0, 0};
    const VersusDifficult levels[2] = {VersusDifficult::Easy, VersusDifficult::Extreme};
    for (int level = 0; level < 2; ++level) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            MatchSetup setup;
            setup.player = Hero::Gomu;
            setup.enemy = Hero::Geta;
            setup.difficulty = levels[level];
            setup.seed = seed;
            const MatchResult r = Play(setup, 0.5f);
            ASSERT_TRUE(r.ok) << r.error;
            wins[level] += r.playerWon;
        }
    }
    // The margin is 4 wins out of 12: 9 against 5 passes, 8 against 5 does not.
    EXPECT_GE(wins[0], wins[1] + 4) << "Easy " << wins[0] << "/12, Extreme " << wins[1] << "/12";
}

TEST(Simulator, AHarderOpponentBeatsACarelessPlayerMoreAndCastsItsSkills) {
    const VersusDifficult levels[] = {VersusDifficult::Easy, VersusDifficult::Normal,
                                      VersusDifficult::Hard, VersusDifficult::Extreme};
    // Starts above the 36 wins a level can reach, so the first level passes the comparison.
    int previousWins = 1000;
    double easyRate = 0;
    const std::pair<Hero, Hero> pairs[] = {
        {Hero::Gomu, Hero::Geta}, {Hero::Sake, Hero::Suman}, {Hero::Kell, Hero::Asuka}};
    for (VersusDifficult level : levels) {
        SCOPED_TRACE(testing::Message() << "difficulty " << static_cast<int>(level));
        int hitsTaken = 0, skills = 0, wins = 0;
        double seconds = 0;
        // Seeds 1 to 36 spread evenly over the three pairs, 12 matches each: seed 1 takes pair 1,
        // seed 2 pair 2 and seed 3 pair 0.
        for (std::uint64_t seed = 1; seed <= 12 * std::size(pairs); ++seed) {
            MatchSetup setup;
            std::tie(setup.player, setup.enemy) = pairs[seed % std::size(pairs)];
            setup.difficulty = level;
            setup.seed = seed;
            const MatchResult r = Play(setup, 0.1f);
            ASSERT_TRUE(r.ok) << r.error;
            hitsTaken += r.player.hitsTaken;
            seconds += r.seconds;
            skills += r.enemySkills;
            wins += r.playerWon;
        }
        // Neighbouring levels may hit at much the same pace (the balance sweep places them by
        // their wins), but a harder one never lets the player win more.
        EXPECT_LE(wins, previousWins);
        previousWins = wins;
        // Pools the level's hits over its total playing time, so a long match weighs more than a
        // short one.
        const double rate = hitsTaken / seconds;
        if (level == VersusDifficult::Easy) {
            // Easy has to stay ahead of Extreme in the list: the rate saved here is what Extreme
            // is compared with, and until then it is 0.
            easyRate = rate;
            EXPECT_GE(wins, 30) << "Easy loses to a careless player";
        }
        // Relies on the enumerators being declared in rising difficulty.
        if (level >= VersusDifficult::Hard) {
            EXPECT_GT(skills, 0) << "a strong opponent spends its mana on skills";
        }
        if (level == VersusDifficult::Extreme) {
            EXPECT_LE(wins, 8) << "Extreme punishes a careless player";
            EXPECT_GT(rate, easyRate) << "Extreme hits harder and more often";
        }
    }
}

TEST(Simulator, StoryLevelsEndAndTrainingNeverDies) {
    for (auto [map, level] : {std::pair{1, 1}, std::pair{2, 9}, std::pair{4, 18}}) {
        SCOPED_TRACE(testing::Message() << "map " << map << " level " << level);
        MatchSetup setup;
        setup.mode = MatchSetup::Mode::Story;
        setup.storyMap = map;
        setup.storyLevel = level;
        const MatchResult r = Play(setup, 0.6f);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_NE(r.ending, GameUIController::Ending::None);
    }
    // Training: the dummy takes every blow and refills instead of dying; there is no clock.
    MatchSetup training;
    training.mode = MatchSetup::Mode::Training;
    // With neither a knockout nor a clock to end the match, this sets how long it runs.
    training.trainingSeconds = 40;
    const MatchResult r = Play(training, 0.6f);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.ending, GameUIController::Ending::None);
    // Without a good number of blows landed, the health check below would pass for a bot that
    // never hit anything.
    EXPECT_GT(r.enemy.hitsTaken, 20);
    EXPECT_GT(r.enemyHealth, 0);
}

TEST(Simulator, InputScriptsRejectWhatTheyCannotPlay) {
    struct Case {
        const char* json;
        const char* why;
    };
    const Case cases[] = {
        {R"({"t": 0})", "array"},
        {R"([{"axis": 1}])", "'t'"},
        {R"([{"t": -1, "axis": 1}])", "from 0"},
        {R"([{"t": 0, "press": "jump"}])", "press"},
        {R"([{"t": 0, "down": "attack"}])", "block, charge"},
        {R"(not json)", "array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each case keeps an earlier case's message from satisfying this one.
        eng::LogCapture log;
        EXPECT_EQ(InputScript::Parse(c.json, "script.json"), nullptr);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.why));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "script.json"));
    }
    // The events are given out of time order, 1 before 0.5, and must still be accepted.
    EXPECT_NE(InputScript::Parse(R"([{"t": 1, "down": "block"}, {"t": 0.5, "press": "skill2"}])",
                                 "ok.json"),
              nullptr);
    eng::LogCapture log;
    EXPECT_EQ(InputScript::Load("/dev/zero"), nullptr) << "an endless file is refused, not read";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Input script /dev/zero: larger than"));
}

TEST(Simulator, SeedsAndSkillsOutOfRangeAreRefusedNotWrapped) {
    EXPECT_EQ(ParseSeed("0"), 0u);
    // The largest 64-bit value; the list below holds the number one above it, which would wrap to
    // 0.
    EXPECT_EQ(ParseSeed("18446744073709551615"), 18446744073709551615u);
    // The C library's strtoull would take several of these: it skips leading spaces, accepts a
    // sign and stops quietly at the first character that is no digit.
    for (const char* bad : {"", "-1", "18446744073709551616", "1e3", "12abc", " 5", "+5"})
        EXPECT_FALSE(ParseSeed(bad)) << bad;
    EXPECT_EQ(ParseSkill("0"), 0.0f);
    EXPECT_EQ(ParseSkill("0.25"), 0.25f);
    EXPECT_EQ(ParseSkill("1"), 1.0f);
    // NaN compares false with everything, so a test for "below 0 or above 1" alone would let it
    // through.
    for (const char* bad : {"", "nan", "NaN", "inf", "-0.1", "1.01", "0.5x"})
        EXPECT_FALSE(ParseSkill(bad)) << bad;
}

// Matches where one fighter's skill froze the other just as that one was about to act: each
// froze the other in turn and both stood still until the clock ran out.
TEST(Simulator, MutualFreezesNoLongerHoldBothFightersStill) {
    for (Hero enemy : {Hero::Fize, Hero::Polo}) {
        SCOPED_TRACE(ToString(enemy));
        MatchSetup setup;
        setup.player = Hero::Polo;
        setup.enemy = enemy;
        setup.difficulty = VersusDifficult::Hard;
        setup.seed = 1009;
        PlayerBot bot(PlayerBot::SeedFor(setup.seed), 0.1f);
        const MatchResult r = RunMatch(setup, bot, CLASHLINE_ASSET_DIR);
        ASSERT_TRUE(r.ok) << r.error;
        // A standstill would run out the clock and end as TimeUp, so the kind of ending tells the
        // two apart.
        EXPECT_EQ(r.ending, GameUIController::Ending::Knockout);
    }
}

TEST(Simulator, TheMatchLogCatchesStandstillsAndMovesInPlace) {
    const MatchLog::Fighter player{"Idle", 1, 2, 100, 50, true};
    const MatchLog::Fighter opponent{"Idle", -1, 2, 100, 50, true};
    struct Case {
        const char* what;
        bool opponentAlive;
        bool opponentThere;
        float walkPerFrame;
        bool stalled;
    };
    // The later rows each change one thing from the first, and that alone must keep the log from
    // reporting a stall.
    const Case cases[] = {
        {"both stand still", true, true, 0, true},
        {"one is dead", false, true, 0, false},
        {"the opponent is gone", true, false, 0, false},
        {"one walks", true, true, 0.01f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchLog log;
        // Ten seconds of play at 60 frames a second.
        for (int frame = 1; frame <= 60 * 10; ++frame) {
            MatchLog::Fighter o = opponent;
            o.alive = c.opponentAlive;
            // The fighter is copied anew each frame, so this adds the whole distance walked so
            // far: 0.01 at frame 1, 6 at frame 600.
            o.x += static_cast<float>(frame) * c.walkPerFrame;
            log.Tick(frame, frame / 60.0, player,
                     c.opponentThere ? std::optional(o) : std::nullopt);
        }
        EXPECT_EQ(log.Stalled(), c.stalled) << log.LongestStall();
    }

    // Two runs alike in everything but where a fighter stands hash apart.
    MatchLog here, there;
    here.Tick(1, 0, player, opponent);
    MatchLog::Fighter moved = opponent;
    moved.x += 0.5f;
    there.Tick(1, 0, player, moved);
    EXPECT_NE(here.Hash(), there.Hash());
}

// The sweep's workers hand back exactly what the same match plays alone, every match of the
// table once, and the report names what it measured.
TEST(Simulator, ASweepPlaysEveryMatchOnceAsItPlaysAlone) {
    SweepOptions options;
    options.heroes = {Hero::Geta, Hero::Asuka};
    options.difficulties = {VersusDifficult::Hard};
    options.botSkills = {0.6f};
    options.seeds = 3;
    options.firstSeed = 50;
    options.workers = 3;
    options.balanceDifficulty = VersusDifficult::Hard;
    const SweepResult r = RunSweep(options, CLASHLINE_ASSET_DIR);
    // Two heroes in either seat, mirror matches included, make 4 pairings; with 3 seeds, one
    // difficulty and one skill that is 12 matches.
    ASSERT_EQ(r.matches.size(), 2u * 2u * 3u);
    EXPECT_EQ(r.Failures(), 0);
    for (const SweepMatch& m : r.matches) {
        SCOPED_TRACE(testing::Message() << m.player << " vs " << m.enemy << " seed " << m.seed);
        MatchSetup setup;
        // The sweep stores heroes as indices into options.heroes, not as Hero values.
        setup.player = options.heroes[static_cast<std::size_t>(m.player)];
        setup.enemy = options.heroes[static_cast<std::size_t>(m.enemy)];
        setup.difficulty = VersusDifficult::Hard;
        setup.seed = m.seed;
        // Seeding and skill must agree with the sweep's own, or the lone match would be a
        // different one.
        PlayerBot bot(PlayerBot::SeedFor(m.seed), 0.6f);
        const MatchResult alone = RunMatch(setup, bot, CLASHLINE_ASSET_DIR);
        EXPECT_EQ(m.playerWon, alone.playerWon);
        EXPECT_NEAR(m.seconds, alone.seconds, 1e-3);
    }
    const std::string md = SweepMarkdown(r);
    for (const char* part : {"The ladder", "Match lengths", "Heroes, both seats", "Pairs at Hard",
                             "| Asuka |", "no stuck or failed match | yes"})
        EXPECT_NE(md.find(part), std::string::npos) << part;
}

}  // namespace
