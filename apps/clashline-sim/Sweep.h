// Sweep: the balance report — every hero against every hero at every difficulty over many seeds,
// played in worker processes on every core, summed up as seat-balanced win rates, the
// difficulty ladder, match lengths and endings (Markdown, CSV and a heat map of the pairs).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/combat/Hero.h"
#include "game/match/VersusDifficult.h"

struct SweepOptions {
    std::vector<Hero> heroes;                   // empty: all sixteen
    std::vector<VersusDifficult> difficulties;  // empty: all four
    std::vector<float> botSkills{0.1f, 0.6f};   // the player bots measured
    int seeds = 100;                            // matches per pair, difficulty and skill
    std::uint64_t firstSeed = 1;
    int workers = 8;  // processes; at least 1
    // Where the hero and pair tables (and the heat map) are taken.
    VersusDifficult balanceDifficulty = VersusDifficult::Hard;
    float balanceSkill = 0.6f;
    std::filesystem::path outDir = "sweep";
};

// One simulated match as the sweep keeps it.
struct SweepMatch {
    int difficulty = 0, skill = 0, player = 0, enemy = 0;  // indexes into the option lists
    std::uint64_t seed = 0;
    bool ok = false;
    bool playerWon = false;
    bool knockout = false;
    double seconds = 0;
    std::string error;
};

struct SweepResult {
    SweepOptions options;
    std::vector<SweepMatch> matches;
    double wallSeconds = 0;
    double cpuSeconds = 0;  // the workers' (or this process's) user and system time
    int Failures() const;
};

// Plays the whole table (options' empty lists filled in). Matches of a failed worker come back
// failed with the reason, so the report shows them.
SweepResult RunSweep(SweepOptions options, const std::filesystem::path& assetRoot);

// Writes report.md, pairs.csv and pairs.png into options.outDir (created); false (with the
// reason in `error`) when a file cannot be written.
bool WriteSweepReport(const SweepResult& result, std::string& error);

// The report's Markdown, also printed by the command.
std::string SweepMarkdown(const SweepResult& result);
