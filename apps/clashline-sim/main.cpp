// clashline-sim: plays whole matches headless at full speed and reports how they went, as text or
// JSON. The player's side is a bot or an input script; the opponent is the game's AI.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "MatchRunner.h"
#include "OptionValues.h"
#include "PlayerDriver.h"
#include "Sweep.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/ProfileFolder.h"

namespace {

// Matches the name exactly, letter case included, so "Hard" is found and "hard" is not. An unknown
// name comes back as nullopt, which leaves each caller to word its own message and choose the exit
// code.
template <class E>
std::optional<E> ParseName(const std::string& text, std::span<const eng::EnumName<E>> names) {
    for (const auto& n : names) {
        if (n.name == text)
            return n.value;
    }
    return std::nullopt;
}

// Joins the names with commas for help and error texts; the first name gets no separator because
// the string is still empty when it is added.
std::string Names(auto names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + std::string(n.name);
    return out;
}

// Builds the --json object of one match. A failed match has the same keys as a finished one, so a
// reader tells them apart by "ok" and "error".
nlohmann::json ToJson(const MatchSetup& setup, const MatchResult& r) {
    // The ending is tested before playerWon, because playerWon is false for an undecided match too
    // and would otherwise credit the opponent with a win.
    const char* winner = r.ending == GameUIController::Ending::None ? "none"
                         : r.playerWon                              ? "player"
                                                                    : "opponent";
    // The hash goes out as a string of 16 hex digits, zero-padded: many JSON readers hold numbers
    // as doubles, which are exact only up to 2^53.
    return {{"seed", setup.seed},
            {"ok", r.ok},
            {"error", r.error},
            {"winner", winner},
            {"ending", EndingName(r.ending)},
            {"seconds", r.seconds},
            {"popup", r.popup},
            {"stars", r.stars},
            {"gold", r.gold},
            {"ruby", r.ruby},
            {"revived", r.revived},
            {"player",
             {{"hero", ToString(setup.player)},
              {"health", r.playerHealth},
              {"mana", r.playerMana},
              {"hitsTaken", r.player.hitsTaken},
              {"blocks", r.player.blocks},
              {"skills", r.playerSkills}}},
            {"opponent",
             {{"health", r.enemyHealth},
              {"mana", r.enemyMana},
              {"hitsTaken", r.enemy.hitsTaken},
              {"blocks", r.enemy.blocks},
              {"skills", r.enemySkills}}},
            {"projectiles", r.projectiles},
            {"longestProjectileSeconds", r.longestProjectile},
            {"hash", fmt::format("{:016x}", r.hash)},
            {"frames", r.frames},
            {"cpuSeconds", r.cpuSeconds}};
}

// Turns the sweep's texts into values, plays the sweep and returns the process's exit code. Every
// text is checked before RunSweep starts, so a misspelt name costs no playing time and gives 2. A
// report that cannot be written, or any failed match, gives 1.
int RunSweepCommand(SweepOptions options, std::uint64_t seed,
                    const std::vector<std::string>& heroes,
                    const std::vector<std::string>& difficulties,
                    const std::vector<std::string>& skills, const std::string& balanceDifficulty,
                    const std::string& balanceSkill) {
    options.firstSeed = seed;
    // With no heroes named the loop adds nothing, and the empty list is what RunSweep reads as all
    // of them. The difficulties below work the same way.
    for (const std::string& h : heroes) {
        const auto hero = ParseName<Hero>(h, HeroNames());
        if (!hero) {
            std::fprintf(stderr, "clashline-sim: unknown hero %s; heroes: %s\n", h.c_str(),
                         Names(HeroNames()).c_str());
            return 2;
        }
        options.heroes.push_back(*hero);
    }
    for (const std::string& d : difficulties) {
        const auto level = ParseName<VersusDifficult>(d, VersusDifficultNames());
        if (!level) {
            std::fprintf(stderr, "clashline-sim: unknown difficulty %s\n", d.c_str());
            return 2;
        }
        options.difficulties.push_back(*level);
    }
    // Unlike the other two lists, this one starts with default entries. Without the clear,
    // --sweep-bots 0.3 would measure three bots, 0.1, 0.6 and 0.3, instead of one.
    if (!skills.empty())
        options.botSkills.clear();
    for (const std::string& s : skills) {
        const auto skill = ParseSkill(s);
        if (!skill) {
            std::fprintf(stderr, "clashline-sim: --sweep-bots %s: expected 0 to 1\n", s.c_str());
            return 2;
        }
        options.botSkills.push_back(*skill);
    }
    const auto level = ParseName<VersusDifficult>(balanceDifficulty, VersusDifficultNames());
    const auto skill = ParseSkill(balanceSkill);
    if (!level || !skill) {
        std::fprintf(stderr, "clashline-sim: bad --balance-difficulty or --balance-bot\n");
        return 2;
    }
    options.balanceDifficulty = *level;
    options.balanceSkill = *skill;
    const SweepResult result = RunSweep(options, eng::Resources::DefaultRoot());
    // Printed before the files are written, so the figures of a long run still reach the console
    // when the output folder turns out to be unwritable.
    std::printf("%s", SweepMarkdown(result).c_str());
    std::string error;
    if (!WriteSweepReport(result, error)) {
        std::fprintf(stderr, "clashline-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("\nreport written to %s\n", options.outDir.string().c_str());
    // Failed matches count only after the report is out: the exit code is 1, yet the report that
    // lists them exists.
    return result.Failures() > 0 ? 1 : 0;
}

// A failure's cause on stderr even without --verbose (which already showed the whole log).
void PrintErrors(const eng::LogCapture& log, bool verbose) {
    if (verbose)
        return;
    for (const eng::LogEntry& e : log.Entries()) {
        if (e.level == eng::LogLevel::Error)
            std::fprintf(stderr, "error: %s\n", e.message.c_str());
    }
}

}  // namespace

// Reads the options, then either hands over to the sweep or plays the matches one after another in
// this process. Exit codes of its own are 0 when every match ran properly, 1 when some match
// failed and 2 when an option or the input script cannot be used; losing a match is not a failure.
int main(int argc, char** argv) {
    CLI::App app{"Clashline headless simulator: plays whole matches at full speed"};
    std::string mode = "versus", player = "Gomu", enemy = "Geta", difficulty = "Normal";
    std::vector<int> story;
    // Seed and skill are kept as text so that ParseSeed and ParseSkill decide what is valid and
    // the messages below can quote what was typed.
    std::string seedText = "1", botSkillText = "0.6";
    int matches = 1;
    std::string inputFile;
    bool json = false, verbose = false;
    std::string ads = "absent";
    app.add_option("--mode", mode, "versus, story or training")
        ->check(CLI::IsMember({"versus", "story", "training"}));
    app.add_option("--player", player, "The player's hero: " + Names(HeroNames()));
    app.add_option("--enemy", enemy, "The opponent's hero (versus)");
    app.add_option("--difficulty", difficulty, "Easy, Normal, Hard or Extreme (versus)");
    // expected(2) means the vector is either empty or holds two numbers, which the story[0] and
    // story[1] reads further down rely on.
    app.add_option("--story", story, "MAP LEVEL, both from 1 (sets --mode story)")->expected(2);
    app.add_option("--seed", seedText, "Random seed of the first match, 0 to 2^64-1");
    app.add_option("--matches", matches, "Matches to play, seeds counting up")
        ->check(CLI::Range(1, 100000));
    app.add_option("--bot-skill", botSkillText, "The player bot's skill, 0 (careless) to 1");
    app.add_option("--input", inputFile, "Drive the player with this input script instead");
    std::filesystem::path profileFolder;
    app.add_option("--profile", profileFolder,
                   "Keep a player profile in this folder (created if missing); without it each "
                   "match plays on a throwaway profile");
    app.add_option("--ads", ads,
                   "absent (no advertising service) or scripted (every video watched: rewards "
                   "double, a story player revives)")
        ->check(CLI::IsMember({"absent", "scripted"}));
    app.add_flag("--json", json, "One JSON object per match");
    bool sweep = false;
    SweepOptions sweepOptions;
    std::vector<std::string> sweepHeroes, sweepDifficulties, sweepSkills;
    std::string balanceDifficulty = "Hard", balanceSkill = "0.6";
    app.add_flag("--sweep", sweep,
                 "Balance report: every hero against every hero at every difficulty over "
                 "--seeds seeds from --seed, for each --sweep-bot; fails on any failed match");
    // Bound straight to the field, so the default stays the one SweepOptions declares.
    app.add_option("--seeds", sweepOptions.seeds, "Sweep: matches per pair, difficulty and bot")
        ->check(CLI::Range(1, 10000));
    // A sweep is many independent matches: by default one worker per core.
    sweepOptions.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // hardware_concurrency may return 0 when the core count is unknown, hence the floor of 1 in
    // the default above.
    app.add_option("--workers", sweepOptions.workers,
                   "Sweep: worker processes (default: one per core)")
        ->check(CLI::Range(1, 256));
    app.add_option("--sweep-heroes", sweepHeroes, "Sweep: these heroes only");
    app.add_option("--sweep-difficulties", sweepDifficulties, "Sweep: these difficulties only");
    app.add_option("--sweep-bots", sweepSkills, "Sweep: the bot skills (default 0.1 0.6)");
    app.add_option("--balance-difficulty", balanceDifficulty,
                   "Sweep: where the hero and pair tables are taken (default Hard)");
    app.add_option("--balance-bot", balanceSkill, "Sweep: the bot of those tables (default 0.6)");
    app.add_option("--out", sweepOptions.outDir, "Sweep: the report's folder (default sweep)");
    app.add_flag("--verbose", verbose, "Show the game's log");
    // The macro returns from main on --help or a bad argument. The options write into the local
    // variables by reference, so none of them holds its final value before this line.
    CLI11_PARSE(app, argc, argv);

    eng::Log::SetConsoleEnabled(verbose);
    const auto parsedSeed = ParseSeed(seedText);
    const auto botSkill = ParseSkill(botSkillText);
    // Reports the first problem only, the seed before the skill. An empty text means both were
    // parsed, which is the precondition for dereferencing parsedSeed here and botSkill in the
    // match loop.
    const std::string problem =
        !parsedSeed ? "--seed " + seedText + ": expected a whole number from 0 to 2^64-1"
        : !botSkill ? "--bot-skill " + botSkillText + ": expected a number from 0 to 1"
                    : std::string();
    if (!problem.empty()) {
        std::fprintf(stderr, "clashline-sim: %s\n", problem.c_str());
        return 2;
    }
    const std::uint64_t seed = *parsedSeed;
    // The sweep branches off before the profile and match setup, so --profile, --input, --ads and
    // --matches have no effect on it.
    if (sweep)
        return RunSweepCommand(sweepOptions, seed, sweepHeroes, sweepDifficulties, sweepSkills,
                               balanceDifficulty, balanceSkill);
    // An empty path stands for a throwaway profile per match. With --profile, all matches of the
    // run are given the same file.
    std::filesystem::path profileFile;
    if (!profileFolder.empty()) {
        if (const auto folderProblem = eng::PrepareProfileFolder(profileFolder)) {
            std::fprintf(stderr, "clashline-sim: --profile: %s\n", folderProblem->c_str());
            return 2;
        }
        profileFile = eng::ProfileFileIn(profileFolder);
    }
    MatchSetup setup;
    const auto p = ParseName<Hero>(player, HeroNames());
    const auto e = ParseName<Hero>(enemy, HeroNames());
    const auto d = ParseName<VersusDifficult>(difficulty, VersusDifficultNames());
    // All three names are checked whatever the mode, so a misspelt --enemy stops a story run as
    // well. The message names the first bad one, in the order player, opponent, difficulty.
    if (!p || !e || !d) {
        std::fprintf(stderr, "unknown %s; heroes: %s; difficulties: %s\n",
                     !p   ? "player hero"
                     : !e ? "opponent hero"
                          : "difficulty",
                     Names(HeroNames()).c_str(), Names(VersusDifficultNames()).c_str());
        return 2;
    }
    setup.player = *p;
    setup.enemy = *e;
    setup.difficulty = *d;
    // IsMember has already limited the text to three values, so the last branch can only be
    // versus.
    setup.mode = mode == "story"      ? MatchSetup::Mode::Story
                 : mode == "training" ? MatchSetup::Mode::Training
                                      : MatchSetup::Mode::Versus;
    setup.ads = ads == "scripted" ? MatchSetup::Ads::Scripted : MatchSetup::Ads::Absent;
    // Comes after the mode is set so that --story wins: --mode training --story 2 3 plays map 2,
    // level 3 as a story match.
    if (!story.empty()) {
        setup.mode = MatchSetup::Mode::Story;
        setup.storyMap = story[0];
        setup.storyLevel = story[1];
    }

    int wins = 0, failures = 0;
    double cpu = 0, gameSeconds = 0;
    for (int i = 0; i < matches; ++i) {
        // With --seed 5 --matches 3 the seeds are 5, 6 and 7. The sum is unsigned, so counting
        // past 2^64-1 goes on from 0.
        setup.seed = seed + static_cast<std::uint64_t>(i);
        // A new driver is made for each match, so none begins with what the previous one had
        // reached; an input script is therefore loaded again every time.
        std::unique_ptr<PlayerDriver> driver;
        if (!inputFile.empty()) {
            // Captures the log of the load alone, so PrintErrors can show why it failed. It ends
            // with this block, before matchLog begins.
            const eng::LogCapture loading;
            driver = InputScript::Load(inputFile);
            if (!driver) {
                PrintErrors(loading, verbose);
                return 2;
            }
        } else {
            // The bot's seed is derived from the match's, so each match of a run gets its own.
            driver = std::make_unique<PlayerBot>(PlayerBot::SeedFor(setup.seed), *botSkill);
        }
        // Has to exist before RunMatch for the match's errors to be in it; being local to the
        // loop, it holds one match's entries at a time.
        const eng::LogCapture matchLog;
        const MatchResult r = RunMatch(setup, *driver, eng::Resources::DefaultRoot(), profileFile);
        if (!r.ok)
            PrintErrors(matchLog, verbose);
        wins += r.playerWon;
        failures += !r.ok;
        cpu += r.cpuSeconds;
        // Counts 60 frames to the second: 5400 frames add 90 seconds of game.
        gameSeconds += r.frames / 60.0;
        // dump() without an indent keeps each object on one line, so the output can be read line
        // by line. The closing summary is left out with --json for the same reason.
        if (json) {
            std::printf("%s\n", ToJson(setup, r).dump().c_str());
        } else if (!r.ok) {
            // The cast matches %llu on platforms where uint64_t is unsigned long.
            std::printf("match %d (seed %llu): FAILED: %s\n", i + 1,
                        static_cast<unsigned long long>(setup.seed), r.error.c_str());
        } else {
            std::printf(
                "match %d (seed %llu): %s by %s after %.1f s | player %d hp %d mp, took %d "
                "hits, blocked %d | opponent %d hp %d mp, took %d hits, blocked %d | %s, %d "
                "star(s), %d gold, %d ruby | hash %016llx\n",
                i + 1, static_cast<unsigned long long>(setup.seed),
                r.ending == GameUIController::Ending::None ? "no result"
                : r.playerWon                              ? "player wins"
                                                           : "opponent wins",
                EndingName(r.ending), r.seconds, r.playerHealth, r.playerMana, r.player.hitsTaken,
                r.player.blocks, r.enemyHealth, r.enemyMana, r.enemy.hitsTaken, r.enemy.blocks,
                r.popup.empty() ? "no popup" : r.popup.c_str(), r.stars, r.gold, r.ruby,
                static_cast<unsigned long long>(r.hash));
        }
    }
    // The speed is game time over CPU time: 600 s of game in 2 s of CPU prints 300x. No measured
    // CPU time prints 0x instead of dividing by zero.
    if (!json) {
        std::printf(
            "%d match(es): player won %d, %d failed; %.1f s of game in %.3f s of CPU (%.0fx "
            "real time)\n",
            matches, wins, failures, gameSeconds, cpu, cpu > 0 ? gameSeconds / cpu : 0.0);
    }
    return failures ? 1 : 0;
}
