// ReplayReport: `clashline --replay FILE --headless` — the saved match played to its end at full
// speed, and a few lines on how it went.
#pragma once

#include <filesystem>

// Prints the match, how the playback ended, its match-log hash and whether it ended as the
// recording did. The exit code: 0 identical, 1 not (or it failed), 2 a file refused as no replay
// of this game (other version, damaged, truncated), with the reason on stderr.
int ReportReplay(const std::filesystem::path& file);
