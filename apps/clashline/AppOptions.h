// AppOptions: what the game was started with — the match to play, the window, and the headless
// screenshot run — and the parsing of the option values the command line gives as text.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "MatchRunner.h"

struct WindowSize {
    int width = 1280;
    int height = 720;
    bool operator==(const WindowSize&) const = default;
};

struct AppOptions {
    // From the start-up scene: the tutorial on the first play, then the home screen. False: the
    // match below at once (the development shortcuts).
    bool startUp = false;
    MatchSetup match;  // versus, story or training, heroes, difficulty, seed
    WindowSize size;
    bool fullscreen = false;
    bool vsync = true;
    // Headless: render `frames` simulation frames, write the last one here, exit.
    std::filesystem::path screenshot;
    int frames = 1;
    std::filesystem::path inputScript;  // replayed on the player's side
    std::filesystem::path bindings;     // key and pad remapping
    // The profile database (ChooseProfileFile); empty: in memory.
    std::filesystem::path profileFile;
    // The player's side played by the simulator's bot (a demo), at this skill; unset: a person.
    std::optional<float> botSkill;
    bool verbose = false;
    // A session script (docs/session-scripts.md) that drives the game by element name; in a
    // headless run it replaces --frames: the run ends with the script.
    std::filesystem::path sessionScript;
    std::filesystem::path shots = ".";  // where its screenshots go
    // A saved match played back (the player's inputs from the file, nobody else's).
    std::filesystem::path replay;

    // The game server for this run ("host:port"), over the settings' one; it also gives a
    // headless run its connection to it. Empty: the settings'.
    std::string gameServer;
    // An ad flow started once the match is under way ("rewarded", "interstitial", "banner").
    std::string adDemo;
    // When the process began (main's first line), for the start-up time the app logs.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();

    bool Headless() const { return !screenshot.empty() || headlessScript || headlessReplay; }
    // A session script run without a window.
    bool headlessScript = false;
    // The replay played to its end without a window, reporting how it ended.
    bool headlessReplay = false;
};

// The largest window or screenshot side: 8192 x 8192 is already a 256 MB frame.
inline constexpr int kMaxWindowSide = 8192;

// "1280x720" (also with 'X' or '*'); each side from 16 to kMaxWindowSide. Nothing for anything
// else.
std::optional<WindowSize> ParseWindowSize(std::string_view text);
// "Easy", "Normal", "Hard", "Extreme" in any letter case. Nothing for anything else.
std::optional<VersusDifficult> ParseDifficulty(std::string_view text);
// A hero's enumerator name ("GomuSS"), in any letter case. Nothing for anything else.
std::optional<Hero> ParseHero(std::string_view text);
// Why these options cannot be run as given, in a sentence; empty when they can. A screenshot
// is always a PNG, so its name must say so; bindings need a window to bind keys in.
std::string OptionsProblem(const AppOptions& options);
// Comma-separated names, for help texts.
std::string HeroNameList();
