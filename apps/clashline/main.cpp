// clashline: the game in a window, from the start-up scene (the tutorial on the first play, then
// the home screen). `--fight Gomu --vs Kell --difficulty Hard`, `--story 1 3` and `--training`
// go straight into a match; `--script FILE` drives a session by element name; with
// `--screenshot FILE --frames N` it renders headless and writes a PNG instead.
#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AppOptions.h"
#include "AppServices.h"
#include "GameApp.h"
#include "OptionValues.h"
#include "ReplayReport.h"
#include "platform/log/Log.h"
#include "platform/services/TcpReachability.h"

// Reads the command line into AppOptions, checks it, and hands over to ReportReplay or GameApp,
// whose result becomes the exit code. Values that need a parser of their own go into local strings
// first and reach `options` once they have all parsed. A value refused in this function ends the
// run with 2, before the app is constructed.
int main(int argc, char** argv) {
    // Taken before anything else, so time measured from it includes reading the command line.
    const auto startedAt = std::chrono::steady_clock::now();
    CLI::App cli{"Clashline: a one-on-one fighting game"};
    std::string player = "Gomu", enemy = "Geta", difficulty = "Normal", size = "1280x720";
    std::vector<int> story;
    bool training = false, noVsync = false;
    AppOptions options;
    options.startedAt = startedAt;
    // Kept as text so that empty can mean "not given" and a bad value gets its own message below.
    std::string seed, botSkill;
    auto* fightOpt = cli.add_option("--fight", player, "Your hero: " + HeroNameList());
    auto* vsOpt = cli.add_option("--vs", enemy, "The opponent's hero (versus)");
    auto* difficultyOpt =
        cli.add_option("--difficulty", difficulty, "Easy, Normal, Hard or Extreme (versus)");
    // CLI11 insists on two numbers here, so `story` ends up either empty or with exactly two
    // entries, which the indexing further down relies on.
    auto* storyOpt =
        cli.add_option("--story", story, "Play story MAP LEVEL, both counted from 1")->expected(2);
    auto* trainingOpt =
        cli.add_flag("--training", training, "Training: no clock, no knockout")->excludes(storyOpt);
    cli.add_option("--seed", seed, "Random seed of the match, 0 to 2^64-1");
    cli.add_option(
        "--size", size,
        fmt::format("Window (or screenshot) size, WIDTHxHEIGHT, 16 to {} a side", kMaxWindowSide));
    cli.add_flag("--fullscreen", options.fullscreen, "Start in fullscreen (F11 or Alt+Enter)");
    cli.add_flag("--no-vsync", noVsync, "Present without waiting for the display");
    cli.add_option("--screenshot", options.screenshot,
                   "Render headless and write this PNG after --frames frames");
    auto* framesOpt =
        cli.add_option("--frames", options.frames,
                       "Simulation frames before the screenshot (a --replay: to its end)")
            ->check(CLI::Range(0, 1000000));
    auto* inputOpt =
        cli.add_option("--input", options.inputScript, "Replay this input script as the player");
    cli.add_option("--bindings", options.bindings, "Key and controller bindings file");
    std::filesystem::path profileFolder;
    cli.add_option("--profile", profileFolder,
                   "Keep the player's profile in this folder (created if missing) instead of "
                   "the user's data folder");
    auto* botOpt =
        cli.add_option("--bot", botSkill, "Let the simulator's bot play your side, skill 0 to 1");
    // Filled by --headless, which serves --replay as well as --script; after parsing it is split
    // into one option field for each.
    bool headlessScript = false;
    auto* scriptOpt = cli.add_option("--script", options.sessionScript,
                                     "Drive a whole session with this script (see the README)");
    auto* replayOpt = cli.add_option(
        "--replay", options.replay,
        "Play back a saved match (the profile's replays/ folder keeps the last ones)");
    auto* headlessOpt = cli.add_flag("--headless", headlessScript,
                                     "Run the --script without a window; with --replay, play it "
                                     "to its end and report how it ended");
    cli.add_option("--shots", options.shots, "Folder of the --script's screenshots")
        ->needs(scriptOpt);
    // These options name a match or who plays it, so CLI11 refuses them beside a script or a
    // replay. --seed is not in the list and may go with either.
    for (auto* matchOpt :
         {fightOpt, vsOpt, difficultyOpt, storyOpt, trainingOpt, inputOpt, botOpt}) {
        scriptOpt->excludes(matchOpt);
        replayOpt->excludes(matchOpt);
    }
    replayOpt->excludes(scriptOpt);
    cli.add_option("--server", options.gameServer,
                   "The game server HOST:PORT for this run, over the settings' one; a headless "
                   "--script then plays online against it");
    cli.add_flag("--verbose", options.verbose, "Show the game's whole log");
    cli.add_option("--ad-demo", options.adDemo,
                   "Start an ad flow once the match runs: rewarded, interstitial or banner "
                   "(also F7 and F8 in the window)")
        ->check(CLI::IsMember({"rewarded", "interstitial", "banner"}));
    // Returns from main after --help or a parse error, so the code below sees only a command line
    // that CLI11 accepted.
    CLI11_PARSE(cli, argc, argv);
    if (headlessOpt->count() > 0 && scriptOpt->count() == 0 && replayOpt->count() == 0) {
        std::fprintf(stderr, "clashline: --headless runs a --script or a --replay\n");
        return 2;
    }

    // The defaults go through the same parsers as typed values. When several are bad, the message
    // names only the first: your hero, then the opponent, then the difficulty.
    const auto p = ParseHero(player), e = ParseHero(enemy);
    const auto d = ParseDifficulty(difficulty);
    const auto s = ParseWindowSize(size);
    if (!p || !e || !d) {
        std::fprintf(stderr, "unknown %s; heroes: %s; difficulties: Easy, Normal, Hard, Extreme\n",
                     !p   ? "hero for --fight"
                     : !e ? "hero for --vs"
                          : "difficulty",
                     HeroNameList().c_str());
        return 2;
    }
    const auto refuse = [](const std::string& why) {
        std::fprintf(stderr, "clashline: %s\n", why.c_str());
        return 2;
    };
    if (!s) {
        return refuse(
            fmt::format("--size {}: expected WIDTHxHEIGHT, 16 to {} a side", size, kMaxWindowSide));
    }
    // Without --seed the default of MatchSetup is wrapped as if it had been parsed, so an empty
    // result can only mean a bad number.
    const auto parsedSeed = seed.empty() ? std::optional(MatchSetup{}.seed) : ParseSeed(seed);
    if (!parsedSeed)
        return refuse("--seed " + seed + ": expected a whole number from 0 to 2^64-1");
    // Here an empty result may mean no bot or a bad number, so the check below looks at the text
    // as well.
    const auto parsedSkill = botSkill.empty() ? std::optional<float>() : ParseSkill(botSkill);
    if (!botSkill.empty() && !parsedSkill)
        return refuse("--bot " + botSkill + ": expected a number from 0 to 1");
    options.match.player = *p;
    options.match.enemy = *e;
    options.match.difficulty = *d;
    options.size = *s;
    options.vsync = !noVsync;
    options.match.seed = *parsedSeed;
    options.botSkill = parsedSkill;
    options.headlessScript = headlessScript && !options.sessionScript.empty();
    // -1 marks a replay played to its end. --frames accepts 0 to 1000000, so it cannot be typed:
    // `--replay F` gives -1, `--replay F --frames 300` keeps 300.
    if (!options.replay.empty() && framesOpt->count() == 0)
        options.frames = -1;
    // With --screenshot a headless replay is not merely reported: this stays false and the run
    // goes on to GameApp.
    options.headlessReplay =
        headlessScript && !options.replay.empty() && options.screenshot.empty();
    // No match named: the game from its start-up scene.
    options.startUp = options.replay.empty();
    // What counts is whether an option was given, not its value: `--fight Gomu` repeats the
    // default and still leaves the start-up scene out, while --seed alone keeps it.
    for (const auto* matchOpt :
         {fightOpt, vsOpt, difficultyOpt, storyOpt, trainingOpt, inputOpt, botOpt}) {
        if (matchOpt->count() > 0)
            options.startUp = false;
    }
    // --training excludes --story, so at most one branch applies; with neither, the mode stays as
    // MatchSetup sets it.
    if (!story.empty()) {
        options.match.mode = MatchSetup::Mode::Story;
        options.match.storyMap = story[0];
        options.match.storyLevel = story[1];
    } else if (training) {
        options.match.mode = MatchSetup::Mode::Training;
    }

    if (!options.gameServer.empty() && !eng::ServerAddress::Parse(options.gameServer))
        return refuse("--server " + options.gameServer + ": expected HOST:PORT, port 1 to 65535");
    // Judges the options as a whole, so it has to come after the fields above are filled in.
    if (const std::string problem = OptionsProblem(options); !problem.empty())
        return refuse(problem);

    eng::Log::SetConsoleEnabled(true);
    eng::Log::SetLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Warning);
    std::string profileError;
    // Chosen ahead of the replay branch, so an unusable --profile also refuses a run that would
    // only report on a replay.
    const auto profileFile = ChooseProfileFile(profileFolder, options.Headless(), profileError);
    if (!profileFile)
        return refuse("--profile " + profileFolder.string() + ": " + profileError);
    options.profileFile = *profileFile;
    if (options.headlessReplay)
        return ReportReplay(options.replay);
    GameApp app(std::move(options));
    return app.Run();
}
