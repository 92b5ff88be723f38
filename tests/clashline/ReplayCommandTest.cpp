// `clashline --replay FILE --headless`: a saved match played to its end and reported, and files
// that are no replay of this game refused with exit code 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <fmt/format.h>

#include "MatchRunner.h"
#include "PlayerDriver.h"
#include "ReplayReport.h"

namespace {

// One live match is played and recorded, and every test file is made from it or set against it:
// its encoding whole, cut short, marked with another version, and a plain text. Each is written to
// a temporary file and given to ReportReplay, whose exit code and captured output are checked.
std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("clashline-replay-" + std::to_string(::getpid()) + "-" + name);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

TEST(ReplayCommand, ReportsASavedMatchAndRefusesWhatIsNoReplay) {
    MatchSetup setup;
    setup.difficulty = VersusDifficult::Easy;
    setup.seed = 3;
    setup.record = true;
    PlayerBot bot(1, 1.0f);
    const MatchResult live = RunMatch(setup, bot, CLASHLINE_ASSET_DIR);
    ASSERT_TRUE(live.replay);
    const std::string good = live.replay->Encode();
    Replay otherVersion = *live.replay;
    // Only the version changes, so a refusal can come from nothing else.
    otherVersion.recordsVersion = "0-0000000000000000";
    const struct {
        const char* name;
        std::string bytes;
        int exit;
    } cases[] = {
        {"saved", good, 0},
        {"truncated", good.substr(0, good.size() - 3), 2},
        {"other-version", otherVersion.Encode(), 2},
        {"text", "not a replay", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Write(c.name, c.bytes);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReportReplay(file), c.exit);
        const std::string out = testing::internal::GetCapturedStdout();
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.exit == 0) {
            EXPECT_NE(out.find("identical to the recording: yes"), std::string::npos) << out;
            // The report must show the live match's hash as 16 hex digits with leading zeros.
            EXPECT_NE(out.find(fmt::format("{:016x}", live.hash)), std::string::npos) << out;
        } else {
            EXPECT_NE(err.find(file.string()), std::string::npos) << err;
        }
        std::filesystem::remove(file);
    }
}

}  // namespace
