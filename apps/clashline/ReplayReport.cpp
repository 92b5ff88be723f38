/*
 * Loads a saved match, plays it through PlayReplay and reports the outcome. Each failure prints
 * its reason to stderr and returns at once, so the report is written only for a playback that
 * succeeded. Its lines are gathered in one string and put out in a single call, and the exit code
 * then follows out.identical.
 */
#include "ReplayReport.h"

#include <cstdio>
#include <string>

#include <fmt/format.h>

#include "ReplayMatch.h"
#include "platform/resources/Resources.h"

namespace {

const char* EndingText(const ReplayOutcome& o) {
    if (!o.ended)
        return "left before its end";
    switch (o.result.ending) {
        case ReplayResult::Ending::Knockout:
            return "knockout";
        case ReplayResult::Ending::TimeUp:
            return "time up";
        case ReplayResult::Ending::Left:
            break;
    }
    return "left before its end";
}

}  // namespace

int ReportReplay(const std::filesystem::path& file) {
    std::string error;
    const std::optional<Replay> replay = Replay::Load(file.string(), error);
    if (!replay) {
        std::fprintf(stderr, "clashline: --replay %s\n", error.c_str());
        return 2;
    }
    const ReplayOutcome out = PlayReplay(*replay, eng::Resources::DefaultRoot());
    if (!out.ok) {
        std::fprintf(stderr, "clashline: --replay %s: %s\n", file.string().c_str(),
                     out.error.c_str());
        // With 0 steps nothing was played and the file counts as refused (2); a failure after,
        // say, 40 steps is a failed playback (1).
        return out.steps == 0 ? 2 : 1;
    }
    std::string lines = fmt::format("replay {}: {}\n", file.string(), DescribeSetup(replay->setup));
    // Sixty steps make a second: 5430 steps print as "90.5 s".
    lines +=
        fmt::format("steps {} ({:.1f} s), {}, {}\n", out.steps, out.steps / 60.0, EndingText(out),
                    out.result.playerWon ? "the player won" : "the player did not win");
    if (replay->setup.mode == GamePlayMode::Survival)
        lines += fmt::format("survival stage {}, score {}\n", out.result.survivalStage,
                             out.result.score);
    lines += fmt::format("match log hash {:016x}\n", out.hash);
    lines += fmt::format("identical to the recording: {}\n", out.identical ? "yes" : "no");
    std::fputs(lines.c_str(), stdout);
    return out.identical ? 0 : 1;
}
