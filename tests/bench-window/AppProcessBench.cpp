// The game as a process of its own: the time from its start to its first presented frame, and
// its peak resident memory over a fight. The headless screenshot run stands in for the window.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct ChildRun {
    bool ok = false;
    double wallMs = 0;
    double firstFrameMs = -1;  // fork to the app's first-frame log line; -1: never seen
    long peakRssKb = 0;
    std::string output;
};

constexpr std::string_view kFirstFrameLine = "first frame presented";

// Runs the game with `args`, headless, and waits for it.
ChildRun RunGame(const std::vector<std::string>& args) {
    ChildRun run;
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        dup2(pipeFd[1], 2);
        close(pipeFd[0]);
        // The app picks its own headless video driver (dummy, which loads no GL stack).
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        std::string binary = CLASHLINE_APP_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFd[0], buffer, sizeof buffer)) > 0;) {
        run.output.append(buffer, static_cast<std::size_t>(n));
        if (run.firstFrameMs < 0 && run.output.find(kFirstFrameLine) != std::string::npos)
            run.firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
    }
    close(pipeFd[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakRssKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

std::string Shot() {
    return (std::filesystem::temp_directory_path() / "clashline-bench-shot.png").string();
}

// Process start (fork) to the first presented frame, as the app's log line arrives; beside it the
// app's own figure from its first line, and the whole run to exit (the PNG written, everything
// torn down). Target: the first frame under 50 ms.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!std::filesystem::exists(CLASHLINE_APP_BINARY)) {
        state.SkipWithError("build the clashline target first");
        return;
    }
    double inApp = 0, toExit = 0;
    for (auto _ : state) {
        const ChildRun run =
            RunGame({"--screenshot", Shot(), "--frames", "1", "--size", "1280x720", "--verbose"});
        if (!run.ok) {
            state.SkipWithError(("the game failed: " + run.output).c_str());
            return;
        }
        if (run.firstFrameMs < 0) {
            state.SkipWithError("the game logged no first frame");
            return;
        }
        state.SetIterationTime(run.firstFrameMs / 1000.0);
        toExit += run.wallMs;
        std::smatch m;
        static const std::regex kLine(std::string(kFirstFrameLine) + R"( ([0-9.]+) ms)");
        if (std::regex_search(run.output, m, kLine))
            inApp += std::stod(m[1].str());
    }
    state.counters["main_to_first_frame_ms"] =
        benchmark::Counter(inApp, benchmark::Counter::kAvgIterations);
    state.counters["start_to_exit_ms"] =
        benchmark::Counter(toExit, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A 20-second fight (1200 frames, each drawn) played by the bot on both sides. Target: under
// 80 MB resident at the peak.
void BM_FightPeakMemory(benchmark::State& state) {
    if (!std::filesystem::exists(CLASHLINE_APP_BINARY)) {
        state.SkipWithError("build the clashline target first");
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const ChildRun run = RunGame({"--screenshot", Shot(), "--frames", "1200", "--bot", "0.7",
                                      "--fight", "Cyras", "--vs", "Fize", "--seed", "3"});
        if (!run.ok) {
            state.SkipWithError(("the game failed: " + run.output).c_str());
            return;
        }
        state.SetIterationTime(run.wallMs / 1000.0);
        peak = std::max(peak, run.peakRssKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_FightPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
