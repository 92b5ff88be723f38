// The game app around the renderer: the fixed simulation clock, the command line's values, the
// focus event and the pause it causes, and the headless screenshot run.
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "game/audio/AudioController.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppOptions.h"
#include "AppServices.h"
#include "FixedStep.h"
#include "GameApp.h"
#include "MatchSession.h"
#include "game/combat/PlayerControls.h"
#include "platform/app/AppEvents.h"
#include "platform/log/Log.h"
#include "platform/store/Store.h"
#include "render/SdlHandles.h"
#include "support/TestWorld.h"

namespace {

// The tests climb from the small parts of the app to the whole of it: the clock and the option
// parsers alone, the focus event in a test world, a match session stepped by hand, then complete
// GameApp runs judged by exit code, log and files. The headless tests share a fixture that gives
// them a temporary folder and the dummy video driver. Environment variables belong to the whole
// process, so whatever a test changes there is put back when it ends. The empty behaviour here
// serves only as an owner whose destruction must take a focus listener with it.
class Listener : public eng::Behaviour {};

TEST(FixedStep, StepsFollowRealTimeAndALongStallIsCut) {
    struct Case {
        std::string name;
        std::vector<double> frames;  // real seconds per drawn frame
        int steps;                   // simulation steps over all of them
    };
    // Step counts are exact, so rounding may not swallow a step: 144 frames of 1/144 s add up to
    // one second and must give 60. The stall is cut to a quarter second, 0.25 * 60 = 15 steps, not
    // 120. In the last case a clock that took in the -1.0 would still be in debt after 1/60 s and
    // give 0 steps instead of 1.
    const std::vector<Case> cases{
        {"one step per 60 Hz frame", std::vector<double>(60, 1.0 / 60), 60},
        {"a 144 Hz display still steps at 60 Hz", std::vector<double>(144, 1.0 / 144), 60},
        {"a 30 Hz display steps twice a frame", std::vector<double>(30, 1.0 / 30), 60},
        {"a two-second stall plays at most a quarter second", {2.0}, 15},
        {"time never runs backwards", {-1.0, 0.0, 1.0 / 60}, 1},
    };
    for (const Case& c : cases) {
        // A fresh clock for each case, because the time carried over from one case would shift the
        // next one's count.
        FixedStep clock;
        int steps = 0;
        for (double dt : c.frames)
            steps += clock.Advance(dt);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_GE(clock.Carried(), 0.0);
        EXPECT_LT(clock.Carried(), 1.0);
    }
}

TEST(AppOptions, CommandLineValues) {
    // The separator may be x or X. The accepted and refused sizes fence in the range of a side: 16
    // and 8192 pass, 12 and 8193 do not.
    EXPECT_EQ(ParseWindowSize("1280x720"), (WindowSize{1280, 720}));
    EXPECT_EQ(ParseWindowSize("800X600"), (WindowSize{800, 600}));
    EXPECT_EQ(ParseWindowSize("8192x16"), (WindowSize{8192, 16}));
    for (const char* bad : {"1280", "x720", "1280x", "12x720", "1280x720x3", "-5x10", "axb",
                            "8193x720", "16384x16384"})
        EXPECT_FALSE(ParseWindowSize(bad)) << bad;
    // Names match whatever their case, but only in full: "Gomus", one letter short of a hero,
    // gives an empty result rather than the nearest name.
    EXPECT_EQ(ParseDifficulty("extreme"), VersusDifficult::Extreme);
    EXPECT_EQ(ParseDifficulty("Normal"), VersusDifficult::Normal);
    EXPECT_FALSE(ParseDifficulty("Impossible"));
    EXPECT_EQ(ParseHero("gomuss"), Hero::GomuSS);
    EXPECT_FALSE(ParseHero("Gomus"));
}

TEST(AppOptions, CombinationsThatCannotRunAreRefused) {
    struct Case {
        const char* screenshot;
        const char* bindings;
        const char* problem;  // a word of the refusal; null: accepted
    };
    // Either option is fine alone; a screenshot together with a bindings file is refused. The
    // ending is compared without regard to case, and a name with no ending at all is refused like
    // a wrong one.
    const Case cases[] = {
        {"", "", nullptr},
        {"", "keys.json", nullptr},
        {"shot.png", "", nullptr},
        {"SHOT.PNG", "", nullptr},
        {"shot.jpg", "", ".png"},
        {"shot", "", ".png"},
        {"shot.png", "keys.json", "--bindings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screenshot) + " " + c.bindings);
        AppOptions options;
        options.screenshot = c.screenshot;
        options.bindings = c.bindings;
        // An empty string means the options can run; otherwise the text is the refusal, and only
        // its telling word is checked so that the wording can change.
        const std::string problem = OptionsProblem(options);
        if (c.problem == nullptr)
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    }
}

TEST(AppEvents, ListenersHearFocusChangesUntilTheyOrTheirOwnersGo) {
    TestWorld tw;
    eng::AppEvents& events = eng::AppEvents::Of(tw.World());
    // Of must hand out the same object for the same world, or listeners added through one call
    // would miss changes made through another.
    EXPECT_EQ(&eng::AppEvents::Of(tw.World()), &events);
    EXPECT_TRUE(events.IsFocused());
    std::vector<std::string> heard;
    const int plain = events.AddFocusListener([&](bool f) { heard.push_back(f ? "in" : "out"); });
    eng::GameObject& owner = tw.World().CreateGameObject("owner");
    auto& behaviour = owner.AddComponent<Listener>();
    // The id is not kept: this listener is tied to the behaviour and goes when its object is
    // destroyed.
    events.AddFocusListener(behaviour,
                            [&](bool f) { heard.push_back(f ? "owned in" : "owned out"); });

    events.SetFocused(true);  // no change: nobody hears
    events.SetFocused(false);
    events.SetFocused(false);
    // One entry per listener, in the order they were added: neither the call that set focus to
    // what it already was nor the repeated loss was passed on.
    EXPECT_EQ(heard, (std::vector<std::string>{"out", "owned out"}));

    tw.World().Destroy(owner);
    // A frame runs between the destroy and the next event, so the owner is gone by the time focus
    // changes.
    tw.StepFrames(1);
    events.SetFocused(true);
    // The owned listener was added last, so had it survived, the last entry would be "owned in".
    EXPECT_EQ(heard.back(), "in") << "a destroyed owner's listener is dropped";
    EXPECT_EQ(events.ListenerCount(), 1);

    // A listener that removes itself while it runs is not called again; later ones still are.
    int selfRemoving = -1, calls = 0;
    // The lambda captures selfRemoving by reference because the id is known only once
    // AddFocusListener has returned; a copy would still hold -1.
    selfRemoving = events.AddFocusListener([&](bool) {
        ++calls;
        events.RemoveFocusListener(selfRemoving);
    });
    events.SetFocused(false);
    events.SetFocused(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(events.RemoveFocusListener(plain));
    // Removing reports whether the id was still registered, so a second removal is harmless and
    // returns false.
    EXPECT_FALSE(events.RemoveFocusListener(plain));
    // An empty function is not registered, and -1 is returned in place of an id.
    EXPECT_EQ(events.AddFocusListener(nullptr), -1);
}

TEST(MatchSession, LosingFocusPausesTheMatchThroughThePanel) {
    eng::LogCapture quiet;
    MatchSetup setup;
    auto match = MatchSession::Start(MakeAppServices({}, nullptr), setup, 1280, 720, nullptr);
    ASSERT_NE(match, nullptr);
    ASSERT_NE(match->Panel(), nullptr) << "the in-match panel did not open";
    // At 60 steps a second this waits ten seconds at most, so an intro that never ends fails the
    // assertion below instead of hanging the test.
    for (int i = 0; i < 600 && !match->Started(); ++i)
        match->Step();
    ASSERT_TRUE(match->Started());
    eng::AppEvents::Of(match->World()).SetFocused(false);
    EXPECT_TRUE(match->Panel()->IsPaused());
    // The pause is checked twice, in the panel's state and in the world's clock, since a popup
    // over a running fight would satisfy the first alone.
    EXPECT_EQ(match->World().GetTime().TimeScale(), 0);
    eng::AppEvents::Of(match->World()).SetFocused(true);
    EXPECT_TRUE(match->Panel()->IsPaused()) << "coming back leaves resuming to the player";
}

TEST(MatchSession, TheMatchMusicPlaysOnceTheFightStarts) {
    eng::LogCapture quiet;
    MatchSetup setup;
    auto match = MatchSession::Start(MakeAppServices({}, nullptr), setup, 1280, 720, nullptr);
    ASSERT_NE(match, nullptr);
    for (int i = 0; i < 600 && !match->Started(); ++i)
        match->Step();
    AudioController* music = AudioController::Ins();
    ASSERT_NE(music, nullptr) << "no game-wide sound player in the fight scene";
    const Sound* theme = music->GetSound(SoundName::GameMusic);
    ASSERT_NE(theme, nullptr);
    // The audio service is asked about the sound's own source, so the test sees actual playback
    // and not merely that the music is registered.
    EXPECT_TRUE(match->World().GetServices().audio->IsPlaying(theme->source));
}

class HeadlessRun : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("clashline-app-test-" + std::to_string(::getpid()));
    std::string savedDriver;

    // The app's own headless choice, the dummy driver: the offscreen one loads a GL stack whose
    // libraries leak at exit, which the sanitizer build would report against us.
    void SetUp() override {
        std::filesystem::create_directories(dir);
        // The value is copied into a string because the pointer from getenv may not outlive the
        // setenv below. An empty string stands for a variable that was not set.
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

    // Each call builds a new app and destroys it before returning, so a test can run several in a
    // row. The options come by value, leaving the caller's copy to be altered for the next run.
    int Run(AppOptions options) {
        GameApp app(std::move(options));
        return app.Run();
    }
};

TEST_F(HeadlessRun, AScreenshotRunWritesAPngOfTheAskedSize) {
    eng::LogCapture log;
    AppOptions options;
    options.screenshot = dir / "fight.png";
    options.frames = 30;
    options.size = {640, 320};
    options.match.player = Hero::Kell;
    options.match.enemy = Hero::Nato;
    ASSERT_EQ(Run(options), 0);
    render::SurfacePtr png(IMG_Load(options.screenshot.string().c_str()));
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 320);

    // Two kinds of failure: the first path cannot be opened because its folder is missing, while
    // /dev/full opens and then fails on writing. Both must end in exit code 1 and an error naming
    // the path.
    for (const std::filesystem::path& unwritable :
         {dir / "no-such-folder" / "fight.png", std::filesystem::path("/dev/full")}) {
        SCOPED_TRACE(unwritable.string());
        eng::LogCapture failed;
        options.screenshot = unwritable;
        EXPECT_EQ(Run(options), 1);
        EXPECT_TRUE(
            failed.Contains(eng::LogLevel::Error, unwritable.string() + " cannot be written"));
    }

    // The screenshot path is writable again, which leaves the missing input script as the only
    // reason to fail.
    options.screenshot = dir / "scripted.png";
    options.inputScript = dir / "missing-script.json";
    EXPECT_EQ(Run(options), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot be read"));
}

TEST_F(HeadlessRun, WithoutADisplayOnlyAScreenshotRuns) {
    // Clears a variable for the length of a scope. Whether it existed is kept apart from its
    // value, so one that was set but empty is restored as empty.
    struct Unset {
        std::string name, value;
        bool had;
        explicit Unset(const char* n) : name(n), had(std::getenv(n) != nullptr) {
            if (had)
                value = std::getenv(n);
            unsetenv(n);
        }
        ~Unset() {
            if (had)
                setenv(name.c_str(), value.c_str(), 1);
        }
    };
    // The fixture's dummy driver is cleared too. These objects end with the test body, before
    // TearDown, which then restores the driver the process began with.
    const Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    eng::LogCapture log;
    AppOptions options;
    EXPECT_EQ(Run(options), 1) << "a window nobody can see is refused";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no display"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "--screenshot"));
    options.screenshot = dir / "shot.png";
    EXPECT_EQ(Run(options), 0);
}

TEST_F(HeadlessRun, AProfileFolderKeepsTheSavedDataBetweenRuns) {
    std::string error;
    const auto file = ChooseProfileFile(dir / "player one", /*headless=*/true, error);
    ASSERT_TRUE(file) << error;
    AppOptions options;
    options.screenshot = dir / "first.png";
    options.frames = 60;
    options.size = {320, 160};
    options.profileFile = *file;
    ASSERT_EQ(Run(options), 0);
    eng::DateTime firstCheck;
    {
        // The block closes the database before the second run opens the same file. The store works
        // on the open database, so it is declared after it and goes first.
        auto db = eng::ProfileDatabase::Open(*file);
        eng::SaveStore save(*db);
        ASSERT_TRUE(save.HasKey("LAST_TIME_PLAY")) << "the day check ran on the profile";
        firstCheck = save.GetDateTime("LAST_TIME_PLAY");
        EXPECT_GT(firstCheck, eng::DateTime::Min());
        // The fallback of -1 tells a missing key from a stored 10.
        EXPECT_EQ(save.GetInt("VERSUS_HARD_TIMES", -1), 10);
        save.SetInt("GOLD", 777);
    }
    options.screenshot = dir / "second.png";
    ASSERT_EQ(Run(options), 0);
    auto db = eng::ProfileDatabase::Open(*file);
    eng::SaveStore save(*db);
    EXPECT_EQ(save.GetInt("GOLD", 0), 777) << "what one run holds, the next reads";
    // Not strictly later, since the second run may keep the first run's time.
    EXPECT_GE(save.GetDateTime("LAST_TIME_PLAY"), firstCheck);
}

TEST(AppProfile, TheFolderIsChosenFromTheCommandLineOrTheUsersDataFolder) {
    std::string error;
    // The result has three forms: a file, an empty path for a run that keeps no profile, and no
    // value at all for a refused folder, with the reason in error.
    EXPECT_EQ(ChooseProfileFile({}, /*headless=*/true, error), std::filesystem::path())
        << "a headless run without --profile leaves no trace";
    EXPECT_FALSE(ChooseProfileFile("/dev/null", false, error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;

    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("clashline-xdg-test-" + std::to_string(::getpid()));
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string before = saved ? saved : "";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    EXPECT_EQ(ChooseProfileFile({}, /*headless=*/false, error), data / "clashline" / "profile.db");
    // The test never creates this folder, so its presence shows that choosing the file also makes
    // the folder it lives in.
    EXPECT_TRUE(std::filesystem::is_directory(data / "clashline"));
    if (saved)
        setenv("XDG_DATA_HOME", before.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(data);
}

}  // namespace
