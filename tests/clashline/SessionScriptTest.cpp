// Session scripts: the format's errors name the line, a missing element fails the step with the
// reason, and the committed scripts play whole sessions headless and write their screenshots.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "GameApp.h"
#include "SessionScript.h"
#include "platform/log/Log.h"

namespace {

// The first test feeds short texts to the parser and checks its messages and the steps it builds;
// the others give script files to a headless GameApp and judge the run by its exit code, log and
// screenshots. The fixture supplies a temporary folder that holds both the written script and the
// shots, and sets the dummy video driver for the length of a test.
TEST(SessionScript, ALineThatDoesNotParseNamesItsLineAndRunsNothing) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The "s" at the front of each message is the name given to Parse, followed by the line
    // counted from 1, so an error on the second line reads s:2.
    const Case cases[] = {
        {"tap HomePanel\n", "s:1: 'tap' takes 2 argument(s), got 1"},
        {"wait 2\njump HomePanel\n", "s:2: unknown step 'jump'"},
        {"wait soon\n", "s:1: 'wait soon': bad number"},
        {"walk 3\n", "s:1: 'walk 3': bad number"},
        {"key kick\n", "s:1: unknown key 'kick'"},
        {"wait 1\nreturning-player\n", "s:2: 'returning-player' must come before every step"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(SessionScript::Parse(c.text, "s", error), nullptr) << c.text;
        // rfind with position 0 matches only at the very start, so the message must begin with the
        // expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    auto ok = SessionScript::Parse(
        "# a comment\nreturning-player\n\nwait 2.5s # half a second more\nwait-panel A|B 3s\n", "s",
        error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_TRUE(ok->ReturningPlayer());
    // Five lines make two steps: the comment and the blank line give none, and returning-player
    // sets a flag instead of adding a step.
    ASSERT_EQ(ok->Steps().size(), 2u);
    // The s after 2.5 marks the number as seconds and is not part of it.
    EXPECT_TRUE(ok->Steps()[0].seconds);
    EXPECT_DOUBLE_EQ(ok->Steps()[0].number, 2.5);
    // Skipped lines still count, so the step keeps its line in the file: comment 1,
    // returning-player 2, blank 3, wait 4, wait-panel 5.
    EXPECT_EQ(ok->Steps()[1].line, 5);
}

class SessionRun : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("clashline-session-test-" + std::to_string(::getpid()));
    std::string savedDriver;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        if (const char* d = std::getenv("SDL_VIDEODRIVER"))
            savedDriver = d;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        if (savedDriver.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    }
    int Run(const std::filesystem::path& script) {
        AppOptions options;
        options.startUp = true;
        options.headlessScript = true;
        options.sessionScript = script;
        options.shots = dir;
        GameApp app(std::move(options));
        return app.Run();
    }
};

TEST_F(SessionRun, AMissingElementFailsItsStepWithTheReason) {
    eng::LogCapture log;
    const auto script = dir / "bad.txt";
    {
        std::FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "returning-player\nwait-panel HomePanel|DailyRewardPanel 10s\n"
            "tap HomePanel noSuchButton\n",
            f);
        // Closing flushes the text, which must be in the file before the app reads it.
        std::fclose(f);
    }
    EXPECT_EQ(Run(script), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             "step 2 (line 3: tap HomePanel noSuchButton): no element "
                             "'noSuchButton' in panel 'HomePanel'"));
}

TEST_F(SessionRun, TheCommittedScriptsPlayWholeSessions) {
    struct Case {
        const char* script;
        std::vector<const char*> shots;
    };
    const Case cases[] = {
        {"story-round-trip.txt",
         {"01-home.png", "02-story.png", "03-instruction.png", "04-fight.png", "05-result.png",
          "06-back-home.png"}},
        {"versus-round-trip.txt",
         {"01-home.png", "02-versus.png", "03-fight.png", "04-result.png", "05-home-again.png"}},
        {"home-buttons.txt", {"home-storyModeButton.png", "home-spinButton.png"}},
        {"economy-session.txt",
         {"economy-daily-reward.png", "economy-not-enough-ruby.png", "economy-home.png"}},
        {"story-level.txt", {"story-panel.png", "opponent.png", "won.png", "story-after.png"}},
        {"versus-match.txt",
         {"versus-picked.png", "versus-boost.png", "versus-won.png", "versus-info.png"}},
        // Survival without a game server; OnlineSessionTest plays it against one.
        {"survival-offline.txt", {"survival-offline.png"}},
    };
    for (const Case& c : cases) {
        eng::LogCapture quiet;
        // A script that fails ends the test here, as its missing screenshots would only repeat the
        // failure. The log is captured anew for each script.
        ASSERT_EQ(Run(std::filesystem::path(CLASHLINE_SCRIPT_DIR) / c.script), 0) << c.script;
        for (const char* shot : c.shots)
            EXPECT_TRUE(std::filesystem::exists(dir / shot)) << c.script << ": " << shot;
    }
}

}  // namespace
