/*
 * Plays bot matches over a grid of difficulties, bot skills, hero pairs and seeds, and reports on
 * the balance they show. RunSweep lists the jobs, forks workers that play them and send one text
 * line per match through a pipe, and merges the lines back into the list by job index. Tables then
 * sums the played matches into rates, from which SweepMarkdown builds the report with its targets.
 * WriteSweepReport saves that text, a CSV of raw counts and a heat map. A match refers to its
 * difficulty, skill and heroes by position in the options' lists, so those lists must stay as they
 * were during the run.
 */
#include "Sweep.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <new>
#include <sstream>

#include <fmt/format.h>

#include "HeatMap.h"
#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "platform/log/Log.h"

namespace {

// A win rate and its 95 % margin (normal approximation), both in percent.
struct Rate {
    // Doubles, because SeatBalanced can produce a fractional number of wins.
    double wins = 0, games = 0;
    double Percent() const { return games > 0 ? 100 * wins / games : 0; }
    double Margin() const {
        if (games <= 0)
            return 0;
        const double p = wins / games;
        // 1.96 standard errors, times 100 for percent. With 60 wins in 100 games p is 0.6, the
        // standard error 0.049 and the margin 9.6 points. At 0 or 100 % wins the margin comes out
        // as 0.
        return 196 * std::sqrt(p * (1 - p) / games);
    }
    void Add(bool won) {
        wins += won;
        games += 1;
    }
    std::string Text() const { return fmt::format("{:.1f} ± {:.1f}", Percent(), Margin()); }
};

// Two seats weighed alike: the mean of the two rates, with the margin of the pooled count.
Rate SeatBalanced(const Rate& asPlayer, const Rate& asOpponent) {
    Rate r;
    r.games = asPlayer.games + asOpponent.games;
    // With 8 wins of 10 in one seat and 20 of 40 in the other, the rates are 80 and 50 %, so the
    // result is 65 % over 50 games, stored as 32.5 wins. Plain pooling would give 56 % and favour
    // the seat with more games.
    r.wins = r.games > 0 ? (asPlayer.Percent() + asOpponent.Percent()) / 200 * r.games : 0;
    return r;
}

// Interpolates linearly between the two nearest sorted values; q must lie between 0 and 1. For 10,
// 20, 30, 40 and q = 0.25 the position is 0.75, which gives 17.5. The vector is taken by value
// because it gets sorted.
double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(at);
    // At q = 1 the lower index is already the last one, so the upper index is held there instead
    // of running past the end.
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// The counts of one difficulty and bot skill: [player][enemy] as the player bot saw them.
struct Table {
    std::vector<std::vector<Rate>> cell;
    std::vector<double> seconds;
    int knockouts = 0, timeUps = 0;
    Rate overall;
};

// Holds a reference to the result's options, so it must not outlive the SweepResult it was built
// from.
struct Tables {
    const SweepOptions& options;
    std::vector<std::vector<Table>> at;  // [difficulty][skill]

    explicit Tables(const SweepResult& r) : options(r.options) {
        const std::size_t n = options.heroes.size();
        at.assign(options.difficulties.size(), std::vector<Table>(options.botSkills.size()));
        for (auto& row : at) {
            // Each cell is created up front, so a pair with no played match reads as zero games.
            for (Table& t : row)
                t.cell.assign(n, std::vector<Rate>(n));
        }
        for (const SweepMatch& m : r.matches) {
            // Failed matches enter no rate, length or ending count; the report and the CSV count
            // them separately.
            if (!m.ok)
                continue;
            Table& t =
                at[static_cast<std::size_t>(m.difficulty)][static_cast<std::size_t>(m.skill)];
            t.cell[static_cast<std::size_t>(m.player)][static_cast<std::size_t>(m.enemy)].Add(
                m.playerWon);
            t.seconds.push_back(m.seconds);
            (m.knockout ? t.knockouts : t.timeUps) += 1;
            t.overall.Add(m.playerWon);
        }
    }

    // Hero h over both seats at one difficulty and skill.
    Rate Hero(std::size_t d, std::size_t s, std::size_t h) const {
        // The hero's row holds its games as the player's bot. Its column holds the games against
        // it, where its wins are the ones the player's bot lost. A mirror match lands in both: 6
        // wins of 10 there add 6 of 10 to one seat and 4 of 10 to the other.
        const Table& t = at[d][s];
        Rate asPlayer, asOpponent;
        for (std::size_t o = 0; o < t.cell.size(); ++o) {
            asPlayer.wins += t.cell[h][o].wins;
            asPlayer.games += t.cell[h][o].games;
            asOpponent.wins += t.cell[o][h].games - t.cell[o][h].wins;
            asOpponent.games += t.cell[o][h].games;
        }
        return SeatBalanced(asPlayer, asOpponent);
    }
    // Hero a against hero b, both seats.
    Rate Pair(std::size_t d, std::size_t s, std::size_t a, std::size_t b) const {
        // Once both cells have games, Pair(a, b) and Pair(b, a) add up to 100 %, and a hero
        // against itself comes out at 50 % whatever the bot did.
        const Table& t = at[d][s];
        Rate asOpponent;
        asOpponent.games = t.cell[b][a].games;
        asOpponent.wins = t.cell[b][a].games - t.cell[b][a].wins;
        return SeatBalanced(t.cell[a][b], asOpponent);
    }
    // Gives the list's size when the difficulty was not swept, so callers must compare the index
    // with the size before using it.
    std::size_t Index(VersusDifficult d) const {
        const auto& ds = options.difficulties;
        return static_cast<std::size_t>(std::find(ds.begin(), ds.end(), d) - ds.begin());
    }
    // Compares floats exactly: a skill is found when it is the very value in the list, not one
    // close to it. Not found gives the list's size.
    std::size_t SkillIndex(float skill) const {
        const auto& ss = options.botSkills;
        return static_cast<std::size_t>(std::find(ss.begin(), ss.end(), skill) - ss.begin());
    }
};

std::string Check(bool ok) {
    return ok ? "yes" : "**no**";
}

// The workers' shared count of jobs handed out: a free worker takes the next job, so one that
// runs slowly (long matches, or a core another process holds) leaves no others idle at the end.
class JobCounter {
public:
    JobCounter() {
        // A shared anonymous mapping stays common to parent and children after fork, where
        // ordinary memory would give each worker its own counter. The object must therefore be
        // made before the first fork.
        void* shared = mmap(nullptr, sizeof(std::atomic<std::size_t>), PROT_READ | PROT_WRITE,
                            MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED)
            next_ = new (shared) std::atomic<std::size_t>(0);
    }
    ~JobCounter() {
        if (next_)
            munmap(next_, sizeof *next_);
    }
    // A copy would unmap the same memory a second time.
    JobCounter(const JobCounter&) = delete;
    JobCounter& operator=(const JobCounter&) = delete;
    // Null when no shared memory could be had: the workers then take fixed slices.
    std::atomic<std::size_t>* Get() const { return next_; }

private:
    std::atomic<std::size_t>* next_ = nullptr;
};

// The jobs from `next` as they are handed out, or without one every `workers`-th from `worker`.
std::vector<SweepMatch> PlaySlice(const std::vector<SweepMatch>& jobs, std::size_t worker,
                                  std::size_t workers, std::atomic<std::size_t>* next,
                                  const SweepOptions& o, const std::filesystem::path& assetRoot,
                                  std::FILE* out) {
    std::vector<SweepMatch> done;
    // fetch_add hands each index to one worker. Counting past the end does no harm, as the loop
    // stops there. Without a counter, worker 1 of 4 plays jobs 1, 5, 9 and so on.
    const auto first = [&] { return next ? next->fetch_add(1) : worker; };
    const auto after = [&](std::size_t i) { return next ? next->fetch_add(1) : i + workers; };
    for (std::size_t i = first(); i < jobs.size(); i = after(i)) {
        SweepMatch m = jobs[i];
        MatchSetup setup;
        setup.player = o.heroes[static_cast<std::size_t>(m.player)];
        setup.enemy = o.heroes[static_cast<std::size_t>(m.enemy)];
        setup.difficulty = o.difficulties[static_cast<std::size_t>(m.difficulty)];
        setup.seed = m.seed;
        // The bot's seed is derived from the job's own, not from the worker or the order of play,
        // so it is the same however the jobs are shared out.
        PlayerBot bot(PlayerBot::SeedFor(m.seed), o.botSkills[static_cast<std::size_t>(m.skill)]);
        const MatchResult r = RunMatch(setup, bot, assetRoot);
        m.ok = r.ok;
        m.playerWon = r.playerWon;
        m.knockout = r.ending == GameUIController::Ending::Knockout;
        m.seconds = r.seconds;
        m.error = r.error;
        // One line is one match on the pipe, so a line break inside the message would cut the
        // record in two.
        std::replace(m.error.begin(), m.error.end(), '\n', ' ');
        if (out) {
            // The job index leads, since lines from different workers arrive in no fixed order.
            // The message comes last because it may contain spaces. The parser in RunSweep must
            // match this layout.
            std::fprintf(out, "%zu %d %d %d %.4f %s\n", i, m.ok, m.playerWon, m.knockout, m.seconds,
                         m.error.c_str());
        } else {
            done.push_back(m);
        }
    }
    return done;
}

}  // namespace

int SweepResult::Failures() const {
    return static_cast<int>(
        std::count_if(matches.begin(), matches.end(), [](const SweepMatch& m) { return !m.ok; }));
}

namespace {

// User and system time together.
double CpuSeconds(const rusage& u) {
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

}  // namespace

SweepResult RunSweep(SweepOptions o, const std::filesystem::path& assetRoot) {
    // An empty hero or difficulty list stands for all of them. They are filled in before the
    // options are copied into the result, so the report sees the lists that were really used.
    if (o.heroes.empty())
        o.heroes.assign(AllHeroes().begin(), AllHeroes().end());
    if (o.difficulties.empty()) {
        for (const auto& n : VersusDifficultNames())
            o.difficulties.push_back(n.value);
    }
    o.workers = std::max(1, o.workers);
    SweepResult result;
    result.options = o;
    // An alias, not a copy: the job list becomes the result as the outcomes are written into it.
    std::vector<SweepMatch>& jobs = result.matches;
    for (std::size_t d = 0; d < o.difficulties.size(); ++d) {
        for (std::size_t s = 0; s < o.botSkills.size(); ++s) {
            for (std::size_t p = 0; p < o.heroes.size(); ++p) {
                for (std::size_t e = 0; e < o.heroes.size(); ++e) {
                    // Each pairing plays the same run of seeds, so pairings are compared on equal
                    // terms. Two difficulties, one skill, three heroes and 10 seeds make 2 x 1 x 9
                    // x 10 = 180 jobs.
                    for (int k = 0; k < o.seeds; ++k) {
                        SweepMatch m;
                        m.difficulty = static_cast<int>(d);
                        m.skill = static_cast<int>(s);
                        m.player = static_cast<int>(p);
                        m.enemy = static_cast<int>(e);
                        m.seed = o.firstSeed + static_cast<std::uint64_t>(k);
                        // Stands until the job's line arrives, so a match lost with its worker
                        // shows up with this reason.
                        m.error = "not played (its worker failed)";
                        jobs.push_back(m);
                    }
                }
            }
        }
    }
    const auto start = std::chrono::steady_clock::now();
    // More workers than jobs would have nothing to do; with no jobs none are started.
    const std::size_t workers = std::min(static_cast<std::size_t>(o.workers), jobs.size());
    // Processes, not threads: a match runs on the game's single-threaded statics.
    struct Worker {
        pid_t pid;
        int fd;
        std::string pending;  // the part of a line not yet ended
    };
    std::vector<Worker> running;
    const JobCounter counter;
    for (std::size_t w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            eng::Log::Error("sweep: no pipe for worker {}", w);
            continue;
        }
        // Output still buffered here would be copied into the child and could be written twice.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            std::FILE* out = fdopen(fds[1], "w");
            PlaySlice(jobs, w, workers, counter.Get(), o, assetRoot, out);
            // Closing flushes the last results into the pipe, which _exit would drop. _exit then
            // leaves without running the exit handlers and static destructors inherited from the
            // parent.
            std::fclose(out);
            _exit(0);
        }
        // The parent must give up its copy of the write end, or the pipe would never report its
        // end after the worker exits.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            eng::Log::Error("sweep: worker {} could not start", w);
            continue;
        }
        running.push_back({pid, fds[0], {}});
    }
    if (running.empty()) {
        // No processes to be had: play everything here.
        rusage before{}, after{};
        // Usage is counted from process start, so the difference leaves out what was spent before
        // the sweep.
        getrusage(RUSAGE_SELF, &before);
        // As worker 0 of 1 without a counter it plays the jobs in list order, so the returned list
        // can replace the old one directly.
        jobs = PlaySlice(jobs, 0, 1, nullptr, o, assetRoot, nullptr);
        getrusage(RUSAGE_SELF, &after);
        result.cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
    }
    const auto take = [&jobs](const std::string& line) {
        std::size_t index = 0;
        int ok = 0, won = 0, ko = 0, used = 0;
        double seconds = 0;
        // %n stores how many characters were read and does not count as a field, so five is a full
        // match. For "17 1 0 1 42.5000 no fight" it stores 17 and the rest, "no fight", is the
        // message. A line cut off before its fifth field is dropped, and its job keeps the text it
        // was given at the start.
        if (std::sscanf(line.c_str(), "%zu %d %d %d %lf %n", &index, &ok, &won, &ko, &seconds,
                        &used) < 5 ||
            index >= jobs.size())
            return;
        SweepMatch& m = jobs[index];
        m.ok = ok != 0;
        m.playerWon = won != 0;
        m.knockout = ko != 0;
        m.seconds = seconds;
        std::string error = line.substr(static_cast<std::size_t>(used));
        while (!error.empty() && error.back() == ' ')
            error.pop_back();
        m.error = error;
    };
    // Every pipe is drained as it fills: a worker whose pipe is full waits, so reading them one
    // after another would leave all but one worker idle once the first pipe buffers fill.
    std::vector<pollfd> pipes;
    for (const Worker& w : running)
        pipes.push_back({w.fd, POLLIN, 0});
    std::size_t left = pipes.size();
    char chunk[65536];
    while (left > 0) {
        if (poll(pipes.data(), pipes.size(), -1) < 0) {
            // A signal interrupted the wait; nothing is lost by waiting again.
            if (errno == EINTR)
                continue;
            eng::Log::Error("sweep: waiting for the workers failed");
            break;
        }
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            // Closed pipes have their fd set to -1, which poll skips. Any event leads to a read,
            // since a hang-up with no data must be read to see the end of the pipe.
            if (pipes[i].fd < 0 || pipes[i].revents == 0)
                continue;
            const ssize_t n = read(pipes[i].fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            std::string& pending = running[i].pending;
            // End of the pipe or a read error: a last line without its line break is still offered
            // to the parser, then the pipe is retired. The outer loop ends when none are left.
            if (n <= 0) {
                if (!pending.empty())
                    take(pending);
                close(pipes[i].fd);
                pipes[i].fd = -1;
                --left;
                continue;
            }
            pending.append(chunk, static_cast<std::size_t>(n));
            // A read can stop in the middle of a line. Whole lines are taken and the tail is kept,
            // so after "...\n18 1 0" the piece "18 1 0" waits for the next chunk.
            std::size_t from = 0;
            for (std::size_t end; (end = pending.find('\n', from)) != std::string::npos;
                 from = end + 1)
                take(pending.substr(from, end - from));
            pending.erase(0, from);
        }
    }
    for (std::size_t i = 0; i < running.size(); ++i) {
        // Pipes are still open here if the wait above broke off early.
        if (pipes[i].fd >= 0)
            close(pipes[i].fd);
        int status = 0;
        rusage usage{};
        // Reaps the worker and yields the CPU time of that one child, which a plain waitpid does
        // not give.
        wait4(running[i].pid, &status, 0, &usage);
        result.cpuSeconds += CpuSeconds(usage);
    }
    result.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return result;
}

std::string SweepMarkdown(const SweepResult& r) {
    const SweepOptions& o = r.options;
    const Tables t(r);
    const std::size_t bd = t.Index(o.balanceDifficulty);
    const std::size_t bs = t.SkillIndex(o.balanceSkill);
    // False when the chosen difficulty or skill was not part of the sweep; bd and bs then point
    // past the lists and must not be used together as indexes.
    const bool haveBalance = bd < o.difficulties.size() && bs < o.botSkills.size();
    std::string md;
    // The format string is read at run time, so a placeholder that does not fit its arguments
    // throws while the report is built instead of failing to compile.
    auto out = [&md](fmt::string_view f, auto&&... args) {
        md += fmt::vformat(f, fmt::make_format_args(args...));
    };
    out("# Balance report\n\n");
    out("{} matches ({} seeds from {} per pair, difficulty and bot skill), {} heroes, {} "
        "worker(s), "
        "{:.0f} s. Rates are percentages with their 95 % margin; a hero's and a pair's rate weighs "
        "both seats alike (its wins as the player's bot and as the game's opponent).\n\n",
        r.matches.size(), o.seeds, o.firstSeed, o.heroes.size(), o.workers, r.wallSeconds);
    // Also guards the division below. 9000 s of game in 60 s of CPU reads as 150x.
    if (r.cpuSeconds > 0) {
        double game = 0;
        for (const SweepMatch& m : r.matches)
            game += m.seconds;
        // The workers' whole processes, start-up and records included: what a core gives.
        out("Speed: {:.0f} s of game in {:.1f} s of the workers' CPU, {:.0f}x real time per "
            "core.\n\n",
            game, r.cpuSeconds, game / r.cpuSeconds);
    }

    const int failures = r.Failures();
    if (failures > 0) {
        out("## Failed matches: {}\n\n", failures);
        int shown = 0;
        for (const SweepMatch& m : r.matches) {
            // The count rises for failed matches alone, because || stops at m.ok. The first 20 are
            // listed, while the heading gives the full number.
            if (m.ok || ++shown > 20)
                continue;
            out("- {} vs {}, {}, bot {:.1f}, seed {}: {}\n",
                ToString(o.heroes[static_cast<std::size_t>(m.player)]),
                ToString(o.heroes[static_cast<std::size_t>(m.enemy)]),
                ToString(o.difficulties[static_cast<std::size_t>(m.difficulty)]),
                o.botSkills[static_cast<std::size_t>(m.skill)], m.seed, m.error);
        }
        out("\n");
    }

    // Targets.
    bool heroesOk = haveBalance, pairsOk = haveBalance, ladderOk = true;
    // Without the balance setting both flags start out false, so those two targets are reported as
    // not met.
    if (haveBalance) {
        for (std::size_t h = 0; h < o.heroes.size(); ++h) {
            const double p = t.Hero(bd, bs, h).Percent();
            heroesOk = heroesOk && p >= 40 && p <= 60;
            // Includes each hero against itself, which sits at 50 %. A pair without a single
            // played match rates 0 % and misses the band.
            for (std::size_t g = 0; g < o.heroes.size(); ++g) {
                const double q = t.Pair(bd, bs, h, g).Percent();
                pairsOk = pairsOk && q >= 35 && q <= 65;
            }
        }
    }

    out("## The ladder: the player bot's wins by difficulty\n\n| difficulty |");
    for (float s : o.botSkills)
        out(" bot {:.1f} | step |", s);
    out("\n|---|");
    for (std::size_t s = 0; s < o.botSkills.size(); ++s)
        out("---:|---:|");
    out("\n");
    for (std::size_t d = 0; d < o.difficulties.size(); ++d) {
        out("| {} |", ToString(o.difficulties[d]));
        for (std::size_t s = 0; s < o.botSkills.size(); ++s) {
            const Rate& rate = t.at[d][s].overall;
            // The first difficulty has none below it, so its step column stays blank.
            if (d == 0) {
                out(" {} | |", rate.Text());
                continue;
            }
            // The drop in the bot's wins from the difficulty before, so the list must run from
            // easy to hard. From 70 to 52 % the step is 18, which meets the target and is printed
            // as -18.0. The test uses the unrounded value: 14.96 prints as -15.0 and still misses.
            const double step = t.at[d - 1][s].overall.Percent() - rate.Percent();
            ladderOk = ladderOk && step >= 15;
            out(" {} | {:+.1f} |", rate.Text(), -step);
        }
        out("\n");
    }
    out("\n## Match lengths and endings\n\n| difficulty | bot | median s | quartiles s | "
        "knockouts | time-ups |\n|---|---:|---:|---:|---:|---:|\n");
    for (std::size_t d = 0; d < o.difficulties.size(); ++d) {
        for (std::size_t s = 0; s < o.botSkills.size(); ++s) {
            const Table& x = t.at[d][s];
            out("| {} | {:.1f} | {:.1f} | {:.1f}–{:.1f} | {} | {} |\n", ToString(o.difficulties[d]),
                o.botSkills[s], Quantile(x.seconds, 0.5), Quantile(x.seconds, 0.25),
                Quantile(x.seconds, 0.75), x.knockouts, x.timeUps);
        }
    }

    out("\n## Heroes, both seats (bot {:.1f})\n\n| hero |", o.balanceSkill);
    const std::size_t hs = bs < o.botSkills.size() ? bs : 0;
    for (VersusDifficult d : o.difficulties)
        out(" {} |", ToString(d));
    out("\n|---|");
    for (std::size_t d = 0; d < o.difficulties.size(); ++d)
        out("---:|");
    out("\n");
    for (std::size_t h = 0; h < o.heroes.size(); ++h) {
        out("| {} |", ToString(o.heroes[h]));
        for (std::size_t d = 0; d < o.difficulties.size(); ++d)
            out(" {} |", t.Hero(d, hs, h).Text());
        out("\n");
    }

    if (haveBalance) {
        out("\n## Pairs at {}, bot {:.1f}: the row hero's wins against the column hero, both "
            "seats (heat map: pairs.png)\n\n|  |",
            ToString(o.balanceDifficulty), o.balanceSkill);
        for (Hero h : o.heroes)
            out(" {} |", ToString(h));
        out("\n|---|");
        for (std::size_t h = 0; h < o.heroes.size(); ++h)
            out("---:|");
        out("\n");
        for (std::size_t a = 0; a < o.heroes.size(); ++a) {
            out("| {} |", ToString(o.heroes[a]));
            for (std::size_t b = 0; b < o.heroes.size(); ++b)
                out(" {:.0f} |", t.Pair(bd, bs, a, b).Percent());
            out("\n");
        }
    }

    out("\n## Targets\n\n| target | met |\n|---|---|\n");
    out("| every hero 40–60 % at {}, bot {:.1f} | {} |\n", ToString(o.balanceDifficulty),
        o.balanceSkill, Check(heroesOk));
    out("| every pair 35–65 % there | {} |\n", Check(pairsOk));
    out("| each difficulty ≥ 15 points harder than the one below, for every bot | {} |\n",
        Check(ladderOk));
    const std::size_t normal = t.Index(VersusDifficult::Normal);
    // When Normal or the balance skill was not swept, the row is left out rather than shown as
    // missed.
    if (normal < o.difficulties.size() && bs < o.botSkills.size()) {
        const double median = Quantile(t.at[normal][bs].seconds, 0.5);
        out("| median match at Normal, bot {:.1f}, 40–90 s ({:.1f} s) | {} |\n", o.balanceSkill,
            median, Check(median >= 40 && median <= 90));
    }
    out("| no stuck or failed match | {} |\n", Check(failures == 0));
    return md;
}

// Stops at the first thing that cannot be written and says which in `error`; files written before
// it stay in the folder.
bool WriteSweepReport(const SweepResult& r, std::string& error) {
    const SweepOptions& o = r.options;
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    if (ec) {
        error = fmt::format("{}: {}", o.outDir.string(), ec.message());
        return false;
    }
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream file(o.outDir / name, std::ios::binary);
        file << text;
        // Closed before the test, so a failure while flushing the last buffer is noticed. A file
        // that could not be opened fails the same test.
        file.close();
        if (!file) {
            error = fmt::format("{}: cannot be written", (o.outDir / name).string());
            return false;
        }
        return true;
    };
    const Tables t(r);
    std::string csv = "difficulty,bot_skill,player,opponent,matches,player_wins,failed\n";
    // Tables leaves failures out, so they are counted here per difficulty, skill, player and
    // opponent.
    std::map<std::array<int, 4>, int> failed;
    for (const SweepMatch& m : r.matches) {
        if (!m.ok)
            ++failed[{m.difficulty, m.skill, m.player, m.enemy}];
    }
    for (std::size_t d = 0; d < o.difficulties.size(); ++d) {
        for (std::size_t s = 0; s < o.botSkills.size(); ++s) {
            for (std::size_t p = 0; p < o.heroes.size(); ++p) {
                for (std::size_t e = 0; e < o.heroes.size(); ++e) {
                    // One row per ordered pair with raw counts, the seats kept apart, unlike the
                    // balanced rates in the report. `matches` holds the played ones; with `failed`
                    // it adds up to the seeds per pair.
                    const Rate& c = t.at[d][s].cell[p][e];
                    const std::array<int, 4> key{static_cast<int>(d), static_cast<int>(s),
                                                 static_cast<int>(p), static_cast<int>(e)};
                    csv += fmt::format("{},{:.2f},{},{},{:.0f},{:.0f},{}\n",
                                       ToString(o.difficulties[d]), o.botSkills[s],
                                       ToString(o.heroes[p]), ToString(o.heroes[e]), c.games,
                                       c.wins, failed.contains(key) ? failed[key] : 0);
                }
            }
        }
    }
    if (!write("report.md", SweepMarkdown(r)) || !write("pairs.csv", csv))
        return false;
    const std::size_t bd = t.Index(o.balanceDifficulty);
    const std::size_t bs = t.SkillIndex(o.balanceSkill);
    if (bd >= o.difficulties.size() || bs >= o.botSkills.size())
        return true;  // no pair table to draw
    std::vector<std::string> names;
    for (Hero h : o.heroes)
        names.emplace_back(ToString(h));
    // Rows are the hero whose wins are shown and columns its opponent, in the order of `names`.
    std::vector<std::vector<double>> rates(o.heroes.size(), std::vector<double>(o.heroes.size()));
    for (std::size_t a = 0; a < o.heroes.size(); ++a) {
        for (std::size_t b = 0; b < o.heroes.size(); ++b)
            rates[a][b] = t.Pair(bd, bs, a, b).Percent();
    }
    const std::string title = fmt::format("Row hero's wins against the column hero, {}, bot {:.1f}",
                                          ToString(o.balanceDifficulty), o.balanceSkill);
    if (!WriteHeatMap(o.outDir / "pairs.png", title, names, rates)) {
        error = fmt::format("{}: cannot be written", (o.outDir / "pairs.png").string());
        return false;
    }
    return true;
}
