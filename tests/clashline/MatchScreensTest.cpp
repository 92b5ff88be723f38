// The match's screens as the window draws them: every timed cue and every popup shows on top of
// the fight at its moment. CLASHLINE_SHOT_DIR=folder also writes each one as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "AppServices.h"
#include "MatchSession.h"
#include "game/combat/CharacterControls.h"
#include "game/match/GameManager.h"
#include "game/match/GameUIController.h"
#include "platform/app/AppEvents.h"
#include "platform/log/Log.h"
#include "render/FrameRenderer.h"
#include "render/PixelImage.h"
#include "render/Screenshot.h"

namespace {

using render::test::PixelImage;

// Every case plays two matches from the same seed and mode: one is drawn as a plain fight, the
// other is brought to a cue or popup and drawn there. The middles of the two pictures must then
// differ by more than a set share. The table supplies the moments, each with a function that steps
// the match or calls its panel; the parameterized test does the rest. A picture is drawn into
// memory, so no window is opened.
constexpr int kWidth = 1280, kHeight = 720;

// Share of the screen's middle (where every cue and popup sits) that differs between two frames.
double MiddleChange(const PixelImage& a, const PixelImage& b) {
    int changed = 0, total = 0;
    for (int y = kHeight / 4; y < kHeight * 3 / 4; y += 2) {
        // Every second pixel both ways is enough: 320 columns by 180 rows, 57600 samples.
        for (int x = kWidth / 4; x < kWidth * 3 / 4; x += 2) {
            ++total;
            // The tolerance of 24 keeps slight differences in colour from counting as change.
            changed += PixelImage::Near(a.At(x, y), b.At(x, y), 24) ? 0 : 1;
        }
    }
    return static_cast<double>(changed) / total;
}

struct Screen {
    const char* name;
    bool afterIntro;  // false: reached from the start of the intro
    MatchSetup::Mode mode;
    // Brings the match to the screen's moment (the match has just started its fight).
    std::function<void(MatchSession&, GameUIController&)> reach;
    const char* shows;  // the element or popup that must be on screen
};

void Steps(MatchSession& m, double seconds) {
    // Simulated time at 60 steps a second, with a part of a step dropped: 0.5 gives 30 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i)
        m.Step();
}

void KnockOut(MatchSession& m, double after) {
    CharacterControls* enemy = GameManager::enemyController.Get();
    ASSERT_NE(enemy, nullptr);
    // One point more than the health left, so the blow ends the fight whatever the enemy's health
    // is.
    enemy->TakeDamage(enemy->currentCharacterHealth + 1);
    // Waits at most 900 steps, 15 seconds, for the panel to settle on an ending. The time in after
    // counts from there and not from the blow.
    for (int i = 0; i < 900 && (m.Panel()->MatchEnding() == GameUIController::Ending::None); ++i)
        m.Step();
    Steps(m, after);
}

void Save(PixelImage& image, const std::string& name) {
    const char* dir = std::getenv("CLASHLINE_SHOT_DIR");
    if (!dir)
        return;
    const render::PixelTarget target = image.Target();
    // The surface borrows the image's pixels without copying them, so the image must outlive it.
    // SDL wants the row length in bytes, while the target counts it in pixels of four bytes.
    render::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormatFrom(target.pixels, target.width, target.height, 32,
                                           target.pitch * 4, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(surface);
    EXPECT_TRUE(render::SavePng(surface.get(), std::filesystem::path(dir) / (name + ".png")));
}

class MatchScreens : public ::testing::TestWithParam<Screen> {
protected:
    // A versus match at the window's size, drawn as the window draws it.
    static std::unique_ptr<MatchSession> Start(MatchSetup::Mode mode) {
        MatchSetup setup;
        // A fixed seed, so that the plain match and the one with the popup do not differ by
        // chance.
        setup.seed = 11;
        setup.mode = mode;
        setup.storyMap = 2;
        return MatchSession::Start(MakeAppServices({}, nullptr), setup, kWidth, kHeight, nullptr);
    }
    PixelImage Draw(MatchSession& match) {
        PixelImage image(kWidth, kHeight);
        frame_.Draw(match.World(), image.Target());
        return image;
    }

private:
    render::FrameRenderer frame_{nullptr};
};

TEST_P(MatchScreens, EachCueAndPopupIsDrawnOverTheFight) {
    const Screen& screen = GetParam();
    eng::LogCapture quiet;
    // The fight with nothing over it, half a second after the intro.
    PixelImage plain(kWidth, kHeight);
    {
        // This match ends with the block, before the second starts: the fighters are reached
        // through static members of GameManager, which must then refer to the match under test.
        auto match = Start(screen.mode);
        ASSERT_NE(match, nullptr);
        for (int i = 0; i < 600 && !match->Started(); ++i)
            match->Step();
        Steps(*match, 0.5);
        plain = Draw(*match);
    }
    auto match = Start(screen.mode);
    ASSERT_NE(match, nullptr);
    GameUIController* hud = match->Panel();
    ASSERT_NE(hud, nullptr);
    // The intro cues are timed from the match's first step. The other screens start half a second
    // into the fight, the same point at which the plain picture was taken.
    if (screen.afterIntro) {
        for (int i = 0; i < 600 && !match->Started(); ++i)
            match->Step();
        ASSERT_TRUE(match->Started());
        Steps(*match, 0.5);
    }
    screen.reach(*match, *hud);
    PixelImage shot = Draw(*match);
    Save(shot, screen.name);
    // 0.04 of the 57600 samples is 2304, so more than that many must have changed.
    EXPECT_GT(MiddleChange(plain, shot), 0.04)
        << screen.name << ": " << screen.shows << " is not on screen";
}

// Each name also becomes part of a test name and of a PNG's file name, so it must be unique and
// made only of letters, digits or underscores.
const Screen kScreens[] = {
    {"ready", false, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController&) { Steps(m, 1.0); }, "READY"},
    {"fight", false, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController&) { Steps(m, 2.0); }, "FIGHT!"},
    {"countdown", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController& hud) {
         // From 4, a little over a second brings the clock to 3.
         hud.time_ = 4;
         Steps(m, 1.1);
     },
     "the digit 3"},
    {"timeup", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController& hud) {
         hud.time_ = 1;
         Steps(m, 1.15);
     },
     "TIME UP"},
    {"ko", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController&) { KnockOut(m, 1.9); }, "K.O."},
    {"win", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController&) { KnockOut(m, 3.5); }, "the win popup"},
    {"lose", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController& hud) {
         // The same end of time as in "timeup", but followed past that cue until the popup that
         // comes after it.
         hud.time_ = 1;
         Steps(m, 3.0);
     },
     "the lose popup"},
    {"pause", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController&) {
         // Goes through the focus event, as in the real window, instead of calling the panel. The
         // steps after it give the popup time to appear.
         eng::AppEvents::Of(m.World()).SetFocused(false);
         Steps(m, 0.7);
     },
     "the pause popup"},
    {"stageclear", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController& hud) {
         hud.PlaySurvivalStageEndEffect();
         Steps(m, 0.4);
     },
     "STAGE CLEAR"},
    {"newstage", true, MatchSetup::Mode::Versus,
     [](MatchSession& m, GameUIController& hud) {
         // The stage number is set before the call that announces it; 7 is shown with two digits,
         // as 07.
         hud.currentSurvivalStage = 7;
         hud.NewEnemyAppear(true);
         Steps(m, 0.5);
     },
     "STAGE 07 and the danger sign"},
    {"revive", true, MatchSetup::Mode::Story,
     [](MatchSession& m, GameUIController&) {
         CharacterControls* player = GameManager::playerController.Get();
         ASSERT_NE(player, nullptr);
         // KnockOut is not used here, as it strikes the enemy and waits for an ending; this one
         // strikes the player and simply lets five seconds pass.
         player->TakeDamage(player->currentCharacterHealth + 1);
         Steps(m, 5.0);
     },
     "the revive offer"},
};

INSTANTIATE_TEST_SUITE_P(Match, MatchScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
